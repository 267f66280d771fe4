// The handoff at every song's end, verification of what Music plays, and stepping
// aside, as days and minutes on the air with the simulated Music app.

#include "radio/Radio.h"

#include "music/MusicBridge.h"
#include "platform/time/Clock.h"
#include "platform/files/Defaults.h"
#include "radio/Lineup.h"
#include "radio/RadioDefaults.h"
#include "radio/Tuner.h"
#include "support/RadioFixture.h"

#include <gtest/gtest.h>

namespace tuner_handoff_test {

const QString P1 = playlistID(1);
const QString kLive = QStringLiteral("Live");

class RadioHandoffDay : public OnAirFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(RadioHandoffDay, EveryHandoffLandsOnTheClocksSong)
{
    environment.defaults().setBool(RadioDefaults::shuffleStations, GetParam());
    Radio& r = startStations(30);
    r.switchOn();
    time.advance(2);
    ASSERT_TRUE(musicFollowsClock(P1));

    // Checks land all over the songs: the step shares no rhythm with their lengths.
    const double step = 251.7;
    for (double elapsed = step; elapsed < 24 * 3600; elapsed += step) {
        time.advance(step);
        ASSERT_TRUE(musicFollowsClock(P1, 0.05)) << "after " << elapsed << " s";
        ASSERT_EQ(r.tuner().status(), kLive);
        ASSERT_TRUE(r.tuner().isOn());
    }
    // Every handoff started its song from the beginning, without a fade; nothing
    // needed correcting.
    EXPECT_EQ(positionJumps().size(), 1);
    EXPECT_EQ(countOf<MusicScript::SetVolume>(), 21);
    EXPECT_EQ(countOf<MusicScript::Pause>(), 0);
    const qsizetype played = plays().size();
    EXPECT_GE(played, 24 * 3600 / 210);
    EXPECT_LE(played, 24 * 3600 / 181 + 1);
}

INSTANTIATE_TEST_SUITE_P(RadioHandoff, RadioHandoffDay, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Shuffled" : "InOrder");
                         });

using RadioHandoff = OnAirFixture;

TEST_F(RadioHandoff, ShuffleSwitchedWhilePlayingKeepsTheSongAndTheNextFollowsTheNewOrder)
{
    Radio& r = startStations();
    setClock(P1, 10, 30);
    r.switchOn();
    time.advance(2);
    const QString onAir = music().player().trackID;

    r.lineup().setShuffle(true);
    const QList<int> next = station(P1).upNext(1, Clock::shared().now());
    ASSERT_FALSE(next.isEmpty());
    ASSERT_NE(next.first(), 11) << "the shuffled order should differ from the playlist's here";
    time.advance(5);
    EXPECT_EQ(plays().size(), 1) << "nothing is sent to Music";
    EXPECT_EQ(music().player().trackID, onAir);
    EXPECT_TRUE(musicFollowsClock(P1));

    time.advance(untilSongEnds(P1) + 1);
    ASSERT_EQ(plays().size(), 2);
    EXPECT_EQ(plays().last().play, playlistTrack(P1, next.first()));
    EXPECT_EQ(positionJumps().size(), 1);
    EXPECT_EQ(countOf<MusicScript::SetVolume>(), 21) << "a handoff does not fade";
    EXPECT_TRUE(musicFollowsClock(P1));
}

TEST_F(RadioHandoff, AHandoffFiringAMomentEarlyStillStartsTheNextSong)
{
    Radio& r = startStations();
    setClock(P1, 2, 100);
    r.switchOn();
    time.advance(untilSongEnds(P1) - 1);
    ASSERT_EQ(r.tuner().status(), kLive);
    // The clock a tenth behind the moment the handoff was armed for: as if its timer
    // fired that much early (a real timer rounds to whole milliseconds).
    setClock(P1, 2, clockNow(P1).offset - 0.1);

    time.advance(2);
    ASSERT_EQ(plays().size(), 2);
    EXPECT_EQ(plays().last().play, playlistTrack(P1, 3)) << "not the song that is ending, at its end";
    EXPECT_EQ(positionJumps().size(), 1);
}

TEST_F(RadioHandoff, TheUserPickingAnotherSongMidSongMakesTheRadioStepAside)
{
    Radio& r = startStations();
    setClock(P1, 2, 10);
    r.switchOn();
    time.advance(30);
    ASSERT_EQ(r.tuner().status(), kLive);
    // A volume still kept from a fade that never finished.
    environment.defaults().setInteger(MusicBridge::fadeInVolumeKey, 70);

    ASSERT_TRUE(music().userPlays(foreignTrack()));
    settle();
    EXPECT_FALSE(r.tuner().isOn());
    EXPECT_EQ(r.tuner().status(), QStringLiteral("Off"));
    EXPECT_FALSE(r.tuner().tunedID().has_value());
    EXPECT_EQ(r.tuner().musicState().steppedAside(), std::optional<QString>(P1));
    EXPECT_EQ(music().player().trackID, foreignTrack());
    EXPECT_EQ(music().soundVolume(), 70);
    EXPECT_FALSE(environment.defaults().exists(MusicBridge::fadeInVolumeKey));

    // Music is left alone: no handoff, no tick, no pause.
    time.advance(600);
    EXPECT_EQ(plays().size(), 1);
    EXPECT_EQ(countOf<MusicScript::Pause>(), 0);

    // Told to play again, the radio comes back on the station's clock.
    r.switchOn();
    EXPECT_FALSE(r.tuner().musicState().steppedAside().has_value());
    time.advance(2);
    EXPECT_EQ(plays().size(), 2);
    EXPECT_EQ(r.tuner().status(), kLive);
    EXPECT_TRUE(musicFollowsClock(P1));
}

TEST_F(RadioHandoff, MusicGoingOnInPlaylistOrderIsPutBackOnTheShuffle)
{
    environment.defaults().setBool(RadioDefaults::shuffleStations, true);
    Radio& r = startStations();
    // A song whose successor in the playlist is not its successor in the shuffle.
    int track = 0;
    QList<int> next;
    for (; track < 29; ++track) {
        setClock(P1, track, station(P1).durations[track] - 40);
        next = station(P1).upNext(1, Clock::shared().now());
        if (next.value(0, track + 1) != track + 1)
            break;
    }
    ASSERT_LT(track, 29);
    const Station s = station(P1);
    r.switchOn();
    time.advance(2);
    ASSERT_EQ(music().player().trackID, s.trackIDs[track]);

    // The handoff's play is refused, so Music goes on by itself, in its playlist's order.
    time.advance(untilSongEnds(P1) - 0.4);
    music().setAutomationAllowed(false);
    time.advance(0.2);
    EXPECT_TRUE(r.tuner().statusIsError());
    music().setAutomationAllowed(true);
    time.advance(1);
    ASSERT_EQ(music().player().trackID, s.trackIDs[track + 1]);

    // The next check finds it and plays the shuffle's song at the clock's second.
    time.advance(31);
    EXPECT_EQ(plays().last().play, playlistTrack(P1, next.first()));
    EXPECT_TRUE(musicFollowsClock(P1));
    EXPECT_EQ(r.tuner().status(), kLive);
    EXPECT_FALSE(r.tuner().statusIsError());
}

TEST_F(RadioHandoff, APauseInMusicHoldsTheHandoffUntilMusicPlaysAgain)
{
    Radio& r = startStations();
    setClock(P1, 2, 100);
    r.switchOn();
    time.advance(10);
    music().userPauses();
    settle();
    EXPECT_EQ(r.tuner().statusLabel(), QStringLiteral("Paused"));

    time.advance(untilSongEnds(P1) + 20);
    EXPECT_EQ(plays().size(), 1) << "no next song while Music is paused";
    EXPECT_EQ(music().player().state, SimulatedMusicApp::PlayerState::Paused);

    // Playing again, Music is checked and the clock follows it.
    music().userResumes();
    settle();
    EXPECT_TRUE(musicFollowsClock(P1, 0.01));
    time.advance(untilSongEnds(P1) + 1);
    ASSERT_EQ(plays().size(), 2);
    EXPECT_EQ(plays().last().play, playlistTrack(P1, 3));
    EXPECT_TRUE(musicFollowsClock(P1));
}

TEST_F(RadioHandoff, AForeignSongRightAfterEachPlayIsCorrectedThreeTimesThenTheRadioStepsAside)
{
    Radio& r = startStations();
    environment.defaults().setDouble(Tuner::stationFadeSecondsKey, 0);
    setClock(P1, 2, 10);
    r.switchOn();
    time.advance(0.5);
    ASSERT_EQ(r.tuner().status(), kLive);

    for (int round = 1; round <= 4; ++round) {
        SCOPED_TRACE(round);
        time.advance(3);  // within 6 s of the radio's command: taken as the radio's own doing
        music().userPlays(foreignTrack());
        time.advance(0.5);
        EXPECT_EQ(r.tuner().isOn(), round < 4);
    }
    // Each replay found the clock on the song it had just started, so it went on to the next.
    QList<MusicScript::TrackReference> played;
    for (const MusicScript::PlayTrack& play : plays())
        played.append(play.play);
    EXPECT_EQ(played, (QList<MusicScript::TrackReference>{playlistTrack(P1, 2), playlistTrack(P1, 3),
                                                          playlistTrack(P1, 4), playlistTrack(P1, 5)}));
    EXPECT_EQ(r.tuner().musicState().steppedAside(), std::optional<QString>(P1));
    EXPECT_EQ(music().player().trackID, foreignTrack());
}

} // namespace tuner_handoff_test
