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

} // namespace tuner_music_events_test
