#pragma once

// The folders that stand in for the old Windows directory, after the XDG
// base-directory conventions: the settings live directly in the config home
// ($XDG_CONFIG_HOME, else ~/.config), where the family's rodazuve.ini is
// found by its bare name; the last fallback for the scores folder is
// rodazuve/scores in the data home ($XDG_DATA_HOME, else ~/.local/share).
// A relative XDG value is ignored, as the conventions ask.

#include <QString>

namespace platform {

QString ConfigHome();
QString DataHome();

// The path of a settings file given by its bare name (not created here: the
// profile layer creates the folder when it writes).
QString SettingsFilePath(const QString& bareName);

// The fallback scores folder, created when missing (a folder that cannot be
// created is still given: files there just cannot be opened).
QString FallbackScoresFolder();

} // namespace platform
