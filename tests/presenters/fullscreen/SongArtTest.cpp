#include "presenters/fullscreen/SongArt.h"

#include "support/HeldSearch.h"
#include "support/PictureBytes.h"
#include "support/RadioFixture.h"

#include "radio/Lineup.h"
#include "radio/Radio.h"
#include "radio/RadioDefaults.h"

#include <QImage>

namespace song_art_test {

QImage picture(QRgb colour)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

class SongArtTest : public RadioFixture {
protected:
    // "Jazz FM" (P1), three songs; the first two have covers in Music (red, green),
    // the third none. Reversed: the same songs in the opposite order.
    Radio& startJazz(bool reversed = false)
    {
        LibraryBuilder library;
        library.playlist(playlistID(1), QStringLiteral("Jazz FM"), 3);
        library.library.tracks[0].artwork = pngBytes(picture(qRgb(255, 0, 0)));
        library.library.tracks[1].artwork = pngBytes(picture(qRgb(0, 255, 0)));
        library.library.tracks[2].artwork.clear();
        if (reversed)
            std::reverse(library.library.playlists[0].trackIDs.begin(), library.library.playlists[0].trackIDs.end());
        radio.reset();
        setLibrary(library);
        RadioDefaults::setTexts(RadioDefaults::stations, {playlistID(1)});
        Radio& r = startRadio();
        // The radio's own cover reads are done before the cache's are counted.
        time.advance(5);
        return r;
    }

    // Artwork reads of one song each: the cache's (the radio reads covers in batches).
    int songReads() const
    {
        int n = 0;
        for (const MusicScript::Command& command : commands()) {
            if (const auto* read = std::get_if<MusicScript::ReadArtwork>(&command))
                n += read->blocks.size() == 1 ? 1 : 0;
        }
        return n;
    }

    // Looks the song up and lets the fetch run to its end.
    QImage lookUpAndSettle(const Station& station, int track)
    {
        art.lookup(radio->stationList(), station, track);
        settle();
        return art.lookup(radio->stationList(), station, track);
    }

    HeldSearch web;
    SharedInstance<ArtworkSearch>::Scope webInstalled{web};
    SongArt art{bridge};
};

TEST_F(SongArtTest, SongDrawnEverySecondIsFetchedOnceFromMusicOnTheNextTurn)
{
    Radio& r = startJazz();
    const Station station = r.lineup().focusedStation();
    const int readsBefore = songReads();

    // The lookup itself only notes the song: nothing reaches Music while drawing.
    EXPECT_TRUE(art.lookup(r.stationList(), station, 1).isNull());
    EXPECT_EQ(songReads(), readsBefore);
    for (int second = 0; second < 5; ++second) {
        art.lookup(r.stationList(), station, 1);
        time.advance(1);
    }
    EXPECT_EQ(songReads(), readsBefore + 1);
    EXPECT_EQ(art.lookup(r.stationList(), station, 1).pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_TRUE(web.calls.isEmpty());
}

TEST_F(SongArtTest, WithoutArtworkInMusicTheWebIsAskedAndAFailureIsNotRetriedUntilAFlush)
{
    Radio& r = startJazz();
    const Station station = r.lineup().focusedStation();
    EXPECT_TRUE(lookUpAndSettle(station, 3).isNull());
    ASSERT_EQ(web.calls.size(), 1);
    EXPECT_EQ(web.calls[0].title, station.trackNames[2]);
    EXPECT_EQ(web.calls[0].artist, station.artists.value(2));

    // A reply that is no picture (the search gives null): nothing is stored or asked again.
    web.answer(0, QImage());
    settle();
    const int reads = songReads();
    time.advance(3);
    EXPECT_TRUE(art.lookup(r.stationList(), station, 3).isNull());
    settle();
    EXPECT_EQ(songReads(), reads);
    EXPECT_EQ(web.calls.size(), 1);

    // A flush forgets the failure: the song is fetched again, and the web's answer shows.
    for (int i = 0; i <= SongArt::flushAbove + 1; ++i)
        art.store(picture(qRgb(0, 0, i)), QStringLiteral("filler#%1#").arg(i));
    EXPECT_TRUE(lookUpAndSettle(station, 3).isNull());
    ASSERT_EQ(web.calls.size(), 2);
    web.answer(1, picture(qRgb(0, 0, 255)));
    settle();
    EXPECT_EQ(art.lookup(r.stationList(), station, 3).pixel(0, 0), qRgb(0, 0, 255));
}

TEST_F(SongArtTest, AnAlbumGoneFromTheLibraryAsksMusicNothing)
{
    Radio& r = startJazz();
    Station album = stationWithSongs(QStringLiteral("album:00000000000000aa"), 3);
    const int reads = songReads();
    EXPECT_TRUE(lookUpAndSettle(album, 2).isNull());
    EXPECT_EQ(songReads(), reads);
    ASSERT_EQ(web.calls.size(), 1);
    EXPECT_EQ(web.calls[0].title, album.trackNames[1]);
    (void)r;
}

TEST_F(SongArtTest, StoringPastSixtyImagesKeepsOnlyTheNewOneAndForgetsTheAskedSongs)
{
    startJazz();
    art.lookup(radio->stationList(), radio->lineup().focusedStation(), 1);
    for (int i = 0; i <= SongArt::flushAbove; ++i)
        art.store(picture(qRgb(0, 0, i)), QStringLiteral("s#%1#").arg(i));
    EXPECT_EQ(art.count(), SongArt::flushAbove + 1);
    EXPECT_TRUE(art.isAsked(SongArt::key(radio->lineup().focusedStation(), 1)));

    art.store(picture(qRgb(1, 2, 3)), QStringLiteral("last#1#"));
    EXPECT_EQ(art.count(), 1);
    EXPECT_FALSE(art.isAsked(SongArt::key(radio->lineup().focusedStation(), 1)));
    settle();
}

TEST_F(SongArtTest, TheKeyFollowsTheSongSoAReorderedPlaylistShowsTheRightCovers)
{
    Radio& r = startJazz();
    const Station before = r.lineup().focusedStation();
    EXPECT_EQ(SongArt::key(before, 1), playlistID(1) + QStringLiteral("#1#") + before.trackIDs[0]);
    EXPECT_EQ(lookUpAndSettle(before, 1).pixel(0, 0), qRgb(255, 0, 0));

    // The playlist is reversed in Music and the radio reloads it: its first song is
    // now the one without art, its third the red one.
    const Station after = startJazz(true).lineup().focusedStation();
    ASSERT_EQ(after.trackIDs.value(0), before.trackIDs.value(2));

    EXPECT_NE(SongArt::key(after, 1), SongArt::key(before, 1));
    const qsizetype searches = web.calls.size();
    EXPECT_TRUE(lookUpAndSettle(after, 1).isNull());
    ASSERT_EQ(web.calls.size(), searches + 1) << "the new first song has no art in Music";
    EXPECT_EQ(web.calls.last().title, after.trackNames[0]);
    EXPECT_EQ(lookUpAndSettle(after, 3).pixel(0, 0), qRgb(255, 0, 0));
}

TEST_F(SongArtTest, AStationIdWithAQuoteAndALineBreakReachesMusicAsHexDigitsOnly)
{
    Radio& r = startJazz();
    const Station odd = stationWithSongs(QStringLiteral("F0\"1'\n2"), 2);
    const int reads = songReads();
    lookUpAndSettle(odd, 1);
    EXPECT_EQ(songReads(), reads + 1) << "the script was well formed";
    for (const QString& source : host.sources())
        EXPECT_FALSE(source.contains(QStringLiteral("1'\n2"))) << qPrintable(source);
    (void)r;
}

} // namespace song_art_test
