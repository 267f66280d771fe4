#include "platform/files/AppFolders.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace app_folders_test {

TEST(AppFoldersTest, PathsFollowXdgDataHomeAndNothingIsMadeUntilAsked)
{
    TestEnvironment env;
    for (const QString& home : QStringList{env.dataHome(), env.root() + "/elsewhere"}) {
        SCOPED_TRACE(home.toStdString());
        qputenv("XDG_DATA_HOME", home.toLocal8Bit());
        EXPECT_EQ(AppFolders::applicationFolder(), home + "/Mivaro");
        EXPECT_EQ(AppFolders::earlierInstallFolder(), home + "/Tavunel");
        EXPECT_EQ(AppFolders::applicationPath("Covers"), home + "/Mivaro/Covers");
        EXPECT_EQ(AppFolders::earlierInstallPath("switch.wav"), home + "/Tavunel/switch.wav");
        EXPECT_FALSE(QFileInfo::exists(AppFolders::applicationFolder()));
        EXPECT_FALSE(QFileInfo::exists(AppFolders::earlierInstallFolder()));
    }
}

TEST(AppFoldersTest, EnsureMakesTheFolderOrSaysItCannot)
{
    TestEnvironment env;
    EXPECT_TRUE(AppFolders::ensureFolder(AppFolders::applicationPath("Covers")));
    EXPECT_TRUE(QFileInfo(AppFolders::applicationPath("Covers")).isDir());
    EXPECT_TRUE(AppFolders::ensureFolder(AppFolders::applicationPath("Covers"))) << "already there is fine";

    EXPECT_TRUE(AppFolders::ensureFolderFor(AppFolders::applicationPath("Stats/2024.txt")));
    EXPECT_TRUE(QFileInfo(AppFolders::applicationPath("Stats")).isDir());
    EXPECT_FALSE(QFileInfo::exists(AppFolders::applicationPath("Stats/2024.txt")));

    // A file where the folder should be.
    QFile blocker(AppFolders::applicationPath("Blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(AppFolders::ensureFolder(AppFolders::applicationPath("Blocked")));
    EXPECT_FALSE(AppFolders::ensureFolderFor(AppFolders::applicationPath("Blocked/a.png")));
}

} // namespace app_folders_test
