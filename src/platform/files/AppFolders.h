#pragma once

#include <QString>
#include <QStringList>

// Where Mivaro keeps its files: $XDG_DATA_HOME/Mivaro (covers, statistics, the switch
// sound), its settings in $XDG_CONFIG_HOME/Mivaro, and where the earlier install kept
// its own ($XDG_DATA_HOME/Tavunel).
// Computing a path never creates anything; a folder is made only by ensureFolder(),
// right before something is written there.
namespace AppFolders {

QString applicationFolder();
// The defaults store's folder, and the one-instance lock beside it.
QString settingsFolder();
QString earlierInstallFolder();

// A file or subfolder inside them, for example "Covers" or "switch.wav".
QString applicationPath(const QString& relative);
QString earlierInstallPath(const QString& relative);

// The base folders named by XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME and
// XDG_RUNTIME_DIR must be absolute; a relative one would put Mivaro's files under
// whatever folder it was started in. Each that is set to a relative path is removed
// from the environment, with one line on standard error, so that Qt, GStreamer and
// every child started later fall back to the default folder alike. Returns the
// variables removed. Call it first thing in main, before any thread exists.
QStringList ignoreRelativeXdgFolders();

// Makes the folder (with any missing parents). False when it is not there and cannot be made.
bool ensureFolder(const QString& folder);
// Makes the folder that is to hold the file at filePath.
bool ensureFolderFor(const QString& filePath);

} // namespace AppFolders
