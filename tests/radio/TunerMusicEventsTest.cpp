// Music's player notifications: what the radio shows of Music, and how it reacts on
// the station on the air.

#include "radio/Radio.h"

#include "music/MusicPlayerInfo.h"
#include "platform/time/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/process/NotificationCenter.h"
#include "radio/StationArt.h"
#include "radio/Tuner.h"
#include "support/RadioFixture.h"

#include <QImage>

#include <optional>

#include <gtest/gtest.h>

namespace tuner_music_events_test {

const QString P1 = playlistID(1);
const QString kPlayerInfo = MusicPlayerInfo::notificationName;

using RadioMusic = OnAirFixture;

TEST_F(RadioMusic, NotificationsTellWhatMusicPlays)
{
    Radio& r = startStations();
    struct Case {
        const char* name;
        QVariantMap info;
        QString title;
        QString artist;
        bool playing;
    };
    const QList<Case> cases{
        {"playing",
         {{"Name", "Blue in Green"}, {"Artist", "Ada Moreno"}, {"Player State", "Playing"}},
         "Blue in Green",
         "Ada Moreno",
         true},
        {"no user info", {}, "", "", false},
        {"paused", {{"Name", "Blue in Green"}, {"Artist", "Ada Moreno"}, {"Player State", "Paused"}}, "Blue in Green",
         "Ada Moreno", false},
        {"entries that are not texts",
         {{"Name", 7}, {"Artist", QStringList{"Ada"}}, {"Player State", QVariant()}},
         "",
         "",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        r.stationArt().setNowArtwork(QImage(2, 2, QImage::Format_RGB32));
        r.stationArt().setNowArtworkKey(QStringLiteral("old|key"));
        NotificationCenter::shared().post(kPlayerInfo, c.info);
        settle();
        EXPECT_EQ(r.tuner().musicState().liveTitle(), c.title);
        EXPECT_EQ(r.tuner().musicState().liveArtist(), c.artist);
        EXPECT_EQ(r.tuner().musicState().musicPlaying(), c.playing);
        // Each case changes the song's key; Music is stopped, so no case has artwork,
        // and only a song with a title keeps a key.
        EXPECT_TRUE(r.stationArt().nowArtwork().isNull());
        EXPECT_EQ(r.stationArt().nowArtworkKey().isEmpty(), c.title.isEmpty());
    }
    EXPECT_FALSE(r.tuner().isOn());
    EXPECT_EQ(countOf<MusicScript::ReadPlayerSnapshot>(), 0) << "the radio is off: nothing to check";
}

TEST_F(RadioMusic, TheStartReadsWhatMusicPlays)
{
    LibraryBuilder library;
    library.playlist(P1, QStringLiteral("Jazz FM"), 3);
    setLibrary(library);
    music().userPlays(P1, 2);
    settle();  // Music's own notification goes by before the radio listens

    Radio& r = startRadio();
    EXPECT_EQ(r.tuner().musicState().liveTitle(), QStringLiteral("Song 2"));
    EXPECT_EQ(r.tuner().musicState().liveArtist(), QStringLiteral("Jazz FM Band"));
    EXPECT_TRUE(r.tuner().musicState().musicPlaying());
    EXPECT_FALSE(r.tuner().isOn());
}

TEST_F(RadioMusic, EchoesOfTheRadiosOwnCommandChangeOnlyWhatIsShown)
{
    Radio& r = startStations();
    environment.defaults().setDouble(Tuner::stationFadeSecondsKey, 0);
    setClock(P1, 2, 0.2);  // started from its beginning: live at once
    r.switchOn();
    settle();
    ASSERT_EQ(r.tuner().status(), QStringLiteral("Live"));
    const int snapshots = countOf<MusicScript::ReadPlayerSnapshot>();

    const QVariantMap playing{{"Name", "Elsewhere"}, {"Artist", "Someone"}, {"Player State", "Playing"}};
    time.advance(1);
    NotificationCenter::shared().post(kPlayerInfo, playing);
    settle();
    EXPECT_EQ(r.tuner().musicState().liveTitle(), QStringLiteral("Elsewhere"));
    EXPECT_EQ(countOf<MusicScript::ReadPlayerSnapshot>(), snapshots);

    time.advance(2);
    NotificationCenter::shared().post(kPlayerInfo, playing);
    settle();
    EXPECT_EQ(countOf<MusicScript::ReadPlayerSnapshot>(), snapshots + 1) << "past the quiet time Music is checked";
    EXPECT_TRUE(musicFollowsClock(P1));
}

struct StoppedCase {
    const char* name;
    bool playsAgain;  // Music plays again within the stopped check's 1.5 s
};

class RadioMusicStopped : public OnAirFixture, public ::testing::WithParamInterface<StoppedCase> {};

TEST_P(RadioMusicStopped, AStopThatLastsBringsTheNextSong)
{
    const StoppedCase& c = GetParam();
    Radio& r = startStations();
    setClock(P1, 2, 10);
    r.switchOn();
    time.advance(30);

    music().userStops();
    settle();
    EXPECT_FALSE(r.tuner().musicState().musicPlaying());
    time.advance(1);
    if (c.playsAgain)
        music().userPlays(P1, 3);  // the station's own song
    time.advance(0.4);
    EXPECT_EQ(plays().size(), 1);
    time.advance(0.2);

    if (c.playsAgain) {
        EXPECT_EQ(plays().size(), 1);
        EXPECT_TRUE(musicFollowsClock(P1, 0.01)) << "the clock follows Music's restart";
    } else {
        // The clock still names the song the radio started: the next one plays, from 0.
        ASSERT_EQ(plays().size(), 2);
        EXPECT_EQ(plays().last().play, playlistTrack(P1, 3));
        EXPECT_TRUE(musicFollowsClock(P1));
    }
    EXPECT_TRUE(r.tuner().isOn());
    EXPECT_EQ(r.tuner().status(), QStringLiteral("Live"));
}

INSTANTIATE_TEST_SUITE_P(RadioMusic, RadioMusicStopped,
                         ::testing::Values(StoppedCase{"StaysStopped", false}, StoppedCase{"PlaysAgainSoon", true}),
                         [](const ::testing::TestParamInfo<StoppedCase>& info) { return info.param.name; });

struct StoppedAtOnceCase {
    const char* name;
    double fade;          // the tune's fade-in, seconds
    bool playsAgain;      // Music plays again 0.5 s after it stopped
    double nextSongFrom;  // seconds after the tune; none when negative
};

class RadioMusicStoppedAtOnce : public OnAirFixture, public ::testing::WithParamInterface<StoppedAtOnceCase> {};

// Music stops 0.5 s into a tune, as when the song joined ends at once (its sound far
// shorter than the length Music gives it). Within the quiet time after the radio's own
// command the stop changes nothing; when nothing follows it, it is looked at again once
// that time has passed (and the play then under way has ended), and the schedule's next
// song plays.
TEST_P(RadioMusicStoppedAtOnce, AStopNothingFollowsIsLookedAtAgainOnceTheQuietTimeHasPassed)
{
    const StoppedAtOnceCase& c = GetParam();
    Radio& r = startStations();
    environment.defaults().setDouble(Tuner::stationFadeSecondsKey, c.fade);
    setClock(P1, 2, 10);
    const double tuned = Clock::shared().now();
    r.switchOn();
    time.advance(0.5);
    music().userStops();
    settle();
    if (c.playsAgain) {
        time.advance(0.5);
        music().userPlays(P1, 2);
    }
    std::optional<double> nextSong;
    while (!nextSong && Clock::shared().now() - tuned < 10) {
        time.advance(0.05);
        if (plays().size() > 1)
            nextSong = Clock::shared().now() - tuned;
    }
    if (c.nextSongFrom < 0) {
        EXPECT_FALSE(nextSong) << "Music plays: nothing to look at";
        EXPECT_EQ(music().player().state, SimulatedMusicApp::PlayerState::Playing);
        return;
    }
    ASSERT_TRUE(nextSong) << "the stop was dropped for good";
    EXPECT_GE(*nextSong, c.nextSongFrom);
    EXPECT_LE(*nextSong, c.nextSongFrom + 0.2);
    ASSERT_EQ(plays().size(), 2);
    EXPECT_EQ(plays().last().play, playlistTrack(P1, 3)) << "the clock still names the song that ended: the next one";
    time.advance(1);
    EXPECT_EQ(music().player().state, SimulatedMusicApp::PlayerState::Playing);
    EXPECT_EQ(r.tuner().status(), QStringLiteral("Live"));
    EXPECT_EQ(plays().size(), 2) << "the replay's own echoes change nothing";
}

INSTANTIATE_TEST_SUITE_P(
    RadioMusic, RadioMusicStoppedAtOnce,
    ::testing::Values(StoppedAtOnceCase{"NothingFollows", 1, false, 2.5},
                      StoppedAtOnceCase{"MusicPlaysAgain", 1, true, -1},
                      StoppedAtOnceCase{"ThePlayIsStillUnderWayThen", 4, false, 4}),
    [](const ::testing::TestParamInfo<StoppedAtOnceCase>& info) { return info.param.name; });

} // namespace tuner_music_events_test
