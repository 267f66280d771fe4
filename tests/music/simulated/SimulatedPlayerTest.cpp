/*
 * Tests of SimulatedPlayer run on a VirtualTime clock, so a song's length passes in one advance()
 * with no real waiting. The fixture installs that clock first and then observes MusicPlayerInfo
 * notices, recording each one's name, state word and clock reading in `heard`. Most tests play
 * from a Place, advance the clock, and compare the notices heard or what now() reports. The last
 * test instead uses a real QtScheduler and a worker thread to check how the player's timer is torn
 * down.
 */
#include "music/simulated/SimulatedPlayer.h"

#include "music/MusicPlayerInfo.h"
#include "platform/time/QtScheduler.h"
#include "platform/time/VirtualTime.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

namespace simulated_player_test {

using Place = IndexedLibrary::Place;
using Repeat = SimulatedPlayer::SongRepeat;
using State = SimulatedPlayer::State;

// One notice as the tests see it: track name, state word, and the virtual monotonic second it
// arrived at. The defaulted == lets EXPECT_EQ compare whole vectors of these.
struct Heard {
    QString name;
    QString state;
    double at;
    bool operator==(const Heard&) const = default;
};

// Lets gtest print a failing Heard readably, e.g. "Playing 'One' @100", instead of as raw bytes.
void PrintTo(const Heard& heard, std::ostream* out)
{
    *out << heard.state.toStdString() << " '" << heard.name.toStdString() << "' @" << heard.at;
}

// Playlist 0 ("Mix"): One (100 s), Off (switched off), Empty (0 s), Four (80 s), Five (60 s).
MusicLibrary mixLibrary()
{
    MusicLibrary library;
    library.tracks = {
        {.id = "00000000000000A1", .name = "One", .artist = "Ada", .duration = 100, .file = "/music/one.mp3"},
        {.id = "00000000000000A2", .name = "Off", .duration = 50, .enabled = false},
        {.id = "00000000000000A3", .name = "Empty", .duration = 0},
        {.id = "00000000000000A4", .name = "Four", .duration = 80},
        {.id = "00000000000000A5", .name = "Five", .duration = 60},
    };
    // The playlist's order is what Place{0, n} indexes, so Off sits at 1 and Empty at 2.
    library.playlists = {{.id = "00000000000000B1",
                          .name = "Mix",
                          .trackIDs = {"00000000000000A1", "00000000000000A2", "00000000000000A3", "00000000000000A4",
                                       "00000000000000A5"}}};
    // Computer starts selected, Kitchen is available but unselected, and Garage is unavailable;
    // the output test relies on all three.
    library.airPlay = {{.name = "Computer", .selected = true}, {.name = "Kitchen"}, {.name = "Garage", .available = false}};
    return library;
}

class SimulatedPlayerTest : public ::testing::Test {
protected:
    // The clock is installed before observing, so each recorded `at` is a virtual reading.
    SimulatedPlayerTest()
    {
        time.install();
        MusicPlayerInfo::observe(&context, [this](const MusicPlayerInfo& info) {
            // Indexes by the state's enum value, so this table follows that enum's order; a notice
            // without a state records an empty word.
            static const char* const states[] = {"Playing", "Paused", "Stopped"};
            heard.push_back({info.name, info.state ? states[int(*info.state)] : "", time.monotonic()});
        });
    }

    std::vector<QString> namesHeard() const
    {
        std::vector<QString> names;
        for (const Heard& h : heard)
            names.push_back(h.name);
        return names;
    }

    // Members are built in declaration order: the clock first, then the library, which must exist
    // before the player built on it.
    VirtualTime time;
    const IndexedLibrary library{mixLibrary()};
    SimulatedPlayer player{library};
    // Owns the observation, so notices stop reaching `heard` once the fixture goes.
    QObject context;
    std::vector<Heard> heard;
};

TEST_F(SimulatedPlayerTest, GoesOnThroughItsContainerAsRepeatSays)
{
    // Traced for "all" from Four: Four at 0, Five at 80, One at 140 (Five is 60 s), then Off and
    // Empty are passed over and Four plays again at 240.
    const struct {
        const char* what;
        int from;  // 0-based position in the playlist
        Repeat repeat;
        std::vector<Heard> heard;  // over the first 390 s
    } cases[] = {
        {"off: passes over what cannot play, then stops", 0, Repeat::Off,
         {{"One", "Playing", 0}, {"Four", "Playing", 100}, {"Five", "Playing", 180}, {"", "Stopped", 240}}},
        {"one: the same song again", 3, Repeat::One,
         {{"Four", "Playing", 0}, {"Four", "Playing", 80}, {"Four", "Playing", 160}, {"Four", "Playing", 240},
          {"Four", "Playing", 320}}},
        {"one, on a song without length: stops", 2, Repeat::One, {{"Empty", "Playing", 0}, {"", "Stopped", 0}}},
        {"all: round to the start", 3, Repeat::All,
         {{"Four", "Playing", 0}, {"Five", "Playing", 80}, {"One", "Playing", 140}, {"Four", "Playing", 240},
          {"Five", "Playing", 320}, {"One", "Playing", 380}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        player.stop();
        // Delivers the stop's pending notice now, so clear() drops it rather than the case seeing
        // it.
        time.advance(0);
        heard.clear();
        const double start = time.monotonic();
        player.setSongRepeat(c.repeat);
        player.play(Place{0, c.from});
        time.advance(390);
        // Makes times relative to this case's start, since the clock keeps running across cases.
        for (Heard& h : heard)
            h.at -= start;
        EXPECT_EQ(heard, c.heard);
    }
}

TEST_F(SimulatedPlayerTest, ShufflePlaysEveryOtherPlayableSongOnceBeforeStopping)
{
    // Without repeat, shuffle expects One, then Four and Five in some order, then a stop: four
    // notices in all.
    player.play(Place{0, 0});
    player.setShuffleEnabled(true);
    time.advance(1000);
    std::vector<QString> names = namesHeard();
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names.front(), QStringLiteral("One"));
    EXPECT_EQ(names.back(), QString()) << "stopped";
    // Only the middle two are shuffled; sorting them puts "Five" before "Four".
    std::sort(names.begin() + 1, names.end() - 1);
    EXPECT_EQ(names, (std::vector<QString>{"One", "Five", "Four", ""}));
    EXPECT_EQ(player.now().state, State::Stopped);
}

TEST_F(SimulatedPlayerTest, ShuffleWithRepeatAllGoesRoundEveryPlayableSong)
{
    player.setSongRepeat(Repeat::All);
    player.play(Place{0, 3});
    player.setShuffleEnabled(true);
    time.advance(1000);
    const std::vector<QString> names = namesHeard();
    ASSERT_GE(names.size(), 7u);
    // Checks the windows starting at 0 and 3: each must hold the three playable songs once, in any
    // order.
    for (std::size_t round = 0; round + 3 <= 6; round += 3) {
        std::vector<QString> three(names.begin() + round, names.begin() + round + 3);
        std::sort(three.begin(), three.end());
        EXPECT_EQ(three, (std::vector<QString>{"Five", "Four", "One"})) << "round from " << round;
    }
    EXPECT_EQ(player.now().state, State::Playing);
}

TEST_F(SimulatedPlayerTest, ReadsAndMovesThePositionOnTheClock)
{
    EXPECT_EQ(player.now().state, State::Stopped);
    EXPECT_EQ(player.now().track, nullptr);

    player.play(Place{0, 3});  // Four, 80 s
    time.advance(30);
    SimulatedPlayer::Now now = player.now();
    EXPECT_EQ(now.state, State::Playing);
    EXPECT_EQ(now.track->name, QStringLiteral("Four"));
    // Place{0, 3} reads back as index 4.
    EXPECT_EQ(now.index, 4);
    EXPECT_EQ(now.container, 0);
    EXPECT_EQ(now.position, 30.0);

    player.pause();
    time.advance(500);
    EXPECT_EQ(player.now().position, 30.0);
    EXPECT_EQ(player.now().state, State::Paused);
    player.setPosition(70);
    EXPECT_EQ(player.now().position, 70.0) << "paused, it stays where it was put";
    // 70 is not below 60, so nothing moves; at the next call 70 is below 71, so the position goes
    // to 5.
    player.setPositionIfBelow(60, 5);
    EXPECT_EQ(player.now().position, 70.0);
    player.setPositionIfBelow(71, 5);
    EXPECT_EQ(player.now().position, 5.0);
    // A negative position is clamped to 0.
    player.setPosition(-3);
    EXPECT_EQ(player.now().position, 0.0);

    // Resumed at 530 from position 0, Four's 80 s end at 610, where Five starts.
    player.resume();
    time.advance(80);
    EXPECT_EQ(player.now().track->name, QStringLiteral("Five"));
    EXPECT_EQ(heard, (std::vector<Heard>{{"Four", "Playing", 0}, {"Four", "Paused", 30},
                                         {"Four", "Playing", 530}, {"Five", "Playing", 610}}));
}

TEST_F(SimulatedPlayerTest, ASlowStartReadsAsStartingUntilItPlays)
{
    // With a 2 s start delay, the player reads Starting at position 0 and sends no notice until it
    // plays.
    player.setStartDelay(2);
    player.play(Place{0, 0});
    EXPECT_EQ(player.now().state, State::Starting);
    EXPECT_EQ(player.now().position, 0.0);
    time.advance(2);
    EXPECT_EQ(player.now().state, State::Playing);
    EXPECT_EQ(heard, (std::vector<Heard>{{"One", "Playing", 2}}));

    // Paused while starting: it never plays, and says nothing.
    player.play(Place{0, 3});
    // Pausing while Starting cancels the start: no Playing notice ever follows.
    player.pause();
    time.advance(10);
    EXPECT_EQ(player.now().state, State::Paused);
    EXPECT_EQ(heard.size(), 1u);
}

// A sound that stops long before its track's length ends the track there, as its end
// would: the next of its container plays from then, or the player stops. A word of a
// file that no longer plays, or of one paused, changes nothing.
TEST_F(SimulatedPlayerTest, ASoundThatStopsEarlyEndsItsTrackThere)
{
    MusicLibrary two;
    two.tracks = {{.id = "00000000000000C1", .name = "A", .duration = 300, .file = "/music/a.flac"},
                  {.id = "00000000000000C2", .name = "B", .duration = 200, .file = "/music/b.flac"}};
    two.playlists = {{.id = "00000000000000D1", .name = "Two", .trackIDs = {"00000000000000C1", "00000000000000C2"}}};
    const IndexedLibrary twoLibrary{two};
    const struct {
        const char* what;
        int from;
        bool paused;
        QString stopped;
        std::vector<Heard> heard;  // after the word, 10 s in
    } cases[] = {
        {"the next plays", 0, false, "/music/a.flac", {{"B", "Playing", 10}}},
        {"the last: the player stops", 1, false, "/music/b.flac", {{"", "Stopped", 10}}},
        {"another file plays", 1, false, "/music/a.flac", {}},
        {"paused", 0, true, "/music/a.flac", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh player per case, so one case's state never carries into the next; the shared
        // clock keeps running.
        SimulatedPlayer twoPlayer{twoLibrary};
        const double start = time.monotonic();
        twoPlayer.play(Place{0, c.from});
        time.advance(10);
        if (c.paused)
            twoPlayer.pause();
        // Flushes the notices of play and pause before clear(), so only what soundStopped causes
        // is compared.
        time.advance(0);
        heard.clear();
        twoPlayer.soundStopped(c.stopped);
        time.advance(0);
        for (Heard& h : heard)
            h.at -= start;
        EXPECT_EQ(heard, c.heard);
        if (c.heard.size() == 1 && c.heard[0].name == QLatin1String("B")) {
            EXPECT_EQ(twoPlayer.now().position, 0) << "from its start";
            // B started from 0, so at 199.9 s it has not reached its 200 s end.
            time.advance(199.9);
            EXPECT_EQ(twoPlayer.now().state, State::Playing) << "to its own end";
        }
    }
}

// A listener that posts to the main thread, as the audio follower does, is served
// there before the notice of the same change: the sound does not wait for the views
// that the notice redraws.
TEST_F(SimulatedPlayerTest, TheSoundOfAChangeReachesTheMainThreadBeforeItsNotice)
{
    std::vector<QString> served;
    player.setSoundListener([&served](const SimulatedPlayer::Sound& sound) {
        // Posts to the shared scheduler, so the sound reaches the main thread as a queued task,
        // like a notice does.
        Scheduler::shared().post(nullptr, [&served, file = sound.file] { served.push_back("sound " + file); });
    });
    MusicPlayerInfo::observe(&context, [&served](const MusicPlayerInfo& info) { served.push_back("notice " + info.name); });
    // Flushes notices from setting up, so `served` holds only what play() causes.
    time.advance(0);
    served.clear();

    player.play(Place{0, 0});
    time.advance(0);
    EXPECT_EQ(served, (std::vector<QString>{"sound /music/one.mp3", "notice One"}));
}

TEST_F(SimulatedPlayerTest, OutputKeepsTheVolumeInRangeAndChoosesOnlyDevicesThatAreThere)
{
    // Volume starts at 50 and is clamped to 0..100 either way.
    EXPECT_EQ(player.volume(), 50);
    player.setVolume(130);
    EXPECT_EQ(player.volume(), 100);
    player.setVolume(-1);
    EXPECT_EQ(player.volume(), 0);

    using Reason = SimulatedPlayer::AirPlayRefusal::Reason;
    const auto selected = [this] {
        QStringList names;
        for (const MusicAirPlayDevice& device : player.airPlayDevices()) {
            if (device.selected)
                names.append(device.name);
        }
        return names;
    };
    // A refusal comes back set, naming the failing device ("Attic") even though Kitchen is known;
    // the selection stays Computer.
    const auto unknown = player.selectAirPlayDevices({"Kitchen", "Attic"});
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->reason, Reason::Unknown);
    EXPECT_EQ(unknown->name, QStringLiteral("Attic"));
    const auto away = player.selectAirPlayDevices({"Garage"});
    ASSERT_TRUE(away);
    EXPECT_EQ(away->reason, Reason::Unavailable);
    EXPECT_EQ(selected(), QStringList{"Computer"});

    // An empty result means accepted, and the list replaces the whole selection.
    EXPECT_FALSE(player.selectAirPlayDevices({"Kitchen"}));
    EXPECT_EQ(selected(), QStringList{"Kitchen"});
    // Making the selected device unavailable deselects it, leaving none selected.
    player.setAirPlayDeviceAvailable("Kitchen", false);
    EXPECT_EQ(selected(), QStringList());
    // An empty list is accepted.
    EXPECT_FALSE(player.selectAirPlayDevices({}));
}

// A player's last owner may let go on another thread (a script on the Music queue
// holding a library a rescan replaced): its timer, armed on the main thread, is
// stopped there, never from that thread (Qt refuses, with a warning, and the timer
// would fire on a player gone), whether it stands armed or an arming is on its way.
TEST(SimulatedPlayerEndTest, APlayerFreedOnAnotherThreadLeavesItsTimerToTheMainThread)
{
    // A real Qt scheduler, made the shared one for this scope, so arming and stopping the timer go
    // through Qt's event loop.
    QtScheduler scheduler;
    const SharedInstance<Scheduler>::Scope scope(scheduler);
    // Static so the captureless handler, which must convert to a plain function pointer, can reach
    // it.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg && type != QtInfoMsg)
            warnings << text;
    });
    struct Case {
        const char* name;
        bool armedOnTheWorker;  // the change came from the worker, its arming posted
    };
    for (const Case c : {Case{"armed on the main thread", false}, Case{"arming posted from the worker", true}}) {
        SCOPED_TRACE(c.name);
        auto library = std::make_unique<IndexedLibrary>(mixLibrary());
        auto player = std::make_unique<SimulatedPlayer>(*library);
        if (!c.armedOnTheWorker)
            player->play(Place{0, 4});  // Five: its end, 60 s on, is armed
        // Both the player and its library are released on this thread; join() makes the main loop
        // below run only after that.
        std::thread([&] {
            if (c.armedOnTheWorker)
                player->play(Place{0, 4});
            // The library goes with it, as the app's parts do.
            player.reset();
            library.reset();
        }).join();
        // Turns the main event loop for about 100 ms, delivering posted deferred deletions too, so
        // any timer stop or arming sent here runs, and any warning it raises is caught.
        QElapsedTimer turns;
        turns.start();
        while (turns.elapsed() < 100) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }
    // Restores the previous handler before checking, so the expectation's own output goes where it
    // normally would.
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings, QStringList());
}

} // namespace simulated_player_test
