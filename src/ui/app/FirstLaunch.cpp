#include "FirstLaunch.h"

#include "platform/files/AppFolders.h"
#include "platform/files/Defaults.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString stationsKey = QStringLiteral("stations");
const QString coverStyleKey = QStringLiteral("coverStyle");
const QString swipeLearnedKey = QStringLiteral("swipeLearned");
const QString menuBarTipShownKey = QStringLiteral("menuBarTipShown");
const QString trayPositionKey = QStringLiteral("NSStatusItem Preferred Position Mivaro");

// Whether anything (file, folder or link, even a dangling one) sits at the path.
bool itemExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

namespace FirstLaunch {

void migrateEarlierInstall(Defaults& defaults)
{
    const QString oldFolder = AppFolders::earlierInstallFolder();
    const QString newFolder = AppFolders::applicationFolder();
    // A failed move leaves the old folder where it was; the next launch tries again.
    if (itemExists(oldFolder) && !itemExists(newFolder)) {
        QDir().mkpath(QFileInfo(newFolder).absolutePath());
        QDir().rename(oldFolder, newFolder);
    }

    // Once only, and never over a key of ours: a later launch whose station list
    // cannot be read must not bring back the earlier settings over everything else.
    QVariantMap ours = defaults.domain(Defaults::applicationDomain);
    if (ours.contains(takenOverKey))
        return;
    const QVariantMap earlier = defaults.domain(Defaults::earlierInstallDomain);
    if (earlier.isEmpty())
        return;
    if (!ours.contains(stationsKey)) {
        for (auto it = earlier.begin(); it != earlier.end(); ++it) {
            if (!ours.contains(it.key()))
                ours.insert(it.key(), it.value());
        }
    }
    ours.insert(takenOverKey, true);
    defaults.setDomain(Defaults::applicationDomain, ours);
}

bool isExistingUser(const Defaults& defaults)
{
    return defaults.exists(stationsKey);
}

void seedCoverStyle(Defaults& defaults)
{
    if (defaults.stringValue(coverStyleKey))
        return;
    defaults.setString(coverStyleKey, isExistingUser(defaults) ? QStringLiteral("mosaic")
                                                                : QStringLiteral("appleMusic"));
}

void seedMenuBarDefaults(Defaults& defaults)
{
    if (defaults.exists(swipeLearnedKey))
        return;
    const bool existing = isExistingUser(defaults);
    defaults.setBool(swipeLearnedKey, existing);
    defaults.setBool(menuBarTipShownKey, existing);
    if (existing)
        return;
    if (!defaults.exists(trayPositionKey))
        defaults.setDouble(trayPositionKey, 215.0);
}

void prepare(Defaults& defaults)
{
    migrateEarlierInstall(defaults);
    seedCoverStyle(defaults);
    seedMenuBarDefaults(defaults);
}

} // namespace FirstLaunch
