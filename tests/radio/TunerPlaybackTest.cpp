// Power, tuning and the play at the right second, against the simulated Music app on
// virtual time.

#include "radio/Radio.h"

#include "music/MusicBridge.h"
#include "platform/time/Clock.h"
#include "platform/files/Defaults.h"
#include "radio/Lineup.h"
#include "radio/RadioDefaults.h"
#include "radio/StationList.h"
#include "radio/Tuner.h"
#include "support/RadioFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tuner_playback_test {

const QString P1 = playlistID(1);
const QString P2 = playlistID(2);
const QString kTuning = QStringLiteral("Tuning…");
const QString kLive = QStringLiteral("Live");
const QString kOff = QStringLiteral("Off");

QList<qint64> volumesSent(const QList<MusicScript::Command>& commands)
{
    QList<qint64> volumes;
    for (const MusicScript::Command& command : commands) {
        if (const auto* set = std::get_if<MusicScript::SetVolume>(&command))
            volumes.append(set->volume);
    }
    return volumes;
}

// ---- Switching on ----

using RadioPlay = OnAirFixture;

TEST_F(RadioPlay, SwitchingOnPlaysTheClocksSongFromTheClocksSecondFadingIn)
{
    Radio& r = startStations();
    time.advance(1234.5);
    setClock(P1, 7, 42.25);
    music().setSoundVolume(64);
    const Station s = station(P1);
    const ClockSong atSwitch = clockNow(P1);

    r.switchOn();
    EXPECT_TRUE(r.tuner().isOn());
    EXPECT_EQ(r.tuner().tunedID(), std::optional<QString>(P1));
    EXPECT_EQ(r.tuner().status(), kTuning);
    EXPECT_EQ(environment.defaults().stringValue(RadioDefaults::lastStation), std::optional<QString>(P1));
    EXPECT_EQ(r.stationList().dials().front().last, std::optional<QString>(P1));

    // Music plays at the clock's second, the fade is under way.
    time.advance(0.5);
    EXPECT_EQ(r.tuner().status(), kTuning) << "\"Live\" only once the fade has ended";
    time.advance(1.0);
    EXPECT_EQ(r.tuner().status(), kLive);
    EXPECT_FALSE(r.tuner().statusIsError());

    ASSERT_EQ(plays().size(), 1);
    EXPECT_EQ(plays()[0].play, playlistTrack(P1, atSwitch.track));
    EXPECT_EQ(plays()[0].want, playlistTrack(P1, atSwitch.track));
    // Nothing took virtual time before the jump, so it is the clock's second as it stood.
    ASSERT_EQ(positionJumps().size(), 1);
    EXPECT_NEAR(positionJumps()[0].seconds, atSwitch.offset, 0.051);

    EXPECT_EQ(music().player().trackID, s.trackIDs[atSwitch.track]);
    EXPECT_TRUE(musicFollowsClock(P1, 0.1));

    // Faded in from 0 to the user's volume, which is the user's own again; the
    // jump's check went 0.3 s into the fade, not ahead of it.
    const QList<qint64> volumes = volumesSent(commands());
    ASSERT_EQ(volumes.size(), 21);
    const QList<MusicScript::Command> sent = commands();
    const auto checked = std::find_if(sent.cbegin(), sent.cend(), [](const MusicScript::Command& command) {
        return std::holds_alternative<MusicScript::CheckPosition>(command);
    });
    ASSERT_NE(checked, sent.cend());
    EXPECT_EQ(volumesSent(QList<MusicScript::Command>(sent.cbegin(), checked)), volumes.mid(0, 8));
    EXPECT_EQ(volumes.front(), 0);
    EXPECT_EQ(volumes.back(), 64);
    EXPECT_EQ(music().soundVolume(), 64);
    EXPECT_FALSE(environment.defaults().exists(MusicBridge::fadeInVolumeKey));
}

struct JoinCase {
    const char* name;
    double offset;  // negative: seconds before the song's end
    bool jumps;
    bool nextSong;
};

class RadioPlayJoin : public OnAirFixture, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(RadioPlayJoin, TheSongAndSecondJoined)
{
    const JoinCase& c = GetParam();
    Radio& r = startStations();
    environment.defaults().setDouble(Tuner::stationFadeSecondsKey, 0);
    const int track = 4;
    const double duration = station(P1).durations[track];
    const double offset = c.offset < 0 ? duration + c.offset : c.offset;
    setClock(P1, track, offset);
    const QList<int> upNext = station(P1).upNext(1, Clock::shared().now());
    const EpochSeconds tunedAt = Clock::shared().now();

    r.switchOn();
    time.advance(1);
    ASSERT_EQ(r.tuner().status(), kLive);
    ASSERT_EQ(plays().size(), 1);
    const int played = c.nextSong ? upNext.first() : track;
    EXPECT_EQ(plays()[0].play, playlistTrack(P1, played));
    EXPECT_EQ(positionJumps().size(), c.jumps ? 1 : 0);
    if (c.jumps) {
        EXPECT_NEAR(positionJumps()[0].seconds, offset, 0.051);
    }
    // The clock keeps what was started: the skipped seconds move it forward.
    const ClockSong now = clockNow(P1);
    EXPECT_EQ(now.track, played);
    EXPECT_NEAR(now.offset, (c.nextSong ? 0 : offset) + (Clock::shared().now() - tunedAt), 1e-6);
}

INSTANTIATE_TEST_SUITE_P(RadioPlay, RadioPlayJoin,
                         ::testing::Values(JoinCase{"TwentySecondsLeft", -20, true, false},
                                           JoinCase{"UnderEightSecondsLeft", -7.9, false, true},
                                           JoinCase{"AtTheStart", 0.4, false, false},
                                           JoinCase{"JustPastTheStart", 0.6, true, false}),
                         [](const ::testing::TestParamInfo<JoinCase>& info) { return info.param.name; });

TEST_F(RadioPlay, FadeLengthFromTheSettings)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::function<void(Defaults&)> store;
        double seconds;
    };
    const QString key = Tuner::stationFadeSecondsKey;
    const QList<Case> cases{
        {"absent", [&](Defaults& d) { d.remove(key); }, 1.0},
        {"text", [&](Defaults& d) { d.setString(key, QStringLiteral("2")); }, 1.0},
        {"integer", [&](Defaults& d) { d.setInteger(key, 2); }, 2.0},
        {"zero", [&](Defaults& d) { d.setDouble(key, 0); }, 0.0},
        {"plain", [&](Defaults& d) { d.setDouble(key, 2.5); }, 2.5},
        {"negative", [&](Defaults& d) { d.setDouble(key, -1); }, 0.0},
        {"nan", [&](Defaults& d) { d.setDouble(key, nan); }, 0.0},
        {"infinite", [&](Defaults& d) { d.setDouble(key, inf); }, 0.0},
        {"long", [&](Defaults& d) { d.setDouble(key, 30); }, 10.0},
    };
    for (const Case& c : cases) {
        c.store(environment.defaults());
        EXPECT_EQ(Tuner::stationFadeSeconds(), c.seconds) << c.name;
    }
}

struct FadeCase {
    const char* name;
    double stored;
    std::optional<qint64> pending;  // a fade the last quit cut short
    double liveAfter;               // seconds after switching on
    QList<qint64> firstVolumes;
    qsizetype volumeCount;
};

class RadioPlayFade : public OnAirFixture, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(RadioPlayFade, MusicsVolume)
{
    const FadeCase& c = GetParam();
    Radio& r = startStations();
    music().setSoundVolume(c.pending ? 0 : 40);
    if (c.pending)
        environment.defaults().setInteger(MusicBridge::fadeInVolumeKey, *c.pending);
    environment.defaults().setDouble(Tuner::stationFadeSecondsKey, c.stored);
    setClock(P1, 2, 30);

    r.switchOn();
    time.advance(c.liveAfter - 0.1);
    EXPECT_EQ(r.tuner().status(), kTuning);
    time.advance(0.2);
    EXPECT_EQ(r.tuner().status(), kLive);
    const QList<qint64> volumes = volumesSent(commands());
    EXPECT_EQ(volumes.mid(0, c.firstVolumes.size()), c.firstVolumes);
    EXPECT_EQ(volumes.size(), c.volumeCount);
    EXPECT_EQ(music().soundVolume(), c.pending.value_or(40));
    EXPECT_FALSE(environment.defaults().exists(MusicBridge::fadeInVolumeKey));
}

// The position jump is checked 0.3 s after it, amid the fade; without a fade the
// check alone holds the play that long.
INSTANTIATE_TEST_SUITE_P(
    RadioPlay, RadioPlayFade,
    ::testing::Values(FadeCase{"NoFadeTouchesNoVolume", 0, std::nullopt, 0.3, {}, 0},
                      FadeCase{"NoFadeGivesBackAnInterruptedOne", 0, 70, 0.3, {70}, 1},
                      FadeCase{"NegativeIsNoFade", -2, std::nullopt, 0.3, {}, 0},
                      FadeCase{"InterruptedFadeIsTheTarget", 1, 70, 1.0, {0, 3, 7}, 21},
                      FadeCase{"TenSecondsAtMost", 30, std::nullopt, 10.0, {0}, 201}),
    [](const ::testing::TestParamInfo<FadeCase>& info) { return info.param.name; });

// ---- Power ----

using RadioPower = OnAirFixture;

TEST_F(RadioPower, PressingPowerTwiceQuicklyStartsNothingAndPausesMusic)
{
    Radio& r = startStations();
    music().userPlays(foreignTrack());
    settle();

    holdQueue(1);  // Music busy: both presses are in before the first play runs
    r.togglePower();
    r.togglePower();
    EXPECT_FALSE(r.tuner().isOn());
    EXPECT_EQ(r.tuner().status(), kOff);
    time.advance(20);

    EXPECT_TRUE(plays().isEmpty());
    EXPECT_EQ(countOf<MusicScript::Pause>(), 1);
    EXPECT_EQ(countOf<MusicScript::SetVolume>(), 0);
    EXPECT_EQ(music().player().state, SimulatedMusicApp::PlayerState::Paused);
    EXPECT_EQ(music().player().trackID, foreignTrack());
    // Nothing was on the air when the stop came: no station was re-anchored.
    EXPECT_FALSE(station(P1).memory.has_value());
}

TEST_F(RadioPower, ARetuneBeforeMusicAnsweredSendsOnlyTheNewPlay)
{
    Radio& r = startStations();
    const int userVolume = music().soundVolume();
    holdQueue(1);
    r.switchOn();
    tuneNow(int(indexOf(P2)));
    EXPECT_EQ(r.tuner().tunedID(), std::optional<QString>(P2));
    const ClockSong onP2 = clockNow(P2);
    time.advance(3.5);

    ASSERT_EQ(plays().size(), 1);
    EXPECT_EQ(plays()[0].play, playlistTrack(P2, onP2.track));
    EXPECT_EQ(r.tuner().status(), kLive);
    EXPECT_TRUE(musicFollowsClock(P2));
    EXPECT_EQ(music().soundVolume(), userVolume);
}

TEST_F(RadioPower, AFloodOfPlaysInOneTurnSendsMusicOnePlayAndNothingForTheOthers)
{
    Radio& r = startStations();
    const int scriptsBefore = int(commands().size());
    holdQueue(1);
    for (int i = 0; i < 1000; ++i)
        r.switchOn();
    time.advance(3.5);

    EXPECT_EQ(plays().size(), 1);
    EXPECT_EQ(countOf<MusicScript::ReadPlayerSnapshot>(), 0) << "nothing read for plays that never began";
    EXPECT_EQ(r.tuner().tunedID(), std::optional<QString>(P1));
    EXPECT_EQ(r.tuner().status(), kLive);
    EXPECT_TRUE(musicFollowsClock(P1));
    // Only what the one play needs: volume, play, checks, position, fade.
    EXPECT_LT(int(commands().size()) - scriptsBefore, 80);
}

TEST_F(RadioPower, PlaysOvertakenBeforeTheyBeganLeaveTheStationMusicReallyPlays)
{
    Radio& r = startStations();
    r.switchOn();
    time.advance(3.5);
    ASSERT_EQ(plays().size(), 1);
    const QString p1Track = music().player().trackID;

    // Three tunes while Music is busy: none has begun when the next comes.
    holdQueue(2);
    tuneNow(int(indexOf(P2)));
    tuneNow(int(indexOf(P1)));
    tuneNow(int(indexOf(P2)));
    const ClockSong onP2 = clockNow(P2);
    time.advance(6);

    ASSERT_EQ(plays().size(), 2) << "only the last tune plays";
    EXPECT_EQ(plays()[1].play, playlistTrack(P2, onP2.track));
    // The one snapshot before P2's play is of P1, which Music really played when it
    // began (the checks of what Music plays come after it).
    const QList<MusicScript::Command> sent = commands();
    const auto isPlay = [](const MusicScript::Command& c) { return std::holds_alternative<MusicScript::PlayTrack>(c); };
    const auto firstPlay = std::find_if(sent.cbegin(), sent.cend(), isPlay);
    ASSERT_NE(firstPlay, sent.cend());
    const auto secondPlay = std::find_if(std::next(firstPlay), sent.cend(), isPlay);
    EXPECT_EQ(std::count_if(firstPlay, secondPlay,
                            [](const MusicScript::Command& c) {
                                return std::holds_alternative<MusicScript::ReadPlayerSnapshot>(c);
                            }),
              1);
    const ClockSong onP1 = clockNow(P1);
    EXPECT_EQ(station(P1).trackIDs.value(onP1.track), p1Track);
    EXPECT_EQ(r.tuner().status(), kLive);
    EXPECT_TRUE(musicFollowsClock(P2));
}

TEST_F(RadioPower, ARetuneDuringMusicsSlowStartEndsTheOldPlay)
{
    Radio& r = startStations();
    const int userVolume = music().soundVolume();
    setClock(P1, 3, 100);
    music().setStartDelay(3);
    r.switchOn();
    time.advance(1);  // P1's play waits for Music, the fade prepared
    ASSERT_EQ(plays().size(), 1);
    EXPECT_EQ(music().soundVolume(), 0);
    const QString p1Track = music().player().trackID;

    tuneNow(int(indexOf(P2)));
    const ClockSong onP2 = clockNow(P2);
    time.advance(6);  // P2's song waits 3 s for Music, then jumps and fades; not yet verified

    ASSERT_EQ(plays().size(), 2);
    EXPECT_EQ(plays()[1].play, playlistTrack(P2, onP2.track));
    // Only P2's play jumped; the fade P1 prepared was taken over and completed by P2's.
    EXPECT_EQ(positionJumps().size(), onP2.offset > 0.5 ? 1 : 0);
    EXPECT_EQ(music().soundVolume(), userVolume);
    EXPECT_FALSE(environment.defaults().exists(MusicBridge::fadeInVolumeKey));
    EXPECT_EQ(r.tuner().status(), kLive);
    // Joined at the second the clock had reached when Music was ready, not at the tune's.
    EXPECT_TRUE(musicFollowsClock(P2, 0.1));
    // P1, the station left, was re-anchored to where Music stood: its song, not yet begun.
    const ClockSong onP1 = clockNow(P1);
    EXPECT_EQ(onP1.track, 3);
    EXPECT_EQ(station(P1).trackIDs.value(onP1.track), p1Track);
    // Music stood at its start when P2's play looked, 6 s ago.
    EXPECT_NEAR(onP1.offset, 6, 0.1);
}

struct StopCase {
    const char* name;
    bool placeholder;  // tuning "Radio Off" rather than switching off
    QString status;
    bool on;
};

class RadioPowerStop : public OnAirFixture, public ::testing::WithParamInterface<StopCase> {};

TEST_P(RadioPowerStop, PausesMusicReanchorsTheStationAndLeavesNothingPlaying)
{
    const StopCase& c = GetParam();
    Radio& r = startStations();
    setClock(P1, 3, 20);
    r.switchOn();
    time.advance(40);
    music().userPauses();
    settle();
    const double pausedAt = music().player().position;
    time.advance(20);  // the clock runs on; Music does not

    if (c.placeholder)
        tuneNow(0);
    else
        r.turnOff();
    EXPECT_EQ(r.tuner().status(), c.status);
    EXPECT_EQ(r.tuner().isOn(), c.on);
    settle();

    EXPECT_EQ(countOf<MusicScript::Pause>(), 1);
    const ClockSong stopped = clockNow(P1);
    EXPECT_EQ(stopped.track, 3);
    EXPECT_NEAR(stopped.offset, pausedAt, 1e-6) << "re-anchored to Music's second, not the clock's";

    // Nothing plays afterwards: no handoff, no tick, no correction.
    const qsizetype played = plays().size();
    time.advance(3600);
    EXPECT_EQ(plays().size(), played);
    EXPECT_EQ(music().player().state, SimulatedMusicApp::PlayerState::Paused);
    EXPECT_EQ(r.tuner().status(), c.status);

    // Back on air, the station goes on from where it was re-anchored.
    if (untilSongEnds(P1) < 8)
        time.advance(10);
    const ClockSong resumed = clockNow(P1);
    r.tuneToIndex(int(indexOf(P1)));
    time.advance(2);
    ASSERT_EQ(plays().size(), played + 1);
    EXPECT_EQ(plays().last().play, playlistTrack(P1, resumed.track));
    EXPECT_TRUE(musicFollowsClock(P1));
}

INSTANTIATE_TEST_SUITE_P(RadioPower, RadioPowerStop,
                         ::testing::Values(StopCase{"SwitchedOff", false, QStringLiteral("Off"), false},
                                           StopCase{"RadioOffStation", true, QStringLiteral("Radio off"), true}),
                         [](const ::testing::TestParamInfo<StopCase>& info) { return info.param.name; });

TEST_F(RadioPower, ATuneWaitsForItsStationsSongs)
{
    LibraryBuilder library;
    library.playlist(P1, QStringLiteral("Jazz FM"), 10).playlist(P2, QStringLiteral("Rock FM"), 10);
    setLibrary(library);
    RadioDefaults::setTexts(RadioDefaults::stations, {P1, P2});
    Radio& r = makeRadio();
    // Music is busy when the station list arrives, so the songs come later.
    bool held = false;
    QObject::connect(&r.lineup(), &Lineup::stationsChanged, [&] {
        if (!held && r.lineup().stations().size() > 1) {
            held = true;
            holdQueue(5);
        }
    });
    startRadio();
    ASSERT_TRUE(r.lineup().focusedStation().durations.isEmpty());

    r.switchOn();
    EXPECT_EQ(r.tuner().status(), kTuning);
    // A second wait replaces the first: only the station tuned last plays.
    r.tuneToIndex(int(indexOf(P2)));
    settle();
    EXPECT_TRUE(plays().isEmpty());

    time.advance(5);  // the songs arrive
    const ClockSong onP2 = clockNow(P2);
    time.advance(2);
    ASSERT_EQ(plays().size(), 1);
    EXPECT_EQ(plays()[0].play, playlistTrack(P2, onP2.track));
    EXPECT_EQ(r.tuner().status(), kLive);
    EXPECT_TRUE(musicFollowsClock(P2));
}

TEST_F(RadioPower, AutomationRefusedIsShownUntilTheNextStop)
{
    Radio& r = startStations();
    music().setSoundVolume(60);
    music().setAutomationAllowed(false);
    r.switchOn();
    time.advance(2);
    EXPECT_TRUE(r.tuner().isOn());
    EXPECT_EQ(r.tuner().status(), QStringLiteral("Allow Music in Settings › Privacy › Automation"));
    EXPECT_TRUE(r.tuner().statusIsError());
    EXPECT_EQ(music().player().state, SimulatedMusicApp::PlayerState::Stopped);
    EXPECT_EQ(music().soundVolume(), 60) << "the fade could not even begin";

    r.turnOff();
    settle();
    EXPECT_EQ(r.tuner().status(), kOff);
    EXPECT_FALSE(r.tuner().statusIsError()) << "a pause that fails shows nothing";

    music().setAutomationAllowed(true);
    r.switchOn();
    time.advance(2);
    EXPECT_EQ(r.tuner().status(), kLive);
    EXPECT_FALSE(r.tuner().statusIsError());
    EXPECT_TRUE(musicFollowsClock(P1));
}

TEST_F(RadioPower, APlayMusicNeverStartsGoesLiveAfterTwelveSeconds)
{
    Radio& r = startStations();
    setClock(P1, 5, 60);
    music().setRefusesToPlay(station(P1).trackIDs[5]);
    r.switchOn();

    time.advance(11.87);
    EXPECT_EQ(r.tuner().status(), kTuning);
    EXPECT_EQ(countOf<MusicScript::CheckPlaying>(), 238) << "one check every 0.05 s";
    time.advance(1.6);  // the rest of the wait, the jump and the fade
    EXPECT_EQ(r.tuner().status(), kLive);
    EXPECT_EQ(r.tuner().statusLabel(), QStringLiteral("Paused")) << "Music reports nothing playing";
    EXPECT_EQ(music().soundVolume(), 50);

    // Verification finds Music stopped and lets it be; no song is forced on it.
    time.advance(600);
    EXPECT_EQ(plays().size(), 1);
    EXPECT_EQ(music().player().state, SimulatedMusicApp::PlayerState::Stopped);
}

TEST_F(RadioPower, AtLaunchAVolumeLeftLowByAFadeIsGivenBack)
{
    for (const bool allowed : {true, false}) {
        SCOPED_TRACE(allowed ? "Music answers" : "automation refused");
        environment.defaults().setInteger(MusicBridge::fadeInVolumeKey, 70);
        music().setSoundVolume(5);
        music().setAutomationAllowed(allowed);
        Tuner::restoreInterruptedFade(bridge);
        settle();
        EXPECT_EQ(music().soundVolume(), allowed ? 70 : 5);
        EXPECT_EQ(environment.defaults().exists(MusicBridge::fadeInVolumeKey), !allowed);
    }
}

} // namespace tuner_playback_test
