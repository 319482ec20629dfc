/*
 * Builds the settings and scores paths from the XDG variables or their defaults under the home
 * folder.
 */
#include "platform/folders.h"

#include <QDir>

namespace platform {

namespace {

QString XdgHome(const char* variable, const char* underHome) {
    const QString value = qEnvironmentVariable(variable);
    // An absolute "/a//b/" is cleaned to "/a/b"; an unset, empty or relative value falls through
    // to the default.
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::cleanPath(QDir::homePath() + QLatin1Char('/') + QLatin1String(underHome));
}

} // namespace

QString ConfigHome() {
    return XdgHome("XDG_CONFIG_HOME", ".config");
}

QString DataHome() {
    return XdgHome("XDG_DATA_HOME", ".local/share");
}

QString SettingsFilePath(const QString& bareName) {
    return ConfigHome() + QLatin1Char('/') + bareName;
}

QString FallbackScoresFolder() {
    const QString folder = DataHome() + QLatin1String("/rodazuve/scores");
    // Makes missing parents too, and accepts a folder already there.
    QDir().mkpath(folder);
    return folder;
}

} // namespace platform
