/*
 * Tests the first-launch work on a test environment's Defaults: migrateEarlierInstall moves the
 * earlier install's folder and copies settings, and prepare and the seed helpers write default
 * values. Each test starts from a fresh fixture, and the table-driven tests reset the folders or
 * domains in every case so one case cannot leak into the next. A QVariant that is not valid means
 * the key is absent.
 */
#include "platform/files/AppFolders.h"
#include "platform/files/Defaults.h"
#include "support/TestEnvironment.h"
#include "ui/app/FirstLaunch.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace first_launch_test {

// Settings key used in the migration cases and in the earlier domain seeded before prepare.
const QString stations = QStringLiteral("stations");
// Key read by the seeding tests to check a seeded number or its absence.
const QString trayPosition = QStringLiteral("NSStatusItem Preferred Position Mivaro");

class FirstLaunchTest : public ::testing::Test {
protected:
    Defaults& defaults() { return environment.defaults(); }
    // Reads the application domain only, so values left in the earlier domain never satisfy these
    // checks.
    QVariant stored(const QString& key) { return defaults().valueIn(Defaults::applicationDomain, key); }
    // An ASSERT inside this void helper ends only the helper on failure, and the calling test goes
    // on.
    static void makeFolderWith(const QString& folder, const QString& file)
    {
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile f(folder + u'/' + file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    TestEnvironment environment;
};

TEST_F(FirstLaunchTest, MovesTheEarlierFolderOnlyWhenOursIsMissing)
{
    struct Case {
        const char* name;
        bool earlier;
        bool ours;
    };
    // The four cases cover every combination of the two folders existing.
    for (const Case& c : {Case{"only the earlier one", true, false}, Case{"both", true, true},
                          Case{"only ours", false, true}, Case{"neither", false, false}}) {
        SCOPED_TRACE(c.name);
        // Both folders are cleared first, because a previous case may have moved or created them.
        QDir(AppFolders::earlierInstallFolder()).removeRecursively();
        QDir(AppFolders::applicationFolder()).removeRecursively();
        if (c.earlier)
            makeFolderWith(AppFolders::earlierInstallFolder(), QStringLiteral("old.png"));
        if (c.ours)
            makeFolderWith(AppFolders::applicationFolder(), QStringLiteral("new.png"));

        FirstLaunch::migrateEarlierInstall(defaults());

        // For "both" (true, true), moved is false: old.png must not reach our folder, the earlier
        // folder stays and new.png is untouched.
        const bool moved = c.earlier && !c.ours;
        EXPECT_EQ(QFile::exists(AppFolders::applicationPath(QStringLiteral("old.png"))), moved);
        EXPECT_EQ(QDir(AppFolders::earlierInstallFolder()).exists(), c.earlier && !moved);
        EXPECT_EQ(QFile::exists(AppFolders::applicationPath(QStringLiteral("new.png"))), c.ours);
    }
}

// takenOverKey marks that the earlier settings have been looked at; once set, later runs take
// nothing.
TEST_F(FirstLaunchTest, TakesTheEarlierSettingsOnceIntoTheKeysOursLacks)
{
    const QString glass = QStringLiteral("glass");
    const QString coverStyle = QStringLiteral("coverStyle");
    const QString taken = FirstLaunch::takenOverKey;
    const QVariantMap earlier{{stations, QVariantList{QStringLiteral("A1")}}, {glass, true}, {coverStyle, QStringLiteral("mosaic")}};
    struct Case {
        const char* name;
        QVariantMap ours;
        QVariantMap earlier;
        QVariantMap expected;
    };
    // A domain holding only a value that seeding writes, which must not block the takeover.
    const QVariantMap seededOnly{{coverStyle, QStringLiteral("appleMusic")}};
    const QVariantMap withStations{{stations, QVariantList{QStringLiteral("B2")}}};
    // A user whose stations became unreadable after the takeover: nothing is taken again.
    const QVariantMap takenBefore{{taken, true}, {QStringLiteral("alarmOn"), true}};
    // "ours has stations" still sets the taken key while copying nothing; in "taken over before"
    // and "earlier empty" the domain stays exactly as given, with no taken key added.
    const Case cases[] = {
        {"ours empty", {}, earlier, {{stations, QVariantList{QStringLiteral("A1")}}, {glass, true}, {coverStyle, QStringLiteral("mosaic")}, {taken, true}}},
        {"ours only seeded: its keys stay", seededOnly, earlier, {{stations, QVariantList{QStringLiteral("A1")}}, {glass, true}, {coverStyle, QStringLiteral("appleMusic")}, {taken, true}}},
        {"ours has stations: looked at, nothing taken", withStations, earlier, {{stations, QVariantList{QStringLiteral("B2")}}, {taken, true}}},
        {"taken over before", takenBefore, earlier, takenBefore},
        {"earlier empty", seededOnly, {}, seededOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        defaults().setDomain(Defaults::applicationDomain, c.ours);
        defaults().setDomain(Defaults::earlierInstallDomain, c.earlier);

        FirstLaunch::migrateEarlierInstall(defaults());

        EXPECT_EQ(defaults().domain(Defaults::applicationDomain), c.expected);
        // The earlier domain is only read: it matches its input in every case.
        EXPECT_EQ(defaults().domain(Defaults::earlierInstallDomain), c.earlier);
    }
}

TEST_F(FirstLaunchTest, SeedsANewUser)
{
    FirstLaunch::prepare(defaults());

    EXPECT_EQ(stored(QStringLiteral("coverStyle")), QVariant(QStringLiteral("appleMusic")));
    EXPECT_EQ(stored(QStringLiteral("swipeLearned")), QVariant(false));
    EXPECT_EQ(stored(QStringLiteral("menuBarTipShown")), QVariant(false));
    // Seeded as a double, so the comparison holds only for that type.
    EXPECT_EQ(stored(trayPosition), QVariant(215.0));
}

TEST_F(FirstLaunchTest, SeedsAUserTakenOverFromTheEarlierInstall)
{
    defaults().setDomain(Defaults::earlierInstallDomain, {{stations, QVariantList{QStringLiteral("A1")}}});

    FirstLaunch::prepare(defaults());

    EXPECT_EQ(stored(QStringLiteral("coverStyle")), QVariant(QStringLiteral("mosaic")));
    EXPECT_EQ(stored(QStringLiteral("swipeLearned")), QVariant(true));
    EXPECT_EQ(stored(QStringLiteral("menuBarTipShown")), QVariant(true));
    // A taken-over user gets no seeded tray position at all.
    EXPECT_FALSE(stored(trayPosition).isValid());
}

TEST_F(FirstLaunchTest, SeedsOnlyWhatIsNotThereYet)
{
    // A number where a text belongs is seeded over; a text stays.
    defaults().setInteger(QStringLiteral("coverStyle"), 3);
    // The integer 3 is overwritten because only a stored string counts as present.
    FirstLaunch::seedCoverStyle(defaults());
    EXPECT_EQ(stored(QStringLiteral("coverStyle")), QVariant(QStringLiteral("appleMusic")));
    defaults().setString(QStringLiteral("coverStyle"), QStringLiteral("custom"));
    FirstLaunch::seedCoverStyle(defaults());
    EXPECT_EQ(stored(QStringLiteral("coverStyle")), QVariant(QStringLiteral("custom")));

    // "swipeLearned" of any type stops the menu-bar seeding, the position included.
    defaults().setString(QStringLiteral("swipeLearned"), QStringLiteral("yes"));
    // The string "yes" blocks seeding as well as a bool would.
    FirstLaunch::seedMenuBarDefaults(defaults());
    EXPECT_FALSE(stored(QStringLiteral("menuBarTipShown")).isValid());
    EXPECT_FALSE(stored(trayPosition).isValid());

    // A stored position is kept.
    defaults().remove(QStringLiteral("swipeLearned"));
    defaults().setDouble(trayPosition, 80.0);
    // With swipeLearned removed, seeding writes it as false but keeps the stored 80.0.
    FirstLaunch::seedMenuBarDefaults(defaults());
    EXPECT_EQ(stored(trayPosition), QVariant(80.0));
    EXPECT_EQ(stored(QStringLiteral("swipeLearned")), QVariant(false));
}

} // namespace first_launch_test
