// The tuner alone, over a lineup of its own and hooks that stand in for the station
// list and the art: a tune plays the clock's song in Music and goes live; a station
// without a source stays at "Tuning…"; switching off pauses Music.

#include "radio/Tuner.h"

#include "support/RadioFixture.h"

#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

namespace tuner_test {

const QString P1 = playlistID(1);

class TunerAlone : public RadioFixture {
protected:
    TunerAlone()
    {
        LibraryBuilder library;
        library.playlist(P1, QStringLiteral("Jazz FM"), 3);
        setLibrary(library);
        Station jazz;
        jazz.id = P1;
        jazz.name = QStringLiteral("Jazz FM");
        for (const MusicTrack& track : music().library().tracks) {
            jazz.trackNames.append(track.name);
            jazz.trackIDs.append(track.id);
            jazz.artists.append(track.artist);
            jazz.durations.append(track.duration);
        }
        Station lost = jazz;
        lost.id = playlistID(2);
        lineup.setStations({Station::placeholder(), jazz, lost});
        lineup.setFocused(1);
        tuner.switchSoundPlayer = [this] { ++switchSounds; };
        tuner.observeMusic();
    }

    ~TunerAlone() override { time.advance(30); }

    Tuner::Hooks hooks()
    {
        Tuner::Hooks h;
        h.sourceOf = [](const QString& id) {
            return id == P1 ? std::optional(StationSource::playlist(id)) : std::nullopt;
        };
        h.noteTuned = [this](const QString& id) { noted.append(id); };
        h.refreshNowArtwork = [this](const QString& title, const QString&, bool) { artworkFor.append(title); };
        // As for a station whose source has gone: no read is queued, no answer follows.
        h.reloadSongs = [this](const QString& id) {
            reloaded.append(id);
            return false;
        };
        return h;
    }

    Lineup lineup;
    QStringList noted;
    QStringList artworkFor;
    QStringList reloaded;
    int switchSounds = 0;
    Tuner tuner{bridge, lineup, hooks()};
};

TEST_F(TunerAlone, ATunePlaysTheClocksSongAndGoesLive)
{
    tuner.switchOn();
    EXPECT_TRUE(tuner.isOn());
    EXPECT_EQ(tuner.tunedID(), P1);
    EXPECT_EQ(tuner.status(), QStringLiteral("Tuning…"));
    EXPECT_TRUE(tuner.isTuning());
    EXPECT_EQ(noted, QStringList{P1});
    EXPECT_EQ(switchSounds, 1);
    time.advance(2);
    EXPECT_EQ(tuner.status(), QStringLiteral("Live"));
    ASSERT_EQ(countOf<MusicScript::PlayTrack>(), 1);
    MusicScript::PlayTrack play;
    for (const MusicScript::Command& command : commands()) {
        if (const auto* p = std::get_if<MusicScript::PlayTrack>(&command))
            play = *p;
    }
    EXPECT_EQ(play.play.id, P1);
    EXPECT_TRUE(lineup.stations()[1].memory.has_value()) << "the clock is anchored where Music started";
    settle();
    EXPECT_TRUE(tuner.musicState().musicPlaying());
    EXPECT_TRUE(tuner.isLive());
    EXPECT_FALSE(artworkFor.isEmpty()) << "Music's notification asked for the song's artwork";

    tuner.turnOff();
    EXPECT_FALSE(tuner.isOn());
    EXPECT_EQ(tuner.status(), QStringLiteral("Off"));
    time.advance(2);
    EXPECT_FALSE(tuner.musicState().musicPlaying());
}

// Music's play is on its way before anyone hears of the tune: the views following
// the tuner's signals and the switch sound take their turn while Music starts. Each
// observer waits (in real time, the queue's thread being real) for the play script.
TEST_F(TunerAlone, ObserversOfATuneFindItsPlayAlreadyOnItsWayToMusic)
{
    QStringList heardBeforeThePlay;
    const auto playOnItsWay = [this, &heardBeforeThePlay](const QString& observer) {
        QDeadlineTimer patience(10'000);
        while (countOf<MusicScript::PlayTrack>() == 0 && !patience.hasExpired())
            QThread::msleep(1);
        if (countOf<MusicScript::PlayTrack>() == 0)
            heardBeforeThePlay.append(observer);
    };
    QObject::connect(&tuner, &Tuner::isOnChanged, [&] { playOnItsWay(QStringLiteral("isOn")); });
    QObject::connect(&tuner, &Tuner::tunedIDChanged, [&] { playOnItsWay(QStringLiteral("tunedID")); });
    QObject::connect(&tuner, &Tuner::statusChanged, [&] { playOnItsWay(QStringLiteral("status")); });
    tuner.switchSoundPlayer = [&] { playOnItsWay(QStringLiteral("switch sound")); };

    tuner.switchOn();
    EXPECT_EQ(heardBeforeThePlay, QStringList());
    EXPECT_TRUE(tuner.isTuning()) << "the state it tells is the tune's";
    EXPECT_EQ(noted, QStringList{P1});
    time.advance(2);
    EXPECT_EQ(tuner.status(), QStringLiteral("Live"));
    EXPECT_EQ(countOf<MusicScript::PlayTrack>(), 1);
}

TEST_F(TunerAlone, AStationWithoutASourceStaysTuning)
{
    lineup.setFocused(2);
    tuner.switchOn();
    time.advance(5);
    EXPECT_EQ(tuner.status(), QStringLiteral("Tuning…"));
    EXPECT_EQ(countOf<MusicScript::PlayTrack>(), 0);
}

// Music moving on long before the clock's song ends asks for the station's songs
// again, each time: a read that could not be queued leaves no check waiting for an
// answer that never comes.
TEST_F(TunerAlone, EachEarlyMoveOfMusicAsksForTheSongsAgainWhenNoReadWasQueued)
{
    tuner.switchOn();
    time.advance(10);
    ASSERT_TRUE(tuner.isLive());
    for (int move = 1; move <= 2; ++move) {
        SCOPED_TRACE(move);
        const int playing = music().player().index;
        ASSERT_GT(playing, 0);
        ASSERT_TRUE(music().userPlays(P1, playing % 3 + 1));
        settle();
        time.advance(10);
        EXPECT_EQ(reloaded.size(), move) << "Music moved on early";
    }
    EXPECT_TRUE(tuner.isOn());
}

} // namespace tuner_test
