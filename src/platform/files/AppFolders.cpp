#include "platform/files/AppFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace AppFolders {

namespace {
// Read afresh each time: XDG_DATA_HOME may change (tests point it at a temporary folder).
QString dataHome() { return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation); }
} // namespace

QString applicationFolder() { return dataHome() + QStringLiteral("/Mivaro"); }
QString settingsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Mivaro");
}
QString earlierInstallFolder() { return dataHome() + QStringLiteral("/Tavunel"); }

QString applicationPath(const QString& relative) { return applicationFolder() + QLatin1Char('/') + relative; }
QString earlierInstallPath(const QString& relative) { return earlierInstallFolder() + QLatin1Char('/') + relative; }

bool ensureFolder(const QString& folder) { return QDir().mkpath(folder) && QFileInfo(folder).isDir(); }

bool ensureFolderFor(const QString& filePath) { return ensureFolder(QFileInfo(filePath).absolutePath()); }

} // namespace AppFolders
