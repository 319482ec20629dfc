#pragma once

// The run-time's random generator (Random, Randomize) lives beside it.
#include "platform/random.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace platform {

// The running program's file, with its folder.
QString ProgramFilePath();

// The program's name as the family of programs knows it: the file name up to
// its first ".", or the whole name when it has none, in upper case
// ("TAVODPR"). ProgramNameOf applies the same rule to any path.
QString ProgramName();
QString ProgramNameOf(const QString& path);

// The command-line arguments after the program's own name, as the old
// platform numbered them: ParamStr(0) is the program file, ParamStr(1) to
// ParamStr(ParamCount()) the arguments, and any other index gives "".
int ParamCount();
QString ParamStr(int index);

// Tests give the program a command line of their choice; ResetParams goes
// back to the real one.
void SetParams(const QStringList& arguments);
void ResetParams();

// Asks the message loop to end once the current event is over. Terminated()
// tells whether it was asked.
void Terminate();
bool Terminated();
// For tests: forgets an earlier request.
void ResetTerminate();

// The help file of a program file: the path with its extension (from the
// last "." that stands after the last "/") replaced by ".hlp", or ".hlp"
// appended when the file name has no extension.
QString HelpFileNameFor(const QString& programPath);

// The application's help file name; empty until someone sets it.
QString HelpFile();
void SetHelpFile(const QString& fileName);

enum class HelpCmd { Contents, Quit };

// Sends a command to the help system for the application's help file:
// Contents shows its contents page, Quit closes this program's help. Gives
// false when the help could not be shown (the user has been told why).
bool HelpCommand(HelpCmd command);

// The forms ask for the fonts of the old platform by name. Those that
// fontconfig does not alias to a face of the same width are mapped here to
// Liberation Sans (Arial's metrics), so that captions fit as designed.
void UseMetricCompatibleFonts();

} // namespace platform
