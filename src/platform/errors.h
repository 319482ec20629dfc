#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <string>

namespace platform {

// An error of the platform's run-time (input/output, conversion), with the
// French text that the default error report shows.
class PlatformError : public std::exception {
public:
    explicit PlatformError(QString message)
        : message_(std::move(message)), utf8_(message_.toStdString()) {}
    const QString& Message() const { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    QString message_;
    std::string utf8_;
};

// The end of a piece of work that the user chose to leave (a wait he
// cut short to go): nothing to report. RunGuarded lets it pass silently.
class Abandon : public std::exception {
public:
    const char* what() const noexcept override { return "abandon"; }
};

// The platform's texts of the errors the program can meet.
namespace texts {
inline const char* const ReadBeyondEnd = "Lecture au delà de la fin de fichier";
inline const char* const DiskFull = "Disque plein";
inline const char* const CannotWrite = "Ne peut écrire dans %s";
inline const char* const NotAFloat = "'%s' n'est pas une valeur flottante correcte";
} // namespace texts

// "%s" replaced by the argument, as the platform formats its messages.
QString FormatMessage(const char* text, const QString& argument);

// The application's default error report: an error box with the error's text.
void ShowErrorReport(const std::exception& error);

// Runs one event handler; an error that ends it reaches the default error
// report here (an Abandon says nothing), so that no exception ever crosses
// the event loop. Gives true when the handler ended normally.
bool RunGuarded(const std::function<void()>& handler);

} // namespace platform
