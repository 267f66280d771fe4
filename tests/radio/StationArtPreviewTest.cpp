// The station art's preview: the artwork of the song the station under the needle
// plays now, from Music or else the web, on virtual time, through the radio.

#include "radio/Radio.h"

#include "music/ArtworkSearch.h"
#include "platform/time/Clock.h"
#include "radio/Lineup.h"
#include "radio/RadioDefaults.h"
#include "radio/StationArt.h"
#include "radio/StationList.h"
#include "support/HeldSearch.h"
#include "support/RadioFixture.h"

#include <QImage>

#include <gtest/gtest.h>

namespace station_art_preview_test {

const QString P1 = playlistID(1);  // Music has artwork for its songs
const QString P2 = playlistID(2);  // Music has none: the web is asked
const QString P3 = playlistID(3);  // no songs, so no schedule
const QString kAlbum = MusicBridge::albumID(QStringLiteral("Elsewhere"), QStringLiteral("Someone Else"));
// Quiet stations for the needle to pass over.
const QStringList kPassing{playlistID(4), playlistID(5), playlistID(6), playlistID(7), playlistID(8)};
const QString kLong = playlistID(9);  // more songs than the cache holds

QImage webCover()
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(qRgb(10, 200, 30));
    return image;
}

class RadioPreview : public RadioFixture {
protected:
    RadioPreview()
    {
        library.playlist(P1, QStringLiteral("Jazz FM"), 3)
            .playlist(P2, QStringLiteral("Rock FM"), 3)
            .playlist(P3, QStringLiteral("Empty FM"), 0)
            .album(QStringLiteral("Elsewhere"), QStringLiteral("Someone Else"), 2);
        for (const QString& id : kPassing)
            library.playlist(id, QStringLiteral("Station ") + id.right(1), 2);
        library.playlist(kLong, QStringLiteral("Long FM"), 90);
        for (MusicTrack& track : library.library.tracks) {
            if (track.album == QLatin1String("Rock FM"))
                track.artwork.clear();
        }
        setLibrary(library);
        RadioDefaults::setTexts(RadioDefaults::stations, QStringList{P1, P2, P3, kAlbum} + kPassing + QStringList{kLong});
    }

    ~RadioPreview() override
    {
        // No late Music answer may reach for the real search.
        radio.reset();
        settle();
    }

    // The radio off, its loads done, the needle on P1 with its preview loaded.
    Radio& start()
    {
        Radio& r = startRadio();
        needleOn(P1);
        time.advance(1);
        // Loading the stations also searched the web for their mosaics: only the
        // preview's searches count from here.
        search.calls.clear();
        return r;
    }

    // What the dial motion does when the needle comes to a station.
    void needleOn(const QString& id)
    {
        for (qsizetype i = 0; i < radio->lineup().stations().size(); ++i) {
            if (radio->lineup().stations()[i].id == id) {
                radio->lineup().setFocused(int(i));
                radio->stationArt().updatePreview();
                return;
            }
        }
        ADD_FAILURE() << "no station " << qPrintable(id);
    }

    Station::Song songNow(const QString& id) const
    {
        const std::optional<Station> station = radio->lineup().stationWithID(id);
        const std::optional<Station::Song> song =
            station ? station->nowPlaying(Clock::shared().now()) : std::nullopt;
        EXPECT_TRUE(song) << qPrintable(id);
        return song.value_or(Station::Song());
    }

    QString trackIDNow(const QString& id) const
    {
        return radio->lineup().stationWithID(id)->trackIDs.value(songNow(id).number - 1);
    }

    // Music's artwork of the song the station plays now.
    QImage musicArtwork(const QString& id) const
    {
        const QString trackID = trackIDNow(id);
        for (const MusicTrack& track : library.library.tracks) {
            if (track.id == trackID)
                return QImage::fromData(track.artwork);
        }
        ADD_FAILURE() << "no track " << qPrintable(trackID);
        return {};
    }

    QList<MusicScript::ReadArtwork> artworkReads() const
    {
        QList<MusicScript::ReadArtwork> reads;
        for (const MusicScript::Command& command : commands()) {
            if (const auto* read = std::get_if<MusicScript::ReadArtwork>(&command))
                reads.append(*read);
        }
        return reads;
    }

    // The track that Music must be asked about for the song on the station now.
    MusicScript::TrackReference referenceNow(const QString& id) const
    {
        if (id.startsWith(u"album:"))
            return {MusicScript::TrackReference::Kind::LibraryID, trackIDNow(id), 0};
        return {MusicScript::TrackReference::Kind::PlaylistIndex, id, songNow(id).number};
    }

    LibraryBuilder library;
    HeldSearch search;
    SharedInstance<ArtworkSearch>::Scope searchInstalled{search};
};

TEST_F(RadioPreview, NeedleShowsMusicArtworkOfTheScheduledSongAfterAShortPause)
{
    Radio& r = start();
    ASSERT_FALSE(r.stationArt().previewArtwork().isNull());
    EXPECT_EQ(r.stationArt().previewArtwork(), musicArtwork(P1));

    for (const QString& id : {kAlbum, kPassing[0]}) {
        SCOPED_TRACE(qPrintable(id));
        const QImage before = r.stationArt().previewArtwork();
        const qsizetype reads = artworkReads().size();
        needleOn(id);
        time.advance(0.05);
        EXPECT_EQ(artworkReads().size(), reads) << "nothing is asked before the needle rests";
        EXPECT_EQ(r.stationArt().previewArtwork(), before);
        time.advance(0.05);
        ASSERT_EQ(artworkReads().size(), reads + 1);
        const MusicScript::ReadArtwork read = artworkReads().last();
        ASSERT_EQ(read.blocks.size(), 1);
        EXPECT_EQ(read.blocks[0].track, referenceNow(id));
        EXPECT_EQ(r.stationArt().previewArtwork(), musicArtwork(id));
    }
    EXPECT_TRUE(search.calls.isEmpty());
}

TEST_F(RadioPreview, PreviewKeyNamesTheSongWhoseArtworkShowsOrLoads)
{
    Radio& r = start();
    const auto keyOf = [this](const QString& id) -> QString { return id + u'#' + QString::number(songNow(id).number); };
    EXPECT_EQ(r.stationArt().previewKey(), keyOf(P1));

    QStringList seen;
    QObject watching;  // goes before `seen`
    QObject::connect(&r.stationArt(), &StationArt::previewKeyChanged, &watching, [&] { seen.append(r.stationArt().previewKey()); });
    needleOn(kAlbum);
    EXPECT_TRUE(seen.isEmpty()) << "the key changes when the load begins, not before";
    time.advance(0.1);
    EXPECT_EQ(seen, QStringList{keyOf(kAlbum)});
    // A cached song takes its key at once; the same song again changes nothing.
    needleOn(P1);
    needleOn(P1);
    EXPECT_EQ(seen, (QStringList{keyOf(kAlbum), keyOf(P1)}));
    // No preview on the placeholder, nor on a station without a schedule.
    needleOn(QString());
    needleOn(P3);
    EXPECT_EQ(seen, (QStringList{keyOf(kAlbum), keyOf(P1), QString()}));
    EXPECT_EQ(r.stationArt().previewKey(), QString());
}

TEST_F(RadioPreview, SongWithoutMusicArtworkIsLookedUpOnTheWeb)
{
    Radio& r = start();
    needleOn(P2);
    time.advance(0.1);
    EXPECT_TRUE(r.stationArt().previewArtwork().isNull()) << "the last song's artwork does not stay while loading";
    ASSERT_EQ(search.calls.size(), 1);
    const Station::Song song = songNow(P2);
    EXPECT_EQ(search.calls[0].title, song.title);
    EXPECT_EQ(search.calls[0].artist, song.artist);

    search.answer(0, webCover());
    settle();
    EXPECT_EQ(r.stationArt().previewArtwork(), webCover());
}

TEST_F(RadioPreview, ArtworkFoundOnceShowsAtOnceOnReturn)
{
    Radio& r = start();
    needleOn(P2);
    time.advance(0.1);
    search.answer(0, webCover());
    settle();
    needleOn(kAlbum);
    time.advance(0.1);
    const qsizetype reads = artworkReads().size();

    for (const QString& id : {P1, P2}) {
        SCOPED_TRACE(qPrintable(id));
        needleOn(id);
        EXPECT_EQ(r.stationArt().previewArtwork(), id == P1 ? musicArtwork(P1) : webCover()) << "no pause for a cached song";
        time.advance(1);
    }
    EXPECT_EQ(artworkReads().size(), reads);
    EXPECT_EQ(search.calls.size(), 1);
}

TEST_F(RadioPreview, ClearingTheArtworkForgetsWhoseItWas)
{
    // Each way of showing no artwork, then back to the song that was on show.
    struct Case {
        const char* name;
        std::function<void()> clear;
    };
    const QList<Case> cases{
        {"the placeholder", [this] { needleOn(QString()); }},
        {"a station without schedule", [this] { needleOn(P3); }},
        {"an album gone from the library",
         [this] {
             radio->stationList().library().setAllAlbums({});
             needleOn(kAlbum);
         }},
    };
    Radio& r = start();
    const QImage shown = musicArtwork(P1);
    const QList<AlbumInfo> albums = r.stationList().library().allAlbums();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(r.stationArt().previewArtwork(), shown);
        const qsizetype reads = artworkReads().size();

        c.clear();
        EXPECT_TRUE(r.stationArt().previewArtwork().isNull());
        time.advance(1);
        EXPECT_EQ(artworkReads().size(), reads) << "nothing is loaded for it";

        needleOn(P1);
        EXPECT_EQ(r.stationArt().previewArtwork(), shown) << "the same song's artwork comes back at once";
        r.stationList().library().setAllAlbums(albums);
    }
}

TEST_F(RadioPreview, SongTheWebDidNotFindIsLookedUpAgainOnReturn)
{
    Radio& r = start();
    needleOn(P2);
    time.advance(0.1);
    ASSERT_EQ(search.calls.size(), 1);
    search.answer(0, QImage());
    settle();
    EXPECT_TRUE(r.stationArt().previewArtwork().isNull());

    needleOn(QString());
    needleOn(P2);
    time.advance(0.1);
    ASSERT_EQ(search.calls.size(), 2);
    search.answer(1, webCover());
    settle();
    EXPECT_EQ(r.stationArt().previewArtwork(), webCover());
}

TEST_F(RadioPreview, TurningPastStationsLoadsOnlyWhereTheNeedleRests)
{
    Radio& r = start();
    const qsizetype reads = artworkReads().size();
    for (const QString& id : kPassing) {
        needleOn(id);
        time.advance(0.05);
    }
    EXPECT_EQ(artworkReads().size(), reads);
    time.advance(0.05);
    ASSERT_EQ(artworkReads().size(), reads + 1);
    EXPECT_EQ(artworkReads().last().blocks.value(0).track, referenceNow(kPassing.last()));
    EXPECT_EQ(r.stationArt().previewArtwork(), musicArtwork(kPassing.last()));
}

TEST_F(RadioPreview, ArtworkArrivingAfterTheNeedleMovedOnIsKeptForLater)
{
    Radio& r = start();
    holdQueue(1);
    needleOn(kAlbum);
    time.advance(0.1);
    needleOn(kPassing[0]);
    time.advance(0.1);
    // Both loads have begun; the album's answer comes first and must not show.
    QList<QImage> shown;
    QObject watcher;
    QObject::connect(&r.stationArt(), &StationArt::previewArtworkChanged, &watcher, [&] { shown.append(r.stationArt().previewArtwork()); });
    time.advance(2);
    EXPECT_EQ(shown, QList<QImage>{musicArtwork(kPassing[0])});

    const qsizetype reads = artworkReads().size();
    needleOn(kAlbum);
    EXPECT_EQ(r.stationArt().previewArtwork(), musicArtwork(kAlbum));
    time.advance(1);
    EXPECT_EQ(artworkReads().size(), reads);
}

TEST_F(RadioPreview, CacheIsEmptiedWholeWhenItWouldPassItsBound)
{
    Radio& r = start();
    needleOn(kLong);
    const qsizetype index = r.lineup().focused();
    // Puts the station's clock on a song and lets its preview load.
    const auto showSong = [&](int track) {
        r.lineup().changeStation(index, [&](Station& s) { s.reanchor(track, 0, Clock::shared().now()); });
        r.stationArt().updatePreview();
        time.advance(0.1);
    };
    // With P1's song, 81 songs in the cache.
    for (int track = 0; track < 80; ++track)
        showSong(track);
    const qsizetype reads = artworkReads().size();
    showSong(0);
    EXPECT_EQ(artworkReads().size(), reads) << "still cached";

    showSong(80);  // the 82nd
    showSong(0);
    EXPECT_EQ(artworkReads().size(), reads + 2) << "the first song was dropped with all the others";
    showSong(80);
    EXPECT_EQ(artworkReads().size(), reads + 2) << "the newest stays";
}

} // namespace station_art_preview_test
