/*
 * Tests FullScreenController against a fake display, the fake idle desktop, and an inhibitor that
 * writes into the fixture's awake flag. It covers opening and closing, a window lost or taken off
 * screen, the toggle command and widget editing, Escape's order, opening settings, choosing and
 * following screens, and the idle check that opens full screen by itself. The fixture builds
 * radio, sleep alarm, stats and controller in that order and resets them in reverse; the
 * controller's callbacks append to events so tests check what it reported. Desktop answers arrive
 * on a later turn of virtual time, so each idle check completes as time advances.
 */
#include "presenters/fullscreen/FullScreenController.h"

#include "FakeIdleDesktop.h"
#include "music/MusicVolume.h"
#include "radio/Radio.h"
#include "radio/Tuner.h"
#include "sleep/SleepAlarm.h"
#include "stats/ListeningStats.h"
#include "support/RadioFixture.h"

#include <gtest/gtest.h>

namespace full_screen_controller_test {

// Screens by name and one window that does what it is told at once.
class FakeDisplay final : public FullScreenDisplay {
public:
    // Starts with one connected screen that is also the primary; the counters let tests check how
    // often each window call happened.
    QStringList connected{QStringLiteral("eDP-1")};
    QString primary = QStringLiteral("eDP-1");
    bool shown = false;
    bool takenOff = false;  // the window system took the shown window off the screen
    QString screen;
    int shows = 0;
    int raises = 0;
    int hides = 0;
    int pointerHides = 0;

    QStringList screens() const override { return connected; }
    QString primaryScreen() const override { return primary; }
    void showWindow(const QString& name) override
    {
        shown = true;
        screen = name;
        ++shows;
    }
    void raiseWindow() override
    {
        takenOff = false;
        ++raises;
    }
    // The window counts as showing unless a test set takenOff, which raiseWindow clears.
    bool windowShows() const override { return !takenOff; }
    void hideWindow() override
    {
        shown = false;
        ++hides;
    }
    // Empty while hidden or when the window's screen is no longer connected.
    QString windowScreen() const override { return shown && connected.contains(screen) ? screen : QString(); }
    void fitWindow(const QString& name) override { screen = name; }
    void hidePointer() override { ++pointerHides; }

    // Replaces the screens and the primary, then calls screensChanged when the controller has set
    // it, as a real hot-plug would.
    void plug(const QStringList& names, const QString& primaryName)
    {
        connected = names;
        primary = primaryName;
        if (screensChanged)
            screensChanged();
    }
};

// Mirrors begin and end into a flag held by reference, so the fixture's awake shows whether the
// controller holds the display awake; it always reports itself available.
class Inhibitor final : public SleepInhibitor {
public:
    explicit Inhibitor(bool& held) : m_held(held) {}
    void begin(const QString&) override { m_held = true; }
    void end() override { m_held = false; }
    bool held() const override { return m_held; }
    bool available() const override { return true; }

private:
    bool& m_held;
};

class FullScreenControllerTest : public RadioFixture {
protected:
    FullScreenControllerTest()
    {
        makeRadio();
        sleepAlarm = std::make_unique<SleepAlarm>(*radio);
        stats = std::make_unique<ListeningStats>(*radio, environment.dataHome() + QStringLiteral("/Stats"));
        controller = std::make_unique<FullScreenController>(
            *radio, *sleepAlarm, *stats, volume,
            FullScreenController::Services{display, settings, desktop, std::make_unique<Inhibitor>(awake)});
        controller->onOpen = [this] { events << QStringLiteral("open"); };
        controller->onClose = [this] { events << QStringLiteral("close"); };
        controller->onSettings = [this](std::optional<SettingsPage> page) {
            events << QStringLiteral("settings ") + (page ? settingsPageText(*page) : QStringLiteral("last"));
        };
        settle();
    }
    ~FullScreenControllerTest() override
    {
        // The controller was given *sleepAlarm and *stats, so it is reset first, before either of
        // them.
        controller.reset();
        stats.reset();
        sleepAlarm.reset();
    }

    // The radio plays and the user has been away this long.
    void stepAway(double idle)
    {
        // Sets every condition the idle check needs except the idle time passed in.
        settings.setAutoStart(true);
        radio->tuner().setIsOn(true);
        radio->tuner().musicState().setMusicPlaying(true);
        desktop.idleSeconds = idle;
    }

    FakeDisplay display;
    FakeIdleDesktop desktop;
    // Built from the desktop, so desktop must be declared before it.
    FullScreenSettings settings{environment.defaults(), desktop};
    MusicVolume volume{bridge};
    bool awake = false;
    std::unique_ptr<SleepAlarm> sleepAlarm;
    std::unique_ptr<ListeningStats> stats;
    std::unique_ptr<FullScreenController> controller;
    QStringList events;
};

TEST_F(FullScreenControllerTest, OpensOverThePanelKeepsAwakeAndClosesAtOnce)
{
    // The third argument opens with widget editing; here it is off.
    controller->open(QStringLiteral("eDP-1"), false, false);
    EXPECT_TRUE(controller->isOpen());
    EXPECT_TRUE(display.shown);
    EXPECT_TRUE(awake);
    EXPECT_TRUE(controller->state().hidePending());
    EXPECT_EQ(events, QStringList{QStringLiteral("open")});

    // Opening again only brings the window forward.
    controller->open(QStringLiteral("eDP-1"), false, false);
    EXPECT_EQ(display.shows, 1);
    EXPECT_EQ(display.raises, 1);

    // The pointer hides with the controls.
    time.advance(3);
    EXPECT_EQ(display.pointerHides, 1);
    controller->close();
    EXPECT_FALSE(controller->isOpen());
    EXPECT_FALSE(awake);
    EXPECT_EQ(events, (QStringList{QStringLiteral("open"), QStringLiteral("close")}));
    // Twice is once.
    controller->close();
    EXPECT_EQ(display.hides, 1);
    EXPECT_EQ(events.size(), 2);
}

// The window went another way (the window manager closed it, something hid it): full
// screen is closed, as by its own close, so the next opening shows the window again.
TEST_F(FullScreenControllerTest, AWindowLostAnotherWayClosesFullScreenAndTheNextOpeningShowsIt)
{
    controller->open(std::nullopt, false, true);
    // The controller installs windowLost on the display; calling it stands for the window going
    // away without the controller closing it.
    ASSERT_TRUE(display.windowLost);
    display.windowLost();
    EXPECT_FALSE(controller->isOpen());
    EXPECT_FALSE(awake);
    EXPECT_FALSE(controller->state().editing());
    EXPECT_EQ(events, (QStringList{QStringLiteral("open"), QStringLiteral("close")}));
    controller->open(std::nullopt, false, false);
    EXPECT_TRUE(controller->isOpen());
    EXPECT_EQ(display.shows, 2);
    // Told again once closed: nothing more.
    controller->close();
    // Once closed, a lost-window call does nothing: hides stays at 2 and events at 4 (two opens,
    // two closes).
    display.windowLost();
    EXPECT_EQ(display.hides, 2);
    EXPECT_EQ(events.size(), 4);
}

// The command closes full screen while it shows; open while nothing shows it (the
// window system took its window off the screen, telling no close), the command
// shows it again: one command, not a close of what no one sees and a second.
TEST_F(FullScreenControllerTest, TheCommandClosesFullScreenOnScreenAndShowsAgainOneTakenOff)
{
    controller->toggle(std::nullopt, false);
    ASSERT_TRUE(controller->isOpen());
    EXPECT_EQ(display.shows, 1);
    display.takenOff = true;
    // With the window taken off, toggle raises it instead of closing it, with no hide and no
    // second open event.
    controller->toggle(std::nullopt, false);
    EXPECT_TRUE(controller->isOpen());
    EXPECT_FALSE(display.takenOff);
    EXPECT_EQ(display.hides, 0);
    EXPECT_EQ(events, QStringList{QStringLiteral("open")});
    controller->toggle(std::nullopt, false);
    EXPECT_FALSE(controller->isOpen());
    EXPECT_EQ(display.hides, 1);
    // The widgets' command opens the editor on a shown window, never closes it.
    controller->toggle(std::nullopt, true);
    controller->toggle(std::nullopt, true);
    EXPECT_TRUE(controller->isOpen());
    EXPECT_TRUE(controller->state().editing());
    EXPECT_EQ(display.shows, 2);
}

TEST_F(FullScreenControllerTest, WidgetsOpenWithEditingAndNeverCloseAnOpenWindow)
{
    controller->open(std::nullopt, false, true);
    EXPECT_TRUE(controller->state().editing());
    controller->state().setEditing(false);
    controller->open(std::nullopt, false, true);
    EXPECT_TRUE(controller->isOpen());
    EXPECT_TRUE(controller->state().editing());
    EXPECT_EQ(display.shows, 1);
    controller->close();
    EXPECT_FALSE(controller->state().editing());
}

TEST_F(FullScreenControllerTest, EscapeLeavesTheSelectionThenEditingThenTheList)
{
    controller->open(std::nullopt, false, true);
    FullScreenState& state = controller->state();
    state.setSelected(FullScreenCorner::BottomTrailing);
    // Each Escape leaves one level and returns true: first the selection, then editing, then the
    // dials list; with nothing left it returns false.
    EXPECT_TRUE(controller->handleEscape());
    EXPECT_TRUE(state.editing());
    EXPECT_EQ(state.selected(), std::nullopt);
    EXPECT_TRUE(controller->handleEscape());
    EXPECT_FALSE(state.editing());
    state.setDialsOpen(true);
    EXPECT_TRUE(controller->handleEscape());
    EXPECT_FALSE(state.dialsOpen());
    EXPECT_FALSE(controller->handleEscape());
}

TEST_F(FullScreenControllerTest, AWidgetOpensTheSettingsAfterClosing)
{
    controller->open(std::nullopt, false, false);
    // Opening settings closes full screen first, then reports the page; no page is reported as
    // "last".
    controller->state().openSettings(SettingsPage::Sleep);
    EXPECT_FALSE(controller->isOpen());
    EXPECT_EQ(events, (QStringList{QStringLiteral("open"), QStringLiteral("close"), QStringLiteral("settings sleep")}));
    controller->state().openSettings(std::nullopt);
    EXPECT_EQ(events.last(), QStringLiteral("settings last"));
}

struct ScreenCase {
    const char* name;
    QString setting;
    std::optional<QString> preferred;
    QStringList screens;
    QString primary;
    std::optional<QString> chosen;
};

class ChooseScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ChooseScreen, SettingOverPreferredOverPrimary)
{
    const ScreenCase& c = GetParam();
    // The order is: the setting if connected, else the preferred screen, else the primary, else
    // the first screen, and nullopt when nothing is connected. For example, the setting "DP-3" is
    // not connected, so the preferred monitor wins.
    EXPECT_EQ(FullScreenController::chooseScreen(c.setting, c.preferred, c.screens, c.primary), c.chosen);
}

const QString laptop = QStringLiteral("eDP-1");
const QString monitor = QStringLiteral("HDMI-1");

INSTANTIATE_TEST_SUITE_P(
    Screens, ChooseScreen,
    ::testing::Values(ScreenCase{"SettingWins", monitor, laptop, {laptop, monitor}, laptop, monitor},
                      ScreenCase{"SettingGoneThePreferred", QStringLiteral("DP-3"), monitor, {laptop, monitor}, laptop,
                                 monitor},
                      ScreenCase{"NoSettingThePreferred", QString(), monitor, {laptop, monitor}, laptop, monitor},
                      ScreenCase{"NothingPreferredThePrimary", QString(), std::nullopt, {laptop, monitor}, monitor,
                                 monitor},
                      ScreenCase{"NoPrimaryTheFirst", QString(), std::nullopt, {laptop, monitor}, QString(), laptop},
                      ScreenCase{"NoScreens", monitor, monitor, {}, QString(), std::nullopt}),
    [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

TEST_F(FullScreenControllerTest, FollowsTheScreensAndOpensNothingWithoutOne)
{
    display.plug({laptop, monitor}, laptop);
    settings.setScreen(monitor);
    // The stored setting wins over the laptop the caller asked for.
    controller->open(laptop, false, false);
    EXPECT_EQ(display.screen, monitor);

    // Its screen unplugged: the primary.
    display.plug({laptop}, laptop);
    EXPECT_EQ(display.screen, laptop);
    // No screen at all: the window stays as it is.
    display.plug({}, QString());
    EXPECT_EQ(display.screen, laptop);
    controller->close();

    // With no screen connected, opening does nothing: no second show and no second open event.
    controller->open(laptop, false, false);
    EXPECT_FALSE(controller->isOpen());
    EXPECT_EQ(display.shows, 1);
    EXPECT_TRUE(events.filter(QStringLiteral("open")).size() == 1);
}

struct TickCase {
    const char* name;
    bool autoStart;
    bool on;
    bool playing;
    double idle;
    bool locked;
    bool blocked;
    bool opens;
};

class IdleTick : public FullScreenControllerTest, public ::testing::WithParamInterface<TickCase> {};

TEST_P(IdleTick, OpensOnlyWhenEveryStepHolds)
{
    const TickCase& c = GetParam();
    settings.setAutoStart(c.autoStart);
    radio->tuner().setIsOn(c.on);
    radio->tuner().musicState().setMusicPlaying(c.playing);
    desktop.idleSeconds = c.idle;
    desktop.locked = c.locked;
    desktop.blocked = c.blocked;
    // One idle check period passes; only when every condition holds does the controller open and
    // declare user activity exactly once.
    time.advance(FullScreenController::idleCheckSeconds);
    EXPECT_EQ(controller->isOpen(), c.opens);
    EXPECT_EQ(desktop.activityDeclared, c.opens ? 1 : 0);
    if (c.opens) {
        EXPECT_EQ(display.screen, laptop);  // no screen asked for: the primary
        EXPECT_EQ(events, QStringList{QStringLiteral("open")});
    }
}

// 300 idle seconds open and 299 do not; each other row breaks exactly one condition of
// SteppedAway.
INSTANTIATE_TEST_SUITE_P(
    Steps, IdleTick,
    ::testing::Values(TickCase{"SteppedAway", true, true, true, 300, false, false, true},
                      TickCase{"AutoStartOff", false, true, true, 300, false, false, false},
                      TickCase{"RadioOff", true, false, false, 300, false, false, false},
                      TickCase{"MusicNotPlaying", true, true, false, 300, false, false, false},
                      TickCase{"NotLongEnough", true, true, true, 299, false, false, false},
                      TickCase{"Locked", true, true, true, 300, true, false, false},
                      TickCase{"AnotherProgramKeepsTheDisplayOn", true, true, true, 300, false, true, false}),
    [](const ::testing::TestParamInfo<TickCase>& info) { return std::string(info.param.name); });

TEST_F(FullScreenControllerTest, OpensFifteenSecondsBeforeTheDisplaySleeps)
{
    // With 240 in the desktop's idle settings the threshold becomes 240 − 15 = 225: 224 idle
    // seconds stay closed, and 225 opens.
    desktop.settings = {240, 0};
    settings.refreshMacIdleSettings();
    stepAway(224);
    time.advance(5);
    EXPECT_FALSE(controller->isOpen());
    desktop.idleSeconds = 225;
    time.advance(5);
    EXPECT_TRUE(controller->isOpen());
    // Open, the check does nothing; closed, it tries again on the next tick.
    const int reads = desktop.idleReads;
    time.advance(5);
    EXPECT_EQ(desktop.idleReads, reads);
    controller->close();
    time.advance(5);
    EXPECT_TRUE(controller->isOpen());
}

TEST_F(FullScreenControllerTest, ZeroIdleMinutesNeverOpenOnATypingUser)
{
    stepAway(29);
    // With zero idle minutes the controller still needs 30 idle seconds: 29 stays closed and 30
    // opens.
    settings.setIdleMinutes(0);
    time.advance(5);
    EXPECT_FALSE(controller->isOpen());
    desktop.idleSeconds = 30;
    time.advance(5);
    EXPECT_TRUE(controller->isOpen());
}

TEST_F(FullScreenControllerTest, ReprobesOnThe1st61stAnd121stActiveTick)
{
    stepAway(1);
    // Counting active ticks: the first (tick 1) re-reads the settings. Ticks 2 to 60 do not, tick
    // 61 does, and after 60 more active ticks tick 121 does.
    EXPECT_EQ(desktop.settingsReads, 1);  // at construction
    time.advance(5);
    EXPECT_EQ(desktop.settingsReads, 2);
    time.advance(5 * 59);
    EXPECT_EQ(desktop.settingsReads, 2);
    time.advance(5);
    EXPECT_EQ(desktop.settingsReads, 3);
    EXPECT_EQ(controller->timersRead(), 61);
    // An idle tick neither counts nor probes.
    desktop.idleSeconds = 10;
    time.advance(5 * 100);
    EXPECT_EQ(controller->timersRead(), 61);
    desktop.idleSeconds = 0;
    time.advance(5 * 60);
    EXPECT_EQ(desktop.settingsReads, 4);
}

TEST_F(FullScreenControllerTest, ABusServiceThatNeverAnswersHoldsNoTickUp)
{
    stepAway(600);
    desktop.unanswered = true;
    // Unanswered questions do not stall the check: each tick asks for the idle time and lock state
    // again, 3 reads each. Once answers flow, the next tick opens full screen.
    time.advance(5);
    time.advance(5);
    time.advance(5);
    EXPECT_EQ(desktop.idleReads, 3);
    EXPECT_EQ(desktop.lockReads, 3);
    EXPECT_FALSE(controller->isOpen());
    desktop.unanswered = false;
    time.advance(5);
    EXPECT_TRUE(controller->isOpen());
}

} // namespace full_screen_controller_test
