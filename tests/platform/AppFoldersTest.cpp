/*
 * Tests the AppFolders path helpers. The application and earlier-install folders are built under
 * XDG_DATA_HOME as it reads at the moment of each call. Asking for a path creates nothing.
 * ensureFolder and ensureFolderFor create folders on demand and return false when a plain file is
 * in the way. ignoreRelativeXdgFolders unsets relative XDG base-folder variables so QStandardPaths
 * falls back to its defaults, and SavedVariables puts the environment back after that last test.
 */
#include "platform/files/AppFolders.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace app_folders_test {

TEST(AppFoldersTest, PathsFollowXdgDataHomeAndNothingIsMadeUntilAsked)
{
    TestEnvironment env;
    // The second home is not the environment's data home, so getting matching paths for both shows
    // they are recomputed from XDG_DATA_HOME on every call rather than fixed once.
    for (const QString& home : QStringList{env.dataHome(), env.root() + "/elsewhere"}) {
        SCOPED_TRACE(home.toStdString());
        qputenv("XDG_DATA_HOME", home.toLocal8Bit());
        EXPECT_EQ(AppFolders::applicationFolder(), home + "/Mivaro");
        EXPECT_EQ(AppFolders::earlierInstallFolder(), home + "/Tavunel");
        EXPECT_EQ(AppFolders::applicationPath("Covers"), home + "/Mivaro/Covers");
        EXPECT_EQ(AppFolders::earlierInstallPath("switch.wav"), home + "/Tavunel/switch.wav");
        // Asking for a path must not create it: after every getter above has run, neither folder
        // exists.
        EXPECT_FALSE(QFileInfo::exists(AppFolders::applicationFolder()));
        EXPECT_FALSE(QFileInfo::exists(AppFolders::earlierInstallFolder()));
    }
}

TEST(AppFoldersTest, EnsureMakesTheFolderOrSaysItCannot)
{
    TestEnvironment env;
    // ensureFolder returns true when it creates the folder and also when the folder is already
    // there, as the third call checks.
    EXPECT_TRUE(AppFolders::ensureFolder(AppFolders::applicationPath("Covers")));
    EXPECT_TRUE(QFileInfo(AppFolders::applicationPath("Covers")).isDir());
    EXPECT_TRUE(AppFolders::ensureFolder(AppFolders::applicationPath("Covers"))) << "already there is fine";

    // ensureFolderFor creates only the parent of the given file path: afterwards Stats is a
    // folder, but the file itself is not made.
    EXPECT_TRUE(AppFolders::ensureFolderFor(AppFolders::applicationPath("Stats/2024.txt")));
    EXPECT_TRUE(QFileInfo(AppFolders::applicationPath("Stats")).isDir());
    EXPECT_FALSE(QFileInfo::exists(AppFolders::applicationPath("Stats/2024.txt")));

    // A file where the folder should be.
    QFile blocker(AppFolders::applicationPath("Blocked"));
    // ASSERT, because the two checks below mean nothing unless the blocking file really was
    // written.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // With a regular file at the path, making a folder there fails, and so does making a folder
    // under it for a file.
    EXPECT_FALSE(AppFolders::ensureFolder(AppFolders::applicationPath("Blocked")));
    EXPECT_FALSE(AppFolders::ensureFolderFor(AppFolders::applicationPath("Blocked/a.png")));
}

// Puts the variables back as they were when it goes.
class SavedVariables {
public:
    // Each variable's state is captured at construction. A set variable, even one set to empty, is
    // kept as its bytes, and an unset one as nullopt, so the destructor can tell the two apart.
    explicit SavedVariables(QList<const char*> names) : m_names(std::move(names))
    {
        for (const char* name : m_names)
            m_values.append(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
    }
    ~SavedVariables()
    {
        // Goes in name order and either re-sets or unsets each variable, exactly as it was found.
        for (qsizetype i = 0; i < m_names.size(); ++i) {
            if (m_values[i])
                qputenv(m_names[i], *m_values[i]);
            else
                qunsetenv(m_names[i]);
        }
    }

private:
    QList<const char*> m_names;
    // Runs parallel to m_names, index for index, and is filled in the constructor's loop.
    QList<std::optional<QByteArray>> m_values;
};

// A relative base folder is no base folder: it is dropped and the default stands,
// while an absolute one is kept.
TEST(AppFoldersTest, RelativeXdgFoldersAreIgnored)
{
    // HOME is saved as well, because the test points it at a temporary folder so the expected
    // fallbacks are known paths.
    const SavedVariables saved({"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"});
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    struct Case {
        const char* variable;
        QStandardPaths::StandardLocation location;
        QString fallback;  // empty: anything absolute (the runtime folder's is the system's)
    };
    const Case cases[] = {
        {"XDG_CONFIG_HOME", QStandardPaths::GenericConfigLocation, home.filePath(QStringLiteral(".config"))},
        {"XDG_DATA_HOME", QStandardPaths::GenericDataLocation, home.filePath(QStringLiteral(".local/share"))},
        {"XDG_CACHE_HOME", QStandardPaths::GenericCacheLocation, home.filePath(QStringLiteral(".cache"))},
        {"XDG_RUNTIME_DIR", QStandardPaths::RuntimeLocation, QString()},
    };
    for (const Case& c : cases) {
        // All four forms are relative, the nested one included. Each must be reported by name and
        // unset, and must leave QStandardPaths at its fallback; for example, XDG_DATA_HOME=c gives
        // the temporary home's .local/share.
        for (const char* relative : {"c", "./c", "../c", "c/d"}) {
            SCOPED_TRACE(testing::Message() << c.variable << "=" << relative);
            qputenv(c.variable, relative);
            // ignoreRelativeXdgFolders returns the names of the variables it dropped, here exactly
            // the one just set.
            EXPECT_EQ(AppFolders::ignoreRelativeXdgFolders(), QStringList{QString::fromLatin1(c.variable)});
            EXPECT_FALSE(qEnvironmentVariableIsSet(c.variable));
            const QString folder = QStandardPaths::writableLocation(c.location);
            // The runtime folder's fallback comes from the system, so only its being absolute is
            // checked.
            if (c.fallback.isEmpty())
                EXPECT_TRUE(folder.startsWith(u'/')) << folder.toStdString();
            else
                EXPECT_EQ(folder, c.fallback);
        }
        SCOPED_TRACE(c.variable);
        const QByteArray absolute = QFile::encodeName(home.filePath(QStringLiteral("set")));
        // An absolute value is left in place and not reported. It is then unset so the next case
        // starts from the default.
        qputenv(c.variable, absolute);
        EXPECT_EQ(AppFolders::ignoreRelativeXdgFolders(), QStringList());
        EXPECT_EQ(qgetenv(c.variable), absolute);
        qunsetenv(c.variable);
    }
}

} // namespace app_folders_test
