// The tray without a window: the status menu's outline over the radio's, the
// timer's and the look's states, what choosing its items does, the tooltip, the
// refresh on the next turn after what it read, and the live pill's states and
// motion on the scheduler's time.

#include "presenters/tray/TrayPresenter.h"

#include "look/Appearance.h"
#include "platform/files/Defaults.h"
#include "platform/screen/ReduceMotion.h"
#include "radio/Dial.h"
#include "radio/Lineup.h"
#include "radio/Radio.h"
#include "radio/StationList.h"
#include "radio/Tuner.h"
#include "sleep/SleepAlarm.h"
#include "support/TrayFixture.h"

#include <QRect>

#include <functional>
#include <memory>
#include <ostream>

// Outlines read as text in failures.
#include "support/QuotedText.h"

namespace tray_presenter_test {

// Turns a UTF-8 literal into a QString, so that expected texts holding "—", "…", "✓" or "–"
// compare equal to the presenter's strings character for character.
QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// Each test gets a fresh presenter built on the fixture's radio, sleep timer, look and recorded
// actions. The place lambda reads `iconPlace` each time the presenter calls it, so a test can move
// or clear the icon after construction.
class TrayPresenterTest : public TrayFixture {
public:
    TrayPresenterTest()
    {
        tray = std::make_unique<TrayPresenter>(*radio, *sleep, look(), trayActions(), [this] { return iconPlace; });
    }
    // Destroys the presenter in the body, before the fixture's radio, timer and look that it was
    // built on.
    ~TrayPresenterTest() override { tray.reset(); }

    // The outline is the menu as one line of text: items joined by " | ", separators shown as "—"
    // and marked items led by "✓". The two flags pass straight through to `statusMenu`.
    QString outline(bool includeCover = false, bool forDock = false)
    {
        return TrayMenu::outline(tray->statusMenu(includeCover, forDock));
    }
    // Matches on the start of the title because submenu titles carry a changing tail, such as
    // "Dial: Main" or "Sleep Timer: 12 min left". Returns null when nothing matches. The pointer
    // points into `menu` and is only good while that list lives.
    static const TrayMenuItem* submenu(const QList<TrayMenuItem>& menu, const QString& titleStart)
    {
        for (const TrayMenuItem& item : menu) {
            if (item.kind == TrayMenuItem::Kind::Submenu && item.title.startsWith(titleStart))
                return &item;
        }
        return nullptr;
    }
    // Builds a fresh menu and runs the item's action. A failed ASSERT only returns from this
    // helper, so the calling test goes on with its next step.
    void choose(const QString& title, bool includeCover = false)
    {
        const QList<TrayMenuItem> menu = tray->statusMenu(includeCover, false);
        const TrayMenuItem* item = TrayMenu::find(menu, title);
        ASSERT_NE(item, nullptr) << title.toStdString();
        ASSERT_TRUE(item->choose) << title.toStdString();
        item->choose();
    }

    std::unique_ptr<TrayPresenter> tray;
    // Tests assign it, for example a 22-pixel-wide rect, to give the pill a place next to the
    // icon.
    QRect iconPlace;  // empty: the tray tells none
};

// The end shared by every non-dock status menu in these tests.
const QString tail = S(" | — | Edit Stations… | Settings… | — | Quit Mivaro");

// The cases share one fixture, so each starts by putting the look, the timer, the alarm and the
// dials back before its own set-up. Without that, a case would inherit the previous case's theme
// or dial list.
TEST_F(TrayPresenterTest, StatusMenuFollowsTheStates)
{
    struct Case {
        const char* name;
        std::function<void(TrayPresenterTest&)> setUp;
        QString expected;
    };
    // With one dial there is no dial line. The stations list leads, followed by the timer and an
    // empty alarm section between separators.
    const QString stations = S("Stations | Radio Off | Jazz FM | Rock FM | — | Sleep Timer | — | ");
    const QList<Case> cases{
        {"nothing plays, one dial, night theme in the dark", [](TrayPresenterTest&) {},
         stations + S("Theme at Night | ✓Classic | Glass | Custom") + tail},
        {"by day with the night switch on; the day theme marked",
         [](TrayPresenterTest& t) {
             // Light system appearance with the night switch on: the day theme is the one in
             // effect, and the title says "by Day".
             t.look().setSystemDark(false);
             // Glass as the theme in effect also adds an "Edit Glass Accent…" line under the theme
             // items.
             t.look().setDayTheme(ThemeStyle::Glass);
         },
         stations + S("Theme by Day | Classic | ✓Glass | Custom | Edit Glass Accent…") + tail},
        {"night switch off", [](TrayPresenterTest& t) { t.look().setNightSwitch(false); },
         stations + S("Theme | ✓Classic | Glass | Custom") + tail},
        {"the night theme in effect is Custom",
         [](TrayPresenterTest& t) { t.look().setNightTheme(ThemeStyle::Custom); },
         stations + S("Theme at Night | Classic | Glass | ✓Custom | Edit Custom Colors…") + tail},
        {"the alarm is on without days",
         [](TrayPresenterTest& t) {
             // An empty day set is cleared before the alarm is turned on. The menu then shows a
             // warning line instead of an alarm time.
             t.sleep->settings().setAlarmDays({});
             t.sleep->settings().setAlarmOn(true);
         },
         S("Stations | Radio Off | Jazz FM | Rock FM | — | Sleep Timer | Alarm: Pick at least one day | — | ")
             + S("Theme at Night | ✓Classic | Glass | Custom") + tail},
        {"two dials",
         [](TrayPresenterTest& t) {
             // A second dial, whose name carries markup, makes the "Dial: Main" submenu appear.
             // Only its title shows in the outline.
             QList<Dial> dials = t.radio->stationList().dials();
             dials.append(Dial{S("D2"), S("Late & <i>Night</i>"), {}, std::nullopt});
             t.radio->stationList().setDials(dials);
         },
         S("Stations | Radio Off | Jazz FM | Rock FM | Dial: Main | — | Sleep Timer | — | ")
             + S("Theme at Night | ✓Classic | Glass | Custom") + tail},
    };
    // The single starting dial is kept so every case can restore it.
    const QList<Dial> oneDial = radio->stationList().dials();
    ASSERT_EQ(oneDial.size(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        look().setNightSwitch(true);
        look().setSystemDark(true);
        look().setDayTheme(ThemeStyle::Classic);
        look().setNightTheme(ThemeStyle::Classic);
        sleep->cancelSleep();
        sleep->settings().setAlarmOn(false);
        radio->stationList().setDials(oneDial);
        c.setUp(*this);
        EXPECT_EQ(outline(), c.expected);
    }
}

TEST_F(TrayPresenterTest, OnTheAirTheTunedStationIsMarkedAndTheSongLeads)
{
    // Tunes station 1 and lets five seconds pass. The asserts below check that the radio is on and
    // that a song title has arrived.
    tuneNow(1);
    time.advance(5);
    ASSERT_TRUE(radio->tuner().isOn());
    ASSERT_FALSE(radio->tuner().musicState().liveTitle().isEmpty());
    const QList<TrayMenuItem> menu = tray->statusMenu(false, false);
    // On the air, the now-playing line and a separator come before the stations, and the tuned
    // station carries the mark.
    EXPECT_TRUE(TrayMenu::outline(menu).startsWith(radio->tuner().musicState().liveTitle()
                                                   + S(" | — | Stations | Radio Off | ✓Jazz FM | Rock FM")))
        << TrayMenu::outline(menu).toStdString();
    // The song line shows the artist as its detail and is disabled, so choosing it does nothing.
    const TrayMenuItem& line = menu.first();
    EXPECT_EQ(line.kind, TrayMenuItem::Kind::NowPlaying);
    EXPECT_EQ(line.detail, radio->tuner().musicState().liveArtist());
    EXPECT_FALSE(line.enabled);

    // The taskbar's menu ends with its separator.
    EXPECT_TRUE(outline(false, true).endsWith(S("Edit Stations… | Settings… | —")));
    // Quit and Settings carry the standard Ctrl+Q and Ctrl+, shortcuts.
    EXPECT_EQ(TrayMenu::find(menu, S("Quit Mivaro"))->key, QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_EQ(TrayMenu::find(menu, S("Settings…"))->key, QKeySequence(Qt::CTRL | Qt::Key_Comma));
}

TEST_F(TrayPresenterTest, SubmenusListTheDialsAndTheTimer)
{
    QList<Dial> dials = radio->stationList().dials();
    // The added dial's name holds a literal "&", which the outline shows unchanged.
    dials.append(Dial{S("D2"), S("Rock & Roll"), {}, std::nullopt});
    radio->stationList().setDials(dials);
    QList<TrayMenuItem> menu = tray->statusMenu(false, false);
    const TrayMenuItem* dialMenu = submenu(menu, S("Dial: "));
    ASSERT_NE(dialMenu, nullptr);
    // The dial submenu carries its own symbol name.
    EXPECT_EQ(dialMenu->symbol, S("dial.medium"));
    EXPECT_EQ(TrayMenu::outline(dialMenu->items), S("✓Main | Rock & Roll | — | Edit Dials…"));

    // A dial id that names no dial: nothing after "Dial: ", nothing marked.
    radio->stationList().setDialID(S("gone"));
    menu = tray->statusMenu(false, false);
    dialMenu = submenu(menu, S("Dial: "));
    ASSERT_NE(dialMenu, nullptr);
    EXPECT_EQ(dialMenu->title, S("Dial: "));
    EXPECT_EQ(TrayMenu::outline(dialMenu->items), S("Main | Rock & Roll | — | Edit Dials…"));

    const TrayMenuItem* sleepMenu = submenu(menu, S("Sleep Timer"));
    ASSERT_NE(sleepMenu, nullptr);
    EXPECT_EQ(TrayMenu::outline(sleepMenu->items),
              S("✓Off | 15 Minutes | 30 Minutes | 45 Minutes | 1 Hour | 1 h 30 min | — | Sleep & Alarm Settings…"));
    // A running timer: its minutes in the title, no mark on "Off".
    sleep->startSleep(12);
    time.advance(3);  // it switched the radio on: the tune's fade-in is done
    menu = tray->statusMenu(false, false);
    sleepMenu = submenu(menu, S("Sleep Timer"));
    ASSERT_NE(sleepMenu, nullptr);
    // After 3 s, 11 min 57 s are left, and the title still reads 12.
    EXPECT_EQ(sleepMenu->title, S("Sleep Timer: 12 min left"));
    EXPECT_TRUE(TrayMenu::outline(sleepMenu->items).startsWith(S("Off | 15 Minutes")));
}

TEST_F(TrayPresenterTest, CoverSectionOffersTheStationsStyles)
{
    // Returns the custom picture that the fixture gave station 2.
    const QImage picture = tuneStationsWithCovers();

    // The cover section belongs to the focused station. Station 1 uses the album cover style, and
    // station 2 uses its own image.
    radio->lineup().setFocused(1);
    EXPECT_TRUE(outline(true).startsWith(
        S("Kind & Blue Cover | ✓Album Cover | Choose Cover Image… | Paste Cover | — | Stations")));
    radio->lineup().setFocused(2);
    EXPECT_TRUE(outline(true).startsWith(S("<b>Jazz</b> FM Cover | Mosaic | Same as Music | ✓Your Image | "
                                           "Choose Cover Image… | Paste Cover | — | Stations")))
        << outline(true).toStdString();
    radio->lineup().setFocused(0);
    // Station 0 is the placeholder, which has no cover section at all.
    EXPECT_TRUE(outline(true).startsWith(S("Stations"))) << "no cover section for the placeholder";

    // Covers are pictures of the station; the placeholder has the power symbol.
    const QList<TrayMenuItem> menu = tray->statusMenu(false, false);
    EXPECT_EQ(TrayMenu::find(menu, S("Radio Off"))->symbol, S("power"));
    // Items without a picture have no cover function at all. Stations have one even when it yields
    // a null image.
    EXPECT_FALSE(TrayMenu::find(menu, S("Radio Off"))->cover);
    ASSERT_TRUE(TrayMenu::find(menu, S("Kind & Blue"))->cover);
    EXPECT_TRUE(TrayMenu::find(menu, S("Kind & Blue"))->cover().isNull()) << "no picture at all";
    // Drawn later, the picture is the one shown when the menu was built.
    const std::function<QImage()> jazzCover = TrayMenu::find(menu, S("<b>Jazz</b> FM"))->cover;
    QList<Station> restyled = radio->lineup().stations();
    restyled[2].customCover = QImage();
    radio->lineup().setStations(restyled);
    EXPECT_EQ(jazzCover(), picture);

    // Choosing a style sets it on the station the menu was built for.
    radio->lineup().setFocused(2);
    // Choosing Mosaic in the cover section sets the style on station 2, the focused station the
    // menu was built for.
    choose(S("Mosaic"), true);
    EXPECT_EQ(radio->lineup().stations().at(2).coverStyle, CoverStyle::Mosaic);
}

TEST_F(TrayPresenterTest, ChoicesReachTheRadioTheTimerTheLookAndTheApplication)
{
    choose(S("Rock FM"));
    // Ten seconds let the tune complete before the tuner is checked.
    time.advance(10);
    EXPECT_TRUE(radio->tuner().isOn());
    EXPECT_EQ(radio->tuner().tunedID(), playlistID(2));

    choose(S("45 Minutes"));
    EXPECT_EQ(sleep->minutesLeft(), 45);
    choose(S("Off"));
    EXPECT_FALSE(sleep->isSleeping());

    // A theme item asks night and dark again when chosen.
    const QList<TrayMenuItem> menu = tray->statusMenu(false, false);
    look().setSystemDark(false);
    TrayMenu::find(menu, S("Glass"))->choose();
    EXPECT_EQ(look().dayTheme(), ThemeStyle::Glass);
    EXPECT_EQ(look().nightTheme(), ThemeStyle::Classic);

    bool stationsOpened = false;
    // Edit Stations goes through the radio's own hook, not the tray actions, so it does not appear
    // in `calls`.
    radio->onOpenStations = [&] { stationsOpened = true; };
    choose(S("Edit Stations…"));
    EXPECT_TRUE(stationsOpened);
    choose(S("Settings…"));
    choose(S("Sleep & Alarm Settings…"));
    choose(S("Edit Glass Accent…"));
    choose(S("Quit Mivaro"));
    // Settings… opens the last page, and the timer's settings item opens the sleep page.
    EXPECT_EQ(calls, QStringList({S("settings last"), S("settings sleep"), S("glass accent"), S("quit")}));

    // An item of a menu that outlived the presenter does nothing.
    const QList<TrayMenuItem> kept = tray->statusMenu(false, false);
    tray.reset();
    TrayMenu::find(kept, S("Settings…"))->choose();
    EXPECT_EQ(calls.size(), 4);
}

TEST_F(TrayPresenterTest, RefreshesOnceOnTheNextTurnAfterWhatItRead)
{
    int refreshed = 0;
    // Counts `refreshed` signals alongside the presenter's own refresh counter.
    QObject::connect(tray.get(), &TrayPresenter::refreshed, [&] { ++refreshed; });
    EXPECT_EQ(tray->toolTipText(), S("Mivaro"));
    const int before = tray->refreshes();
    // While off, the song is not read: its change wakes nothing.
    radio->tuner().musicState().setLiveTitle(S("Ignored"));
    settle();
    EXPECT_EQ(tray->refreshes(), before);

    const QString station = radio->lineup().focusedStation().name;
    radio->tuner().setIsOn(true);
    radio->tuner().musicState().setMusicPlaying(true);
    // Turning on and starting the music do not refresh inside the change notifications themselves.
    // Only `settle()` runs the one refresh that was queued.
    EXPECT_EQ(tray->refreshes(), before) << "not inside the notification";
    settle();
    EXPECT_EQ(tray->refreshes(), before + 1);
    // The title set while off is read now. The artist is empty, which leaves "Ignored – " with
    // nothing after the dash.
    EXPECT_EQ(tray->toolTipText(), station + S("\nIgnored – "));

    // Now on: the song is read, and several changes make one refresh.
    radio->tuner().musicState().setLiveTitle(S("Blue"));
    radio->tuner().musicState().setLiveArtist(S("Miles"));
    // Title, artist and appearance change in the same turn and still give one refresh, taking the
    // count to before + 2.
    look().setSystemDark(false);
    settle();
    EXPECT_EQ(tray->refreshes(), before + 2);
    EXPECT_EQ(refreshed, 2);
    EXPECT_EQ(tray->toolTipText(), station + S("\nBlue – Miles"));
    // The third field is the glow, which stays false until `setIconGlow`.
    EXPECT_EQ(tray->iconFace(), (TrayPresenter::IconFace{true, false, false}));

    // The glow is part of the face, changed on the next turn as anything else.
    tray->setIconGlow(true);
    // Setting the glow only queues the change, so the face shows it after the next turn.
    EXPECT_FALSE(tray->iconFace().glow);
    settle();
    EXPECT_EQ(tray->iconFace(), (TrayPresenter::IconFace{true, false, true}));
    tray->setIconGlow(true);
    settle();
    // The second identical glow queues no refresh, so the total stays at before + 3.
    EXPECT_EQ(tray->refreshes(), before + 3) << "the same glow again changes nothing";
}

TEST_F(TrayPresenterTest, TooltipShowsOutsideNamesAsWritten)
{
    // Markup in station, song and artist names is shown literally in both the tooltip and the
    // menu, never rendered.
    radio->lineup().changeStation(1, [](Station& s) { s.name = S("Rock & <b>Roll</b>"); });
    tuneNow(1);
    time.advance(5);
    radio->tuner().musicState().setLiveTitle(S("Tom & <i>Jerry</i>"));
    radio->tuner().musicState().setLiveArtist(S("A <br> B"));
    settle();
    EXPECT_EQ(tray->toolTipText(), S("Rock & <b>Roll</b>\nTom & <i>Jerry</i> – A <br> B"));
    EXPECT_EQ(TrayMenu::find(tray->statusMenu(false, false), S("Rock & <b>Roll</b>"))->title, S("Rock & <b>Roll</b>"));
}

TEST_F(TrayPresenterTest, TheLibrarysStatusEndsTheTooltipForAsLongAsItHolds)
{
    // A library error text, which the tooltip appends as its last line.
    const QString status = S("The music folder \"/media/x\" can't be read (Permission denied)");
    struct Case {
        const char* name;
        bool on;
        QString library;
        QString toolTip;
    };
    // The cases run in order on the same tuner. Each one starts from the previous case's library
    // status.
    const Case cases[] = {
        {"off", false, status, S("Mivaro\n") + status},
        {"on, under the song", true, status, S("Jazz FM\nBlue – Miles\n") + status},
        {"mended, on", true, QString(), S("Jazz FM\nBlue – Miles")},
        {"mended, off", false, QString(), S("Mivaro")},
    };
    radio->tuner().setTunedID(playlistID(1));
    radio->tuner().musicState().setLiveTitle(S("Blue"));
    radio->tuner().musicState().setLiveArtist(S("Miles"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        radio->tuner().setIsOn(c.on);
        settle();
        const int before = tray->refreshes();
        // Worked out before setting, so the expected refresh count is one only when the status
        // really changes. Trace: "mended, on" clears the status (one refresh). "mended, off" finds
        // it already empty (no refresh). That check runs after its own on/off change has been
        // settled and `before` has been re-read.
        const bool moves = radio->tuner().libraryStatus() != c.library;
        radio->tuner().setLibraryStatus(c.library);
        settle();
        EXPECT_EQ(tray->toolTipText(), c.toolTip);
        EXPECT_EQ(tray->refreshes(), before + (moves ? 1 : 0)) << "its change refreshes the tooltip";
    }
}

TEST_F(TrayPresenterTest, ClicksOnTheIconToggleThePanel)
{
    // `panelShown` starts false, so the first toggle shows the panel. The second toggle sees true
    // and hides it.
    tray->togglePanel();
    panelShown = true;
    tray->togglePanel();
    EXPECT_EQ(calls, QStringList({S("show"), S("hide")}));
}

// --- The live pill ---------------------------------------------------------------------

enum class PillEvent { None, OnAir, Pause, Resume, PlayerOff, PlayerOn, RadioOff };

struct PillStep {
    // Absolute times, which the test turns into steps of the scheduler's clock.
    double at;  // seconds after the scenario began
    PillEvent event;
    const char* state;  // "plain", "out", "waiting" or "rolling up", after the event
};

struct PillScenario {
    const char* name;
    bool reduceMotion;
    std::vector<PillStep> steps;
};

// Lets the test framework print a scenario by its name instead of its bytes.
void PrintTo(const PillScenario& scenario, std::ostream* out)
{
    *out << scenario.name;
}

class PillTransitionTest : public TrayPresenterTest, public testing::WithParamInterface<PillScenario> {
public:
    // Maps the presenter's three pill queries onto four states. "rolling up" is checked before
    // "waiting", so a pill that is rolling up never reads as waiting.
    QString pillState() const
    {
        if (!tray->pillOut())
            return S("plain");
        if (tray->pillRollingUp())
            return S("rolling up");
        return S(tray->rollUpWaiting() ? "waiting" : "out");
    }
    void apply(PillEvent event)
    {
        // Each event is a single change to the tuner or the look. OnAir sets station, power and
        // music together.
        switch (event) {
        case PillEvent::None:
            break;
        case PillEvent::OnAir:
            radio->tuner().setTunedID(playlistID(1));
            radio->tuner().setIsOn(true);
            radio->tuner().musicState().setMusicPlaying(true);
            break;
        case PillEvent::Pause:
            radio->tuner().musicState().setMusicPlaying(false);
            break;
        case PillEvent::Resume:
            radio->tuner().musicState().setMusicPlaying(true);
            break;
        case PillEvent::PlayerOff:
            look().player().setMenuBarPlayer(false);
            break;
        case PillEvent::PlayerOn:
            look().player().setMenuBarPlayer(true);
            break;
        case PillEvent::RadioOff:
            radio->tuner().setIsOn(false);
            break;
        }
    }
};

TEST_P(PillTransitionTest, FollowsTheRadioOnTheSchedulersTime)
{
    const PillScenario& scenario = GetParam();
    // Reduce Motion is read from the global defaults domain, so it is set before any step runs.
    environment.defaults().setValueIn(Defaults::globalDomain, ReduceMotion::key, scenario.reduceMotion);
    ASSERT_EQ(pillState(), S("plain"));
    double elapsed = 0;
    for (const PillStep& step : scenario.steps) {
        // The clock is advanced by the gap since the previous step. Steps at the same time advance
        // by 0.
        time.advance(step.at - elapsed);
        elapsed = step.at;
        apply(step.event);
        // Runs the refresh queued by the event, so the state is read after it. Timers that fall
        // due at this time fire here too.
        time.advance(0);  // the refresh runs on the next turn
        EXPECT_EQ(pillState(), S(step.state)) << "at " << step.at << " s";
    }
}

using E = PillEvent;
// Times that the scenarios pin down: the pause wait is 2.5 s, and the roll-up lasts 0.25 s, or
// about 0.15 s with Reduce Motion. A resume at 2 s, inside the wait that a pause at 1 s started,
// keeps the pill out past 3.5 s. Turning the player off arms the same wait: off at 2 s, rolling up
// at 4.5 s, plain at 4.75 s.
INSTANTIATE_TEST_SUITE_P(
    Scenarios, PillTransitionTest,
    testing::Values(
        PillScenario{"MusicPausesAndThePillRollsUpAfterTheWait", false,
                     {{0, E::OnAir, "out"},
                      {0, E::Pause, "waiting"},
                      {2.499, E::None, "waiting"},
                      {2.5, E::None, "rolling up"},
                      {2.749, E::None, "rolling up"},
                      {2.75, E::None, "plain"}}},
        PillScenario{"MusicResumesWithinTheWaitAndThePillStays", false,
                     {{0, E::OnAir, "out"},
                      {1, E::Pause, "waiting"},
                      {2, E::Resume, "out"},
                      {3.6, E::None, "out"},
                      {10, E::None, "out"}}},
        PillScenario{"TheWaitIsArmedOnceNotAgainByLaterChanges", false,
                     {{0, E::OnAir, "out"},
                      {0, E::Pause, "waiting"},
                      {1, E::PlayerOff, "waiting"},
                      {2.499, E::None, "waiting"},
                      {2.5, E::None, "rolling up"},
                      {2.75, E::None, "plain"}}},
        PillScenario{"RadioOffRollsUpAtOnce", false,
                     {{0, E::OnAir, "out"},
                      {1, E::RadioOff, "rolling up"},
                      {1.249, E::None, "rolling up"},
                      {1.25, E::None, "plain"}}},
        PillScenario{"RadioOffDuringTheWaitCancelsIt", false,
                     {{0, E::OnAir, "out"},
                      {0, E::Pause, "waiting"},
                      {1, E::RadioOff, "rolling up"},
                      {1.25, E::None, "plain"},
                      {2.5, E::None, "plain"},
                      {3, E::OnAir, "out"},
                      {5, E::None, "out"}}},
        PillScenario{"AComebackDuringTheRollUpMakesItsEndStale", false,
                     {{0, E::OnAir, "out"},
                      {1, E::RadioOff, "rolling up"},
                      {1.1, E::OnAir, "out"},
                      {1.25, E::None, "out"},
                      {5, E::None, "out"}}},
        PillScenario{"ReduceMotionEndsTheRollUpSooner", true,
                     {{0, E::OnAir, "out"},
                      {1, E::RadioOff, "rolling up"},
                      {1.149, E::None, "rolling up"},
                      {1.151, E::None, "plain"}}},
        PillScenario{"ThePlayerSwitchedOffWaitsThenStaysAway", false,
                     {{0, E::PlayerOff, "plain"},
                      {0, E::OnAir, "plain"},
                      {1, E::PlayerOn, "out"},
                      {2, E::PlayerOff, "waiting"},
                      {4.5, E::None, "rolling up"},
                      {4.75, E::None, "plain"},
                      {10, E::None, "plain"}}}),
    [](const testing::TestParamInfo<PillScenario>& info) { return std::string(info.param.name); });

// The cases run one after another on one fixture. Each ends with the radio off and one second
// passed, so the next case starts from a pill that has rolled up.
TEST_F(TrayPresenterTest, PillMotionRollsOutWithTheSpringAndUpWithTheEases)
{
    struct Case {
        bool reduceMotion;
        bool liquidGlass;
        double response;  // 0: no spring, the capsule shows whole at once
        bool fromLeft;
    };
    // Each case gives the spring response in seconds and the side the capsule grows from. Liquid
    // glass uses a 0.43 s spring and grows from the left. Reduce Motion uses no spring.
    const Case cases[] = {{false, false, 0.35, false}, {false, true, 0.43, true}, {true, false, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "reduce motion " << c.reduceMotion << ", liquid glass " << c.liquidGlass);
        environment.defaults().setValueIn(Defaults::globalDomain, ReduceMotion::key, c.reduceMotion);
        tray->setLiquidGlass(c.liquidGlass);
        iconPlace = QRect(100, 0, 22, 22);
        radio->tuner().setTunedID(playlistID(1));
        radio->tuner().setIsOn(true);
        radio->tuner().musicState().setMusicPlaying(true);
        time.advance(0);
        ASSERT_TRUE(tray->pillOut());
        const PillMotion& motion = tray->pillMotion();
        const double start = time.now();
        // The rolled width equals the icon place's width, 22.
        EXPECT_EQ(motion.rolled(), 22);
        EXPECT_EQ(motion.fromLeft(), c.fromLeft);
        if (c.response > 0) {
            EXPECT_EQ(motion.reveal(start), 0);
            // With t equal to the response, ωt = 2π, and the expected 0.98640 is 1 − (1 +
            // 2π)·e^(−2π).
            EXPECT_NEAR(motion.reveal(start + c.response), 0.98640, 1e-5) << "ωt = 2π";
            // The song fades in only after a 0.1 s delay. It is above 0 at 0.2 s and fully shown
            // by 0.4 s.
            EXPECT_EQ(motion.songOpacity(start + 0.1), 0) << "the song waits 0.1 s";
            EXPECT_GT(motion.songOpacity(start + 0.2), 0);
            EXPECT_EQ(motion.songOpacity(start + 0.4), 1);
        } else {
            // Without a spring the capsule is whole at once, and the song fades in with no delay,
            // done by 0.2 s.
            EXPECT_EQ(motion.reveal(start), 1);
            EXPECT_GT(motion.songOpacity(start + 0.1), 0) << "no delay";
            EXPECT_EQ(motion.songOpacity(start + 0.2), 1);
        }
        EXPECT_TRUE(motion.settledAt(start + 2));

        // Rolling up never starts from the left, whatever the rolling out did.
        radio->tuner().setIsOn(false);
        time.advance(0);
        const double up = time.now();
        EXPECT_FALSE(motion.fromLeft());
        EXPECT_EQ(motion.songOpacity(up + 0.15), 0);
        // At 0.15 s into the roll-up the song is gone, and by 0.25 s the capsule has closed. With
        // Reduce Motion the width stays full and only the content fades.
        EXPECT_EQ(motion.reveal(up + 0.25), c.response > 0 ? 0 : 1) << "Reduce Motion keeps the width";
        // One second is past every roll-up, so the pill is no longer out.
        time.advance(1);
        EXPECT_FALSE(tray->pillOut());
    }
}

TEST_F(TrayPresenterTest, WithoutTheIconsPlaceTheTooltipCarriesThePill)
{
    radio->tuner().musicState().setLiveTitle(S("Blue"));
    // An empty artist, so the pill text is just the title, with no dash.
    radio->tuner().musicState().setLiveArtist(S(""));
    struct Case {
        const char* name;
        QRect place;
        const char* status;
        const char* toolTip;
    };
    // With no place, or a place on no screen, the pill states still run but the pill has nowhere
    // to show. The tooltip's second line then carries the pill's text: the title, or the tuning
    // message when a status is set.
    const Case cases[] = {
        {"no place: the pill's text", QRect(), "", "Jazz FM\nBlue"},
        {"no place, tuning", QRect(), "Tuning…", "Jazz FM\nTuning to Jazz FM…"},
        {"off every screen", QRect(-5000, 0, 24, 24), "", "Jazz FM\nBlue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        iconPlace = c.place;
        radio->tuner().setStatus(S(c.status));
        radio->tuner().setTunedID(playlistID(1));
        radio->tuner().setIsOn(true);
        radio->tuner().musicState().setMusicPlaying(true);
        time.advance(0);
        EXPECT_TRUE(tray->pillOut()) << "the states run";
        EXPECT_FALSE(tray->pillPlace());
        EXPECT_EQ(tray->toolTipText(), S(c.toolTip));
    }
    radio->tuner().musicState().setMusicPlaying(false);
    time.advance(0);
    // Pausing the music leaves the pill unwanted, and the tooltip goes back to its usual title –
    // artist line.
    EXPECT_EQ(tray->toolTipText(), S("Jazz FM\nBlue – ")) << "not wanted: the song line";
}

} // namespace tray_presenter_test
