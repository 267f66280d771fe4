// Full screen's layers without a window: the scale, the tiles' view, the title row
// and song block, the covers' swap on virtual time, and the bottom bar.

#include "presenters/fullscreen/FullScreenBarPresenter.h"
#include "presenters/fullscreen/FullScreenCoverSwap.h"
#include "presenters/fullscreen/FullScreenDialPresenter.h"
#include "presenters/fullscreen/FullScreenScene.h"
#include "presenters/fullscreen/FullScreenSettings.h"
#include "presenters/fullscreen/FullScreenSongPresenter.h"
#include "presenters/fullscreen/FullScreenState.h"
#include "radio/Dial.h"
#include "radio/DialMotion.h"
#include "radio/Lineup.h"
#include "radio/StationArt.h"
#include "radio/StationList.h"
#include "radio/Tuner.h"

#include "FakeIdleDesktop.h"
#include "music/MusicVolume.h"
#include "music/simulated/MusicScript.h"
#include "radio/Radio.h"
#include "support/RadioFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <tuple>

namespace full_screen_layers_test {

// Drives the full-screen dial, song and bar presenters over a radio from DialFixture, with no
// window, on the fixture's virtual clock. The fixture gives all presenters one FullScreenState and
// one FullScreenCoverSwap built on FullScreenSettings, so a cover click made through one presenter
// changes what the others report. Most checks advance virtual time first, because that runs the
// presenters' deferred work and timers. FullScreenScene::scale and hasLiveWidgets are also checked
// on their own.
TEST(FullScreenScale, TheLimitingSideDecidesUnclamped)
{
    // The scale is the smaller of width / 1440 and height / 900, with no cap. For example, 2560 by
    // 1600 gives 16/9 on both sides, 2880 by 900 stays at 1 because of its height, and a zero side
    // gives 0.
    const struct {
        double width, height, k;
    } cases[] = {
        {1440, 900, 1},     {2880, 900, 1},  {1440, 1800, 1}, {2560, 1600, 16.0 / 9},
        {720, 900, 0.5},    {0, 900, 0},     {0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        EXPECT_DOUBLE_EQ(FullScreenScene::scale(c.width, c.height), c.k);
    }
}

TEST(FullScreenLiveWidgets, EditingOrAnyWidgetInABottomCorner)
{
    using C = FullScreenCorner;
    using W = FullScreenWidget;
    // Widgets in the top corners don't count; only editing or a widget in a bottom corner makes
    // the screen live.
    const struct {
        const char* name;
        bool editing;
        CornerWidgets widgets;
        bool live;
    } cases[] = {
        {"nothing", false, {}, false},
        {"editing an empty screen", true, {}, true},
        {"a clock bottom left", false, {{C::BottomLeading, W::Clock}}, true},
        {"up next bottom right", false, {{C::BottomTrailing, W::UpNext}}, true},
        {"stats at the top", false, {{C::TopLeading, W::Stats}, {C::TopTrailing, W::Alarm}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hasLiveWidgets(c.widgets, c.editing), c.live);
    }
}

// The layers' presenters over a started radio, the window's state and settings.
class FullScreenLayers : public DialFixture {
protected:
    // Members are built in declaration order, and the later ones need the earlier: settings reads
    // the environment's defaults and the idle desktop, the swap takes state and settings, and the
    // volume wraps the fixture's bridge.
    FullScreenState state;
    FakeIdleDesktop desktop;
    FullScreenSettings settings{environment.defaults(), desktop};
    FullScreenCoverSwap swap{state, settings};
    MusicVolume volume{bridge};

    // Runs the dial until the tune it started is over.
    void tuneAndSettle(int index)
    {
        // Polls in whole virtual seconds and gives up after ten, so a tune that never settles
        // fails the assertion instead of looping forever.
        tuneNow(index);
        for (int second = 0; second < 10 && radio->tuner().isTuning(); ++second)
            time.advance(1);
        ASSERT_FALSE(radio->tuner().isTuning());
    }
    // Runs frames until the needle, moving to index, makes that station tune.
    void runUntilTuning(int index)
    {
        // Steps at 120 frames a second for at most ten virtual seconds, stopping at the first
        // frame where the tuner reports tuning.
        radio->tuneToIndex(index);
        for (int frame = 0; frame < 1200 && !radio->tuner().isTuning(); ++frame)
            time.advance(1.0 / 120);
        ASSERT_TRUE(radio->tuner().isTuning());
    }
};

TEST_F(FullScreenLayers, OnlyTilesNearerThanThreeExistKeyedByStation)
{
    // With focus 1 on five entries, index 4 wraps round to stand two before the needle, so all
    // five entries stay under the bound of 3. On 200 entries, only the focus and two stations
    // either side remain.
    const struct {
        int count;  // stations of the library; the dial adds "Radio Off"
        int focus;
        int tiles;
    } cases[] = {
        {0, 0, 1},  // an empty dial: the placeholder alone
        {1, 1, 2},  // one station: "Radio Off" stands one away and is drawn
        {4, 1, 5},  // five entries: all within two of the needle
        {199, 100, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        // Dropping the radio gives each case a fresh dial, so no lineup carries over between
        // sizes.
        radio.reset();
        Radio& r = startDial(c.count);
        ASSERT_EQ(r.lineup().stations().size(), c.count + 1);
        r.lineup().setFocused(c.focus);
        r.dialMotion().setPos(c.focus);
        FullScreenDialPresenter dial(r.lineup(), r.tuner(), r.dialMotion(), r.stationArt(), state, swap);
        dial.setWidth(1440);
        dial.setK(1);
        EXPECT_EQ(dial.tileLayouts().size(), c.tiles);
        EXPECT_EQ(dial.tiles()->rowCount(), c.tiles);
        for (const FullScreenDialLayout::Tile& tile : dial.tileLayouts()) {
            EXPECT_LT(tile.h, 3);
            // Tiles are keyed by station, so each tile's id must match the lineup entry at its
            // index.
            EXPECT_EQ(tile.id, r.lineup().stations()[tile.index].id);
        }
        dial.setK(0);
        EXPECT_EQ(dial.tiles()->rowCount(), 0) << "a window of size 0 draws nothing";
    }
}

TEST_F(FullScreenLayers, ClosedTheTilesCatchUpOnceASecondAndAtOnceWhenShown)
{
    Radio& r = startDial(6);
    r.dialMotion().setPos(1);
    FullScreenDialPresenter dial(r.lineup(), r.tuner(), r.dialMotion(), r.stationArt(), state, swap);
    dial.setWidth(1440);
    dial.setK(1);
    const auto middle = [&] {
        for (const FullScreenDialLayout::Tile& tile : dial.tileLayouts())
            if (tile.isMiddle)
                return tile.index;
        return -1;
    };
    ASSERT_EQ(middle(), 1);
    // Hiding the dial before connecting means the counter only sees changes made while it is
    // closed.
    dial.setShown(false);
    int touched = 0;
    const auto touch = [&] { ++touched; };
    QObject::connect(dial.tiles(), &QAbstractItemModel::dataChanged, touch);
    QObject::connect(dial.tiles(), &QAbstractItemModel::rowsInserted, touch);
    QObject::connect(dial.tiles(), &QAbstractItemModel::rowsRemoved, touch);
    QObject::connect(dial.tiles(), &QAbstractItemModel::modelReset, touch);

    // Closed: a burst of changes leaves the model alone, then brings it up to date once.
    for (const double pos : {2.0, 2.5, 3.0})
        r.dialMotion().setPos(pos);
    r.lineup().changeSoon(r.lineup().stations()[4].id, [](Station& s) { s.name = QStringLiteral("Renamed"); });
    // Advancing by zero runs pending zero-delay work. The closed presenter still holds its update
    // back, so the model is untouched and index 1 stays in the middle.
    time.advance(0);
    EXPECT_EQ(touched, 0);
    EXPECT_EQ(middle(), 1);
    // The catch-up after closedCatchUpSeconds applies the latest state: the needle's last
    // position, 3, now holds the middle.
    time.advance(FullScreenDialPresenter::closedCatchUpSeconds);
    EXPECT_EQ(middle(), 3);
    EXPECT_GT(touched, 0);

    // Shown again: what changed while closed is there at once, and every move follows.
    r.dialMotion().setPos(4);
    // Showing refreshes at once, so the move to 4 made while closed is visible straight away, and
    // the next move, to 5, updates without any wait.
    dial.setShown(true);
    EXPECT_EQ(middle(), 4);
    r.dialMotion().setPos(5);
    EXPECT_EQ(middle(), 5);
    touched = 0;
    // Once shown, the closed catch-up timer must not fire again, and the model's row count must
    // still match the layouts.
    time.advance(FullScreenDialPresenter::closedCatchUpSeconds);
    EXPECT_EQ(touched, 0) << "no late catch-up once shown";
    EXPECT_EQ(dial.tiles()->rowCount(), dial.tileLayouts().size());
}

TEST_F(FullScreenLayers, ASideTileTurnsTheDialTheMiddleOneSwapsOnlyWithArt)
{
    Radio& r = startDial(4);
    tuneAndSettle(2);
    FullScreenDialPresenter dial(r.lineup(), r.tuner(), r.dialMotion(), r.stationArt(), state, swap);
    dial.setWidth(1440);
    dial.setK(1);

    // An empty image counts as no song art, so clicking the middle tile (index 2, tuned above)
    // leaves the covers as they were.
    r.stationArt().setNowArtwork(QImage());
    r.tuner().musicState().setLiveTitle(QStringLiteral("Live"));
    dial.clickTile(2);
    EXPECT_FALSE(state.coversSwapped()) << "no song art: the middle tile does nothing";

    r.stationArt().setNowArtwork(QImage(4, 4, QImage::Format_RGB32));
    dial.clickTile(2);
    EXPECT_TRUE(state.coversSwapped());
    EXPECT_EQ(state.coverClicks(), 1);
    EXPECT_EQ(swap.milliseconds(), 500) << "the click's duration goes with the change";
    // Right after the swap, the middle row's art overlay is fully shown and every other row's is
    // 0, as artOverlayOpacity gives at h = 0 when swapped.
    QAbstractListModel& tiles = *dial.tiles();
    for (int row = 0; row < tiles.rowCount(); ++row) {
        const QModelIndex at = tiles.index(row);
        const bool middle = tiles.data(at, FullScreenTileModel::IndexRole).toInt() == 2;
        EXPECT_DOUBLE_EQ(tiles.data(at, FullScreenTileModel::ArtOpacityRole).toDouble(), middle ? 1 : 0);
    }
    // The click's 500 ms covers only the change it made; once the event loop runs, the swap's
    // duration is back to 0.
    time.advance(0);
    EXPECT_EQ(swap.milliseconds(), 0) << "a later change jumps";

    // A side tile focuses its station once the motion rests. An index with no tile is ignored.
    dial.clickTile(3);
    rest();
    EXPECT_EQ(r.lineup().focused(), 3);
    dial.clickTile(42);  // no tile: nothing
    EXPECT_EQ(r.lineup().focused(), 3);
}

TEST_F(FullScreenLayers, TheMiddleTileIgnoresClicksWhileTuning)
{
    Radio& r = startDial(4);
    r.stationArt().setNowArtwork(QImage(4, 4, QImage::Format_RGB32));
    // Song art is set before tuning starts, so only the tuning state can be what refuses the
    // click.
    runUntilTuning(2);
    FullScreenDialPresenter dial(r.lineup(), r.tuner(), r.dialMotion(), r.stationArt(), state, swap);
    dial.setWidth(1440);
    dial.setK(1);
    dial.clickTile(r.lineup().focused());
    EXPECT_EQ(state.coverClicks(), 0);
    EXPECT_TRUE(dial.songArt().isNull());
}

TEST_F(FullScreenLayers, TheSongBlockChoosesByTheFirstRuleThatHolds)
{
    Radio& r = startDial(3);
    FullScreenSongPresenter song(r.lineup(), r.tuner(), r.stationArt(), state, swap);

    // Each step sets up one state and reads the chosen block. The placeholder gives Off,
    // previewing gives the schedule's song, a live title gives Live, an empty title gives the
    // tuner's status, and a running tune gives the tuning text.
    r.lineup().setFocused(0);
    EXPECT_EQ(song.block(), FullScreenSongPresenter::Block::Off);
    EXPECT_EQ(song.blockText(), QStringLiteral("Radio Off"));

    r.lineup().setFocused(1);
    ASSERT_TRUE(r.tuner().isPreviewing());
    EXPECT_EQ(song.block(), FullScreenSongPresenter::Block::Schedule);
    // The schedule block shows what the focused station plans for the current virtual time.
    const std::optional<Station::Song> planned = r.lineup().focusedStation().nowPlaying(Clock::shared().now());
    ASSERT_TRUE(planned);
    EXPECT_EQ(song.firstLine(), planned->title);
    EXPECT_EQ(song.artistLine(), planned->artist);
    EXPECT_DOUBLE_EQ(song.linesOpacity(), 1);

    tuneAndSettle(2);
    r.tuner().musicState().setLiveTitle(QStringLiteral("On Air"));
    r.tuner().musicState().setLiveArtist(QStringLiteral("Band"));
    // Pausing the music halves the lines' opacity but keeps the Live block.
    r.tuner().musicState().setMusicPlaying(false);
    EXPECT_EQ(song.block(), FullScreenSongPresenter::Block::Live);
    EXPECT_EQ(song.firstLine(), QStringLiteral("On Air"));
    EXPECT_DOUBLE_EQ(song.linesOpacity(), 0.5) << "Music paused";
    r.tuner().musicState().setMusicPlaying(true);
    EXPECT_DOUBLE_EQ(song.linesOpacity(), 1);

    r.tuner().musicState().setLiveTitle(QString());
    EXPECT_EQ(song.block(), FullScreenSongPresenter::Block::Status);
    EXPECT_EQ(song.blockText(), r.tuner().statusLabel());
    r.turnOff();
    settle();
    r.lineup().setFocused(2);
    // The prompt is checked only if the turned-off radio isn't previewing the newly focused
    // station.
    if (!r.tuner().isPreviewing()) {
        EXPECT_EQ(song.blockText(), QStringLiteral("Press Space to play"));
    }

    runUntilTuning(1);
    EXPECT_EQ(song.block(), FullScreenSongPresenter::Block::Tuning);
    EXPECT_EQ(song.blockText(), QStringLiteral("Tuning in…"));
}

TEST_F(FullScreenLayers, SwappedCoversNameTheStationBelowAndTheSongAbove)
{
    Radio& r = startDial(3);
    tuneAndSettle(1);
    FullScreenSongPresenter song(r.lineup(), r.tuner(), r.stationArt(), state, swap);
    song.setK(1);
    r.tuner().musicState().setLiveTitle(QStringLiteral("Short"));
    r.tuner().musicState().setLiveArtist(QStringLiteral("Band"));
    const QString name = r.lineup().focusedStation().name;

    // When swapped with art, the song moves up into the title as "title – artist", and the station
    // name drops to the first line with no artist line. Without art, the swap is ignored and the
    // unswapped texts stand.
    const struct {
        const char* name;
        bool art;
        bool swapped;
        QString title;
        QString first;
        QString artist;
        QString help;
    } cases[] = {
        {"unswapped", true, false, name, "Short", "Band", "Show the station's cover here"},
        {"swapped", true, true, "Short \u2013 Band", name, "", "Show the album's cover here"},
        {"swapped without art", false, true, name, "Short", "Band", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        r.stationArt().setNowArtwork(c.art ? QImage(4, 4, QImage::Format_RGB32) : QImage());
        state.setCoversSwapped(c.swapped);
        EXPECT_EQ(song.title(), c.title);
        EXPECT_EQ(song.firstLine(), c.first);
        EXPECT_EQ(song.artistLine(), c.artist);
        EXPECT_EQ(song.coverHelp(), c.help);
        EXPECT_FALSE(song.titleScrolls());
    }

    // Only the song line scrolls: an equally long station name is cut off instead.
    const QString longText = QString(60, u'W');
    r.stationArt().setNowArtwork(QImage(4, 4, QImage::Format_RGB32));
    r.tuner().musicState().setLiveTitle(longText);
    state.setCoversSwapped(true);
    // Sixty W's make the swapped song title long enough to scroll. At k = 0 nothing scrolls, and
    // unswapped the title goes back to the station name.
    EXPECT_TRUE(song.titleScrolls());
    song.setK(0);
    EXPECT_FALSE(song.titleScrolls());
    song.setK(1);
    state.setCoversSwapped(false);
    EXPECT_FALSE(song.titleScrolls());

    const int before = state.coverClicks();
    // With art, each click on the small cover counts one cover click.
    song.clickSmallCover();
    EXPECT_EQ(state.coverClicks(), before + 1);
    r.stationArt().setNowArtwork(QImage());
    song.clickSmallCover();
    EXPECT_EQ(state.coverClicks(), before + 1) << "without art the small cover does nothing";
}

// The title and the first line change with the covers: the swap's own duration
// cross-fades them, eased in and out on the virtual clock; any other change jumps.
TEST_F(FullScreenLayers, TheSwapCrossFadesTheTitleAndFirstLineAndOtherChangesJump)
{
    Radio& r = startDial(3);
    tuneAndSettle(1);
    r.tuner().musicState().setLiveTitle(QStringLiteral("Short"));
    r.tuner().musicState().setLiveArtist(QStringLiteral("Band"));
    r.stationArt().setNowArtwork(QImage(4, 4, QImage::Format_RGB32));
    FullScreenSongPresenter song(r.lineup(), r.tuner(), r.stationArt(), state, swap);
    const QString name = r.lineup().focusedStation().name;
    // The presenter owns the fades, and the test keeps references so the same two objects are
    // checked across both swaps.
    TextCrossFade& title = *song.titleFade();
    TextCrossFade& first = *song.firstLineFade();
    EXPECT_EQ(title.text(), name);
    EXPECT_EQ(title.progress(), 1.0) << "the first text stands at once";

    const struct {
        const char* name;
        double seconds;  // the swap's duration
        std::function<void()> swapCovers;
    } swaps[] = {
        {"a click", FullScreenCoverSwap::clickSeconds, [&] { swap.click(); }},
        {"by itself", FullScreenCoverSwap::automaticSeconds, [&] {
             settings.setCoverSwapSeconds(5);
             swap.setRunning(true);
             time.advance(5);
             swap.setRunning(false);
         }},
    };
    for (const auto& c : swaps) {
        SCOPED_TRACE(c.name);
        // The click swaps the covers and the timed swap swaps them back, so after the loop they
        // are unswapped again.
        const QString titleBefore = song.title();
        const QString firstBefore = song.firstLine();
        // Right after a change, both fades hold the new text, keep the old text as previous and
        // start at progress 0.
        c.swapCovers();
        ASSERT_NE(song.title(), titleBefore);
        for (auto [fade, text, before] : {std::tuple{&title, song.title(), titleBefore},
                                          std::tuple{&first, song.firstLine(), firstBefore}}) {
            EXPECT_EQ(fade->text(), text);
            EXPECT_EQ(fade->previous(), before);
            EXPECT_EQ(fade->progress(), 0.0);
        }
        // The easing is symmetric, so half the duration gives about half the progress, and both
        // fades run on the same clock.
        time.advance(c.seconds / 2);
        EXPECT_NEAR(title.progress(), 0.5, 0.05) << "halfway in time, halfway in";
        EXPECT_EQ(first.progress(), title.progress());
        time.advance(c.seconds / 2 + 1e-9);  // past rounding
        EXPECT_EQ(title.progress(), 1.0) << "done on the dot, not a frame late";
    }

    // A new song while the covers stay: the line changes at once.
    ASSERT_FALSE(state.coversSwapped());
    // Setting the state directly carries no swap duration, so the title jumps to the song with
    // progress 1.
    state.setCoversSwapped(true);
    EXPECT_EQ(title.text(), QStringLiteral("Short \u2013 Band"));
    EXPECT_EQ(title.progress(), 1.0);
    // A new song while the covers stay swapped also jumps, and keeps no previous text.
    r.tuner().musicState().setLiveTitle(QStringLiteral("Next"));
    EXPECT_EQ(title.text(), QStringLiteral("Next \u2013 Band"));
    EXPECT_EQ(title.previous(), QString());
    EXPECT_EQ(title.progress(), 1.0);
}

TEST_F(FullScreenLayers, ThePreviewArtFollowsTheScheduleToTheNextSong)
{
    Radio& r = startDial(2);
    r.dialMotion().moveDial(1);
    rest();
    time.advance(0.1);
    ASSERT_TRUE(r.tuner().isPreviewing());
    FullScreenSongPresenter song(r.lineup(), r.tuner(), r.stationArt(), state, swap);
    const Station station = r.lineup().focusedStation();
    // A preview key joins the station id and the song's schedule number with "#".
    const auto keyOf = [&](int number) -> QString { return station.id + u'#' + QString::number(number); };
    const int first = station.nowPlaying(Clock::shared().now())->number;
    ASSERT_EQ(r.stationArt().previewKey(), keyOf(first));
    song.tick();
    int next = first;
    // The loop runs for up to 600 seconds. While the same song plays, neither ticks nor passing
    // time change the preview key. The loop leaves at the first second where the schedule has
    // moved on, without ticking.
    for (int second = 0; second < 600 && next == first; ++second) {
        time.advance(1);
        next = station.nowPlaying(Clock::shared().now())->number;
        ASSERT_EQ(r.stationArt().previewKey(), keyOf(first)) << "nothing else moves the preview";
        if (next == first)
            song.tick();
    }
    ASSERT_NE(next, first);
    // Only a tick after the schedule changed moves the preview on to the next song. After that,
    // the first line follows the schedule's title.
    song.tick();
    time.advance(0.1);
    EXPECT_EQ(r.stationArt().previewKey(), keyOf(next));
    EXPECT_EQ(song.firstLine(), station.nowPlaying(Clock::shared().now())->title);
}

TEST_F(FullScreenLayers, TheSwapLoopRestartsOnEveryClickAndIntervalChange)
{
    QList<int> durations;  // what each change of the swapped covers carried
    // Records the swap's duration at the moment each change of the covers is signalled.
    QObject::connect(&state, &FullScreenState::coversSwappedChanged, &swap,
                     [&] { durations.append(swap.milliseconds()); });
    settings.setCoverSwapSeconds(10);
    swap.setRunning(true);
    // After one full interval, the running loop swaps by itself, and that change carries 1400 ms.
    time.advance(10);
    EXPECT_TRUE(state.coversSwapped());
    EXPECT_EQ(durations, QList<int>{1400});
    EXPECT_EQ(swap.milliseconds(), 0) << "a later change jumps";

    time.advance(7);
    // A click 7 s into the next interval swaps back with the click's 500 ms and restarts the
    // interval. The next automatic swap therefore comes 10 s after the click, not 3 s.
    swap.click();
    EXPECT_FALSE(state.coversSwapped());
    EXPECT_EQ(durations.last(), 500);
    EXPECT_EQ(swap.identity(), QStringLiteral("10/1"));
    time.advance(3.5);
    EXPECT_FALSE(state.coversSwapped()) << "not 3 s after the click";
    time.advance(6.5);
    EXPECT_TRUE(state.coversSwapped()) << "a full interval after the click";

    // An interval of 0 turns the automatic swap off and leaves nothing pending, but a click still
    // swaps.
    settings.setCoverSwapSeconds(0);
    time.advance(60);
    EXPECT_TRUE(state.coversSwapped()) << "0 never swaps by itself";
    EXPECT_FALSE(swap.pending());
    swap.click();
    EXPECT_FALSE(state.coversSwapped()) << "a click still swaps";

    settings.setCoverSwapSeconds(5);
    // After the swap stops running, a new interval starts no loop.
    swap.setRunning(false);
    time.advance(60);
    EXPECT_FALSE(state.coversSwapped()) << "nothing runs once the view went";
}

TEST_F(FullScreenLayers, TheBarsSwitcherAndCompactWidgetsButtonFollowTheDialName)
{
    Radio& r = startDial(2);
    FullScreenBarPresenter bar(r.lineup(), r.tuner(), r.dialMotion(), r.stationList(), state, volume);
    // Appends " Jazz" until the measured name is wider than 260, then again past 360, so the cases
    // sit clear of both width limits.
    const QString shortName = QStringLiteral("Jazz");
    QString wide = shortName;
    while (FullScreenDialSwitcher::nameWidth(wide) <= 260)
        wide += QStringLiteral(" Jazz");
    QString wider = wide;
    while (FullScreenDialSwitcher::nameWidth(wider) <= 360)
        wider += QStringLiteral(" Jazz");
    // The switcher shows only with two dials. With two, a wide name makes the widgets compact and
    // a wider one is also clipped. With one dial, the name's width changes nothing.
    const struct {
        const char* name;
        int dials;
        QString current;
        bool switcher;
        bool compact;
        bool clipped;
    } cases[] = {
        {"one dial", 1, shortName, false, false, false},
        {"one dial, a wide name", 1, wide, false, false, false},
        {"two dials", 2, shortName, true, false, false},
        {"two dials, over 240", 2, wide, true, true, false},
        {"two dials, over 340", 2, wider, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case replaces the whole dial list and makes "a" current, so the switcher reads only
        // that case's dials.
        QList<Dial> dials{{QStringLiteral("a"), c.current, {}, std::nullopt}};
        if (c.dials == 2)
            dials.append({QStringLiteral("b"), QStringLiteral("Other"), {}, std::nullopt});
        r.stationList().setDials(dials);
        r.stationList().setDialID(QStringLiteral("a"));
        EXPECT_EQ(bar.switcher()->shown(), c.switcher);
        EXPECT_EQ(bar.switcher()->compactWidgets(), c.compact);
        EXPECT_EQ(bar.switcher()->nameClipped(), c.clipped);
        EXPECT_EQ(bar.switcher()->name(), c.current);
    }
    // An unknown dial id falls back to the name "Dial", and no row is marked current.
    r.stationList().setDialID(QStringLiteral("none"));
    EXPECT_EQ(bar.switcher()->name(), QStringLiteral("Dial"));
    for (const QVariant& row : bar.switcher()->dials())
        EXPECT_FALSE(row.toMap()[QStringLiteral("current")].toBool()) << "no row carries the checkmark";
}

TEST_F(FullScreenLayers, TheBarsHelpTagsKeysAndDialList)
{
    Radio& r = startDial(3);
    FullScreenBarPresenter bar(r.lineup(), r.tuner(), r.dialMotion(), r.stationList(), state, volume);
    EXPECT_EQ(bar.playSymbol(), QStringLiteral("play.fill"));
    EXPECT_EQ(bar.playHelp(), QStringLiteral("Play (Space)"));
    bar.playStop();
    settle();
    EXPECT_TRUE(r.tuner().isOn());
    EXPECT_EQ(bar.playSymbol(), QStringLiteral("stop.fill"));
    EXPECT_EQ(bar.playHelp(), QStringLiteral("Stop (Space)"));

    EXPECT_EQ(bar.shuffleHelp(), QStringLiteral("Shuffle: stations play their songs mixed up"));
    // Two seconds pass before the toggle, so the controls still being up just short of hideAfter
    // after it means the toggle restarted the hide timer.
    time.advance(2);
    bar.toggleShuffle();
    EXPECT_TRUE(r.lineup().shuffle());
    EXPECT_EQ(bar.shuffleHelp(), QStringLiteral("Shuffle is on: stations play their songs mixed up"));
    time.advance(FullScreenState::hideAfter - 0.1);
    EXPECT_TRUE(state.controlsShown()) << "the shuffle button re-arms the hiding";

    // While the dial list is open, it holds the controls past the hide delay; choosing a dial
    // closes it.
    bar.switcher()->toggle();
    EXPECT_TRUE(state.dialsOpen());
    time.advance(FullScreenState::hideAfter + 1);
    EXPECT_TRUE(state.controlsShown()) << "the list keeps the controls up longer";
    r.stationList().setDials({{QStringLiteral("a"), QStringLiteral("A"), {}, std::nullopt},
                              {QStringLiteral("b"), QStringLiteral("B"), {}, std::nullopt}});
    r.stationList().setDialID(QStringLiteral("a"));
    bar.switcher()->choose(QStringLiteral("a"));
    EXPECT_FALSE(state.dialsOpen());
    EXPECT_EQ(r.stationList().dialID(), QStringLiteral("a"));

    // Next then previous returns to the starting focus, and each step waits for the motion to
    // rest.
    const int focused = r.lineup().focused();
    bar.nextStation();
    rest();
    EXPECT_NE(r.lineup().focused(), focused);
    bar.previousStation();
    rest();
    EXPECT_EQ(r.lineup().focused(), focused);

    // Editing makes the bar inactive with a 200 ms fade. Leaving edit mode restores it with 600
    // ms, until the controls hide after hideAfter.
    bar.editWidgets();
    EXPECT_TRUE(state.editing());
    EXPECT_FALSE(bar.active()) << "while editing the controls take no clicks";
    EXPECT_EQ(bar.fadeMilliseconds(), 200);
    state.setEditing(false);
    EXPECT_TRUE(bar.active());
    EXPECT_EQ(bar.fadeMilliseconds(), 600);
    time.advance(FullScreenState::hideAfter);
    EXPECT_FALSE(bar.active());

    // The controls coming back read Music's volume anew, so the bar shows it as it is.
    settle();
    // Counts Music's volume reads. The first showControls from hidden adds one read, and a second
    // call while already shown adds none.
    const int reads = countOf<MusicScript::GetVolume>();
    state.showControls();
    settle();
    EXPECT_EQ(countOf<MusicScript::GetVolume>(), reads + 1);
    state.showControls();
    settle();
    EXPECT_EQ(countOf<MusicScript::GetVolume>(), reads + 1) << "only when they turn shown";
}

TEST_F(FullScreenLayers, TheVolumeBarsSpeakerDragAndZeroWidth)
{
    Radio& r = startDial(1);
    FullScreenBarPresenter bar(r.lineup(), r.tuner(), r.dialMotion(), r.stationList(), state, volume);
    const struct {
        double level;
        const char* symbol;
        const char* help;
    } cases[] = {
        {0, "speaker.slash.fill", "Unmute"},   {0.33, "speaker.wave.1.fill", "Mute"},
        {0.34, "speaker.wave.2.fill", "Mute"}, {0.67, "speaker.wave.3.fill", "Mute"},
        {1, "speaker.wave.3.fill", "Mute"},
    };
    // The speaker symbol steps at thirds: up to 0.33 shows one wave, from 0.34 two waves, and from
    // 0.67 three. Zero shows the slashed speaker and offers Unmute.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        volume.setLevel(c.level);
        EXPECT_EQ(bar.volume()->speakerSymbol(), QString::fromUtf8(c.symbol));
        EXPECT_EQ(bar.volume()->muteHelp(), QString::fromUtf8(c.help));
    }

    // Drag positions map onto a track 150 wide per unit of k. At k = 2, 75 gives 75 / 300 = 0.25,
    // and positions past either end clamp to 0 or 1.
    bar.setK(2);
    bar.volume()->drag(75);
    EXPECT_DOUBLE_EQ(volume.level(), 0.25);
    bar.volume()->drag(-40);
    EXPECT_DOUBLE_EQ(volume.level(), 0);
    bar.volume()->drag(1000);
    EXPECT_DOUBLE_EQ(volume.level(), 1);
    // With k = 0, the track has no width; the drag is dropped, so the level keeps its value and
    // never becomes NaN.
    bar.setK(0);
    bar.volume()->drag(10);
    EXPECT_DOUBLE_EQ(volume.level(), 1) << "a window of size 0 takes no drag";
    EXPECT_FALSE(std::isnan(bar.volume()->level()));
    settle();
}

} // namespace full_screen_layers_test
