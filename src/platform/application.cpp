#include "platform/application.h"

#include "platform/help.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QMetaObject>
#include <qpa/qplatformfontdatabase.h>

#include <optional>

namespace platform {

namespace {

std::optional<QStringList>& OverriddenParams() {
    static std::optional<QStringList> params;
    return params;
}

bool& TerminateAsked() {
    static bool asked = false;
    return asked;
}

QString& ApplicationHelpFile() {
    static QString file;
    return file;
}

QStringList Params() {
    if (OverriddenParams())
        return *OverriddenParams();
    QStringList arguments = QCoreApplication::arguments();
    if (!arguments.isEmpty())
        arguments.removeFirst();
    return arguments;
}

} // namespace

QString ProgramFilePath() {
    return QCoreApplication::applicationFilePath();
}

QString ProgramNameOf(const QString& path) {
    const QString file = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = file.indexOf(QLatin1Char('.'));
    // A leading dot would leave nothing; such a name keeps its whole text.
    const QString name = dot > 0 ? file.left(dot) : file;
    return name.toUpper();
}

QString ProgramName() {
    return ProgramNameOf(ProgramFilePath());
}

int ParamCount() {
    return static_cast<int>(Params().size());
}

QString ParamStr(int index) {
    if (index == 0)
        return ProgramFilePath();
    const QStringList params = Params();
    if (index < 0 || index > params.size())
        return {};
    return params.at(index - 1);
}

void SetParams(const QStringList& arguments) {
    OverriddenParams() = arguments;
}

void ResetParams() {
    OverriddenParams().reset();
}

void Terminate() {
    TerminateAsked() = true;
    // Queued, so that the event being handled runs to its end first, and so
    // that a request made before the loop starts still ends it.
    // exit, not quit: quit would first ask every window to close, and the
    // main window's close request asks the pupil on an unfinished series.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

bool Terminated() {
    return TerminateAsked();
}

void ResetTerminate() {
    TerminateAsked() = false;
}

QString HelpFileNameFor(const QString& programPath) {
    const qsizetype slash = programPath.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = programPath.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > slash ? programPath.left(dot) : programPath;
    return stem + QLatin1String(".hlp");
}

QString HelpFile() {
    return ApplicationHelpFile();
}

void SetHelpFile(const QString& fileName) {
    ApplicationHelpFile() = fileName;
}

void UseMetricCompatibleFonts() {
    // The face each name of the forms gets: Liberation for the old
    // platform's faces, as fontconfig's metric aliases give them, and the
    // forms' "Courrier New" (always asked with a fixed pitch) the fixed face
    // that fontconfig gives for it.
    static const char* const kFaces[][2] = {
        {"MS Sans Serif", "Liberation Sans"},   {"System", "Liberation Sans"},
        {"Arial", "Liberation Sans"},           {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},     {"Courrier New", "DejaVu Sans Mono"},
    };
    static bool aliased = false;
    if (aliased)
        return;
    aliased = true;
    // A name the font database lacks costs a fontconfig fallback search at
    // each font made of it; known as another name of its face, it is found
    // at once. Only for faces that are installed: otherwise fontconfig
    // still chooses.
    // Not hasFamily: it asks fontconfig to resolve each name as an alias.
    const QStringList installed = QFontDatabase::families();
    for (const auto& [name, face] : kFaces)
        if (installed.contains(QString::fromLatin1(face), Qt::CaseInsensitive))
            QPlatformFontDatabase::registerAliasToFontFamily(QString::fromLatin1(face),
                                                             QString::fromLatin1(name));
    // Where the face is known under the old names, a substitute would only
    // add itself to the fonts' fallback list, which Qt then completes with
    // a fontconfig sort (2.5 M instructions at the first such font) that the
    // face alone gives it too, when a glyph is missing, with the same
    // result; so the substitute is named only where no alias could be.
    if (!installed.contains(QStringLiteral("Liberation Sans"), Qt::CaseInsensitive))
        for (const char* family : {"MS Sans Serif", "System"})
            QFont::insertSubstitution(QString::fromLatin1(family),
                                      QStringLiteral("Liberation Sans"));
}

bool HelpCommand(HelpCmd command) {
    switch (command) {
    case HelpCmd::Contents:
        return help::ShowContents(HelpFile());
    case HelpCmd::Quit:
        help::Quit();
        return true;
    }
    return false;
}

} // namespace platform
