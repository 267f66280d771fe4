/*
 * Tests the General, Shortcuts and Menu Bar settings page presenters, the keyboard shortcut table,
 * and the scene that groups the pages. The fixture's SettingsActions append a short text for each
 * call to `calls`, so tests can check which clicks reached the application and in what order. The
 * taskbar action also writes showInDock and refreshes the model's presence mirror, so presenters
 * reading that mirror see the new state the same way they do in the application. Station-dependent
 * rows are driven by replacing the radio lineup's stations and watching each presenter's changed
 * signal.
 */
#include "FakeLoginItem.h"

#include "presenters/panel/PlayerWindowState.h"
#include "presenters/settings/GeneralPagePresenter.h"
#include "presenters/settings/KeyboardShortcut.h"
#include "presenters/settings/MenuBarPagePresenter.h"
#include "presenters/settings/PresenceMirror.h"
#include "presenters/settings/ShortcutsPagePresenter.h"
#include "presenters/settings/SettingsSearch.h"
#include "presenters/settings/SettingsModel.h"
#include "presenters/settings/SettingsScene.h"
#include "radio/Lineup.h"
#include "radio/Radio.h"
#include "sleep/SleepAlarm.h"
#include "stats/ListeningStats.h"

#include "look/Appearance.h"
#include "platform/files/Defaults.h"
#include "support/RadioFixture.h"

#include <QProcess>
#include <QSignalSpy>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace {

class SettingsPagesTest : public RadioFixture {
protected:
    SettingsPagesTest()
    {
        // The radio is made first because every presenter in these tests reads its lineup or
        // station list.
        makeRadio();
        // A bool passed to arg() formats as 1 or 0, which is why expected call texts read "dock 1"
        // or "tray 0".
        actions.setPinned = [this](bool on) { calls << QStringLiteral("pinned %1").arg(on); };
        // Writing showInDock and then refreshing the presence mirror is what lets
        // trayIconEnabled() change after setShowInTaskbar(true); without the refresh the page
        // would still read the old taskbar state.
        actions.setShowInTaskbar = [this](bool on) {
            calls << QStringLiteral("dock %1").arg(on);
            environment.defaults().setBool(QStringLiteral("showInDock"), on);
            model.presence()->refresh();
        };
        actions.setTrayIcon = [this](bool on) { calls << QStringLiteral("tray %1").arg(on); };
        actions.replayTips = [this] { calls << QStringLiteral("tips"); };
    }

    FakeLoginItem login;
    // The player window state reads the same defaults as the model, so both see any key a test
    // writes.
    PlayerWindowState playerWindow{environment.defaults()};
    SettingsModel model{login, environment.defaults(), [] { return true; }};
    SettingsActions actions;
    QStringList calls;
};

TEST_F(SettingsPagesTest, TheTraySwitchIsGreyedWhileMivaroIsOutOfTheTaskbar)
{
    GeneralPagePresenter page(radio->lineup(), playerWindow, *model.presence(), actions);
    // Out of the taskbar, the tray switch is greyed and its detail explains why the icon stays on.
    EXPECT_FALSE(page.trayIconEnabled());
    EXPECT_EQ(page.trayIconDetail(),
              QStringLiteral("Stays on while Mivaro isn't in the taskbar, so you can always reach it."));
    page.setTrayIcon(false);  // greyed: not operable
    // A click on the greyed switch is dropped inside the presenter and never reaches the actions.
    EXPECT_TRUE(calls.isEmpty());

    QSignalSpy changed(&page, &GeneralPagePresenter::changed);
    page.setShowInTaskbar(true);
    EXPECT_GE(changed.count(), 1);
    EXPECT_TRUE(page.trayIconEnabled());
    EXPECT_EQ(page.trayIconDetail(), QStringLiteral("Turn it off to keep Mivaro in the taskbar only."));
    page.setTrayIcon(false);
    page.setPinned(true);
    // Only the clicks made while enabled reach the actions, and they appear in the order they were
    // made.
    EXPECT_EQ(calls, (QStringList{"dock 1", "tray 0", "pinned 1"}));
}

TEST_F(SettingsPagesTest, TheTraySwitchShowsThePresenceSettingAndSaysWhenNoTrayRuns)
{
    // The application's presence rule: always wanted out of the taskbar, else "menuBarIcon".
    Defaults& defaults = environment.defaults();
    // The presence rule reads this flag through a lambda, so each case can change whether a tray
    // runs without rebuilding the mirror.
    bool trayRunning = true;
    PresenceMirror presence{login, defaults,
                            [&defaults] {
                                // A missing showInDock counts as out of the taskbar, and a missing
                                // menuBarIcon counts as on.
                                return !defaults.boolValue(QStringLiteral("showInDock")).value_or(false)
                                       || defaults.boolValue(QStringLiteral("menuBarIcon")).value_or(true);
                            },
                            [&trayRunning] { return trayRunning; }, {}};
    bool refuse = false;  // a click the application does not follow
    SettingsActions taken;
    // A refused click writes nothing but still refreshes the mirror, so the page shows whatever
    // the defaults hold, not what was clicked.
    taken.setTrayIcon = [&](bool on) {
        if (!refuse)
            defaults.setBool(QStringLiteral("menuBarIcon"), on);
        presence.refresh();
    };
    GeneralPagePresenter page(radio->lineup(), playerWindow, presence, taken);
    const QString noTray = QStringLiteral("No tray is running; the icon shows when one starts.");
    // Out of the taskbar the rule forces the icon on even with menuBarIcon false, and the switch
    // is greyed; in the taskbar it follows menuBarIcon. The "no tray" detail replaces the other
    // text whenever no tray runs, in either taskbar state.
    const struct {
        bool inTaskbar;
        bool tray;
        bool on;
        bool enabled;
        QString detail;
    } cases[] = {
        {false, true, true, false, QStringLiteral("Stays on while Mivaro isn't in the taskbar, so you can always reach it.")},
        {false, false, true, false, noTray},
        {true, true, false, true, QStringLiteral("Turn it off to keep Mivaro in the taskbar only.")},
        {true, false, false, true, noTray},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "taskbar " << c.inTaskbar << ", tray " << c.tray);
        defaults.setBool(QStringLiteral("showInDock"), c.inTaskbar);
        defaults.setBool(QStringLiteral("menuBarIcon"), false);
        trayRunning = c.tray;
        // appeared() makes the page read the defaults and tray flag that were just set, before any
        // check.
        page.appeared();
        EXPECT_EQ(page.trayIcon(), c.on);
        EXPECT_EQ(page.trayIconEnabled(), c.enabled);
        EXPECT_EQ(page.trayIconDetail(), c.detail);

        // A click: the switch reads the model again, whatever came of it.
        refuse = false;
        QSignalSpy changed(&page, &GeneralPagePresenter::changed);
        page.setTrayIcon(!c.on);
        // In the enabled case {true, true, false}, the click writes menuBarIcon true, so the
        // switch reads true; in a greyed case the rule already holds it on, so it stays on.
        EXPECT_EQ(page.trayIcon(), c.enabled ? !c.on : c.on);
        refuse = true;
        page.setTrayIcon(c.on);
        EXPECT_EQ(page.trayIcon(), c.enabled ? !c.on : c.on);
        // The refused click leaves the value as it was, yet changed still fires; the spy counts at
        // least one signal per click, whether or not the value moved.
        EXPECT_GE(changed.count(), 2);
    }
}

TEST_F(SettingsPagesTest, ShowTheTipsNeedsAStationBesidesThePlaceholder)
{
    GeneralPagePresenter page(radio->lineup(), playerWindow, *model.presence(), actions);
    radio->lineup().setStations({Station::placeholder()});
    // A lineup holding only the placeholder leaves the tips button disabled, and replayTips() then
    // calls nothing.
    EXPECT_FALSE(page.tipsEnabled());
    page.replayTips();
    EXPECT_TRUE(calls.isEmpty());
    QSignalSpy changed(&page, &GeneralPagePresenter::changed);
    // Changing the lineup alone enables the button and emits changed, with no call to appeared().
    radio->lineup().setStations({Station::placeholder(), stationWithSongs(QStringLiteral("A"), 2)});
    EXPECT_GE(changed.count(), 1);
    EXPECT_TRUE(page.tipsEnabled());
    page.replayTips();
    EXPECT_EQ(calls, QStringList{"tips"});
}

TEST_F(SettingsPagesTest, ComingOnScreenReadsTheMirrorsAgain)
{
    GeneralPagePresenter page(radio->lineup(), playerWindow, *model.presence(), actions);
    // The login item and the showInDock key change behind the mirror's back; only appeared() makes
    // the mirror read them again.
    login.current = LoginItem::Status::Enabled;
    environment.defaults().setBool(QStringLiteral("showInDock"), true);
    page.appeared();
    EXPECT_TRUE(model.presence()->openAtLogin());
    EXPECT_TRUE(model.presence()->showInTaskbar());
}

TEST_F(SettingsPagesTest, TheExamplesNameTheFirstStationOfTheDial)
{
    ShortcutsPagePresenter page(radio->lineup(), radio->stationList());
    radio->lineup().setStations({Station::placeholder()});
    // With only the placeholder on the dial, the sample station name comes from inside the
    // presenter, not from the lineup.
    EXPECT_EQ(page.sampleStation(), QStringLiteral("Sunday Soul"));
    EXPECT_EQ(page.examples().first().toMap().value(QStringLiteral("title")), QStringLiteral("Tune to Sunday Soul"));
    EXPECT_TRUE(page.footnote().endsWith(QStringLiteral("Sunday Soul.")));
    // There are six example rows; the first tunes to the sample station and the last runs the
    // sleep command.
    EXPECT_EQ(page.examples().size(), 6);
    // Each row shows the program's own command for it.
    EXPECT_EQ(page.examples().first().toMap().value(QStringLiteral("command")), QStringLiteral("mivaroctl tune 'Sunday Soul'"));
    EXPECT_EQ(page.examples().last().toMap().value(QStringLiteral("command")), QStringLiteral("mivaroctl sleep"));

    Station morning = stationWithSongs(QStringLiteral("M"), 2);
    morning.name = QStringLiteral("Morning Mix");
    QSignalSpy changed(&page, &ShortcutsPagePresenter::changed);
    // The first station after the placeholder is named, not a later one, so Morning Mix is used
    // rather than B.
    radio->lineup().setStations({Station::placeholder(), morning, stationWithSongs(QStringLiteral("B"), 2)});
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(page.examples().first().toMap().value(QStringLiteral("title")), QStringLiteral("Tune to Morning Mix"));
    EXPECT_TRUE(page.footnote().endsWith(QStringLiteral("Morning Mix.")));
}

TEST_F(SettingsPagesTest, TheShownCommandHandsTheStationNameOverAsWritten)
{
    ShortcutsPagePresenter page(radio->lineup(), radio->stationList());
    // A stand-in for mivaroctl that prints its arguments one a line.
    for (const QString& name : {QStringLiteral("Sunday \"Soul\""), QStringLiteral("It's $HOME `date` \\ %s"),
                                QStringLiteral("Two\nLines"), QStringLiteral("-n"), QStringLiteral("Café ☕")}) {
        // Each name carries something a shell would otherwise act on: quotes, $ and backticks, a
        // backslash, a newline, a leading dash, or non-ASCII text.
        Station station = stationWithSongs(QStringLiteral("S"), 1);
        station.name = name;
        radio->lineup().setStations({Station::placeholder(), station});
        const QString command = page.examples().first().toMap().value(QStringLiteral("command")).toString();
        ASSERT_TRUE(command.startsWith(QStringLiteral("mivaroctl tune "))) << command.toStdString();
        QProcess shell;
        // The shell defines the command as a function that prints each of its arguments ending in
        // a NUL byte, then runs the shown command line as it is written.
        shell.start(QStringLiteral("/bin/sh"),
                    {QStringLiteral("-c"), QStringLiteral("mivaroctl() { printf '%s\\0' \"$@\"; }; ") + command});
        ASSERT_TRUE(shell.waitForFinished(60'000));
        // Splitting on NUL rather than newline keeps the "Two\nLines" name whole; exactly two
        // arguments must come back: "tune" and the unchanged name.
        EXPECT_EQ(QString::fromUtf8(shell.readAllStandardOutput()).split(QChar(0), Qt::SkipEmptyParts),
                  (QStringList{QStringLiteral("tune"), name}))
            << command.toStdString();
    }
    // The second example takes no station argument.
    EXPECT_EQ(page.examples()[1].toMap().value(QStringLiteral("command")), QStringLiteral("mivaroctl play"));
}

TEST(KeyboardShortcutTableTest, SevenLinesInOrderWithThisDesktopsKeys)
{
    const QList<KeyboardShortcut> table = keyboardShortcutTable();
    ASSERT_EQ(table.size(), 7);
    // Each combination is a list of key names, and a line can offer more than one combination, as
    // the full-screen line at index 3 does.
    EXPECT_EQ(table[0].combinations, (QList<QStringList>{{QStringLiteral("←"), QStringLiteral("→")}}));
    EXPECT_EQ(table[3].description, QStringLiteral("Full screen (Esc leaves)"));
    EXPECT_EQ(table[3].combinations, (QList<QStringList>{{"Ctrl", "Meta", "F"}, {"F11"}}));
    EXPECT_EQ(table[6].description, QStringLiteral("Open Settings"));
    EXPECT_EQ(table[6].combinations, (QList<QStringList>{{"Ctrl", ","}}));
    // Each line is a search anchor: the table's keyboard entries name them.
    for (const SettingsSearchEntry& entry : settingsSearchTable()) {
        // Every Keyboard search entry has an anchor, and that anchor must equal the description of
        // some table line, or the search would land on no line.
        if (entry.page != SettingsPage::Keyboard)
            continue;
        EXPECT_TRUE(std::any_of(table.begin(), table.end(),
                                [&](const KeyboardShortcut& s) { return s.description == entry.anchor; }))
            << entry.title.toStdString();
    }
}

TEST_F(SettingsPagesTest, TheLivePlayerSwitchReadsOnWhenAbsentAndIsWrittenEveryTime)
{
    MenuBarPagePresenter page(environment.remakeAppearance(), environment.defaults());
    // With the key absent, the switch reads on.
    EXPECT_TRUE(page.menuBarPlayer());
    QSignalSpy changed(&page, &MenuBarPagePresenter::changed);
    page.setMenuBarPlayer(true);
    // Setting the current value emits no change, but the key is still written, so it is no longer
    // absent.
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(environment.defaults().boolValue(AppearanceKeys::menuBarPlayerKey), true);
    page.setMenuBarPlayer(false);
    EXPECT_EQ(changed.count(), 1);
    // Turning it off emits changed once and reaches the shared Appearance's player setting as well
    // as the defaults.
    EXPECT_FALSE(Appearance::shared().player().menuBarPlayer());
    EXPECT_EQ(environment.defaults().boolValue(AppearanceKeys::menuBarPlayerKey), false);
}

} // namespace

namespace {

// Every page of one scene acts through the one set of actions the window was given.
TEST_F(SettingsPagesTest, EveryPageOfTheSceneReachesTheActionsItWasGiven)
{
    // These actions are added to the fixture's and record into the same `calls` list.
    actions.openAccentPicker = [this] { calls << QStringLiteral("accent"); };
    actions.openColorPicker = [this] { calls << QStringLiteral("custom"); };
    actions.openFullScreen = [this](bool editing) { calls << QStringLiteral("full screen %1").arg(editing); };
    SleepAlarm sleep(*radio);
    ListeningStats stats(*radio, environment.dataHome() + QStringLiteral("/Mivaro/Stats"));
    // The scene receives the same actions object the fixture filled in, so any page that reaches
    // it shows up in `calls`.
    SettingsScene scene(*radio, playerWindow, model, actions, Appearance::shared(), environment.defaults(), sleep, stats);
    // A real station besides the placeholder enables replayTips(); otherwise the General page
    // would drop the call and "tips" would be missing.
    radio->lineup().setStations({Station::placeholder(), stationWithSongs(QStringLiteral("A"), 2)});

    scene.general()->replayTips();
    scene.look()->editAccent();
    scene.look()->editCustomColors();
    scene.fullScreen()->openNow();
    scene.fullScreen()->editWidgets();
    // The full-screen action carries the editing flag: openNow() passes false and editWidgets()
    // passes true.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("tips"), QStringLiteral("accent"), QStringLiteral("custom"),
                                  QStringLiteral("full screen 0"), QStringLiteral("full screen 1")}));
}

} // namespace
