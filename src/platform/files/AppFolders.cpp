/*
 * Builds Mivaro's folder and file paths from Qt's XDG locations, computed afresh on every call. It
 * strips relative XDG variables from the environment, and creates folders only when asked.
 */
#include "platform/files/AppFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>

namespace AppFolders {

namespace {
// Read afresh each time: XDG_DATA_HOME may change (tests point it at a temporary folder).
QString dataHome() { return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation); }
} // namespace

// For example, a data home of /home/u/.local/share gives /home/u/.local/share/Mivaro.
QString applicationFolder() { return dataHome() + QStringLiteral("/Mivaro"); }
QString settingsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Mivaro");
}
QString earlierInstallFolder() { return dataHome() + QStringLiteral("/Tavunel"); }

QString applicationPath(const QString& relative) { return applicationFolder() + QLatin1Char('/') + relative; }
QString earlierInstallPath(const QString& relative) { return earlierInstallFolder() + QLatin1Char('/') + relative; }

QStringList ignoreRelativeXdgFolders()
{
    QStringList ignored;
    // Each variable is checked on its own, so several relative ones are all removed and returned.
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QByteArray value = qgetenv(variable);
        // Empty counts as unset already; the rule is on the bytes, whatever their encoding.
        if (value.isEmpty() || value.startsWith('/'))
            continue;
        std::fprintf(stderr, "Mivaro: %s is set to \"%s\", which is no absolute path; it is ignored\n", variable,
                     value.constData());
        // The bytes were already copied into value, so printing them above stays valid after the
        // unset.
        qunsetenv(variable);
        ignored.append(QString::fromLatin1(variable));
    }
    // Flushed even when nothing was printed, so every warning line is out before startup goes on.
    std::fflush(stderr);
    return ignored;
}

// The isDir check makes true mean a folder is really at that path.
bool ensureFolder(const QString& folder) { return QDir().mkpath(folder) && QFileInfo(folder).isDir(); }

// absolutePath resolves a relative filePath against the current folder.
bool ensureFolderFor(const QString& filePath) { return ensureFolder(QFileInfo(filePath).absolutePath()); }

} // namespace AppFolders
