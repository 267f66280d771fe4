// The album covers of the add list: gathered for a moment, asked in batches of
// twelve, each album once, cut to 64-pixel squares, no second try.

#include "presenters/settings/AlbumArt.h"

#include "support/PictureBytes.h"
#include "support/RadioFixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace album_art_test {

class AlbumArtTest : public RadioFixture {
protected:
    // `count` albums of one song each, with a 300 x 200 cover up to `bareFrom`, none after.
    void makeAlbums(int count, int bareFrom)
    {
        LibraryBuilder builder;
        for (int i = 0; i < count; ++i)
            builder.album(QStringLiteral("Album %1").arg(i), QStringLiteral("Artist"), 1);
        QImage picture(300, 200, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        for (int i = 0; i < builder.library.tracks.size(); ++i)
            builder.library.tracks[i].artwork = i < bareFrom ? pngBytes(picture) : QByteArray();
        setLibrary(builder);
        for (int i = 0; i < count; ++i) {
            albums.append(AlbumInfo{QStringLiteral("album:%1").arg(i, 16, 16, QLatin1Char('0')),
                                    QStringLiteral("Album %1").arg(i), QStringLiteral("Artist"), 1,
                                    builder.library.tracks.at(i).id});
        }
    }
    // Music's artwork reads so far, by how many tracks each asked for.
    QList<int> artworkReads() const
    {
        QList<int> sizes;
        for (const MusicScript::Command& command : commands()) {
            if (const auto* read = std::get_if<MusicScript::ReadArtwork>(&command))
                sizes.append(int(read->blocks.size()));
        }
        return sizes;
    }

    AlbumArt art{bridge, time};
    QList<AlbumInfo> albums;
};

TEST_F(AlbumArtTest, TwentyRowsGoOutAsTwelveThenEightAndEachAlbumOnce)
{
    makeAlbums(20, 20);
    QSignalSpy arrived(&art, &AlbumArt::arrived);
    for (const AlbumInfo& album : albums)
        art.request(album);
    time.advance(0.04);
    EXPECT_TRUE(artworkReads().isEmpty());
    time.advance(0.01);
    settle();
    // The second batch right as the first returned, without another wait.
    EXPECT_EQ(artworkReads(), (QList<int>{12, 8}));
    EXPECT_EQ(arrived.count(), 20);
    const QImage cover = art.image(albums.first().id);
    EXPECT_EQ(cover.size(), QSize(AlbumArt::thumbnailPixels, AlbumArt::thumbnailPixels));

    // A row shown again asks nothing.
    art.request(albums.at(3));
    time.advance(1);
    EXPECT_EQ(artworkReads().size(), 2);
}

TEST_F(AlbumArtTest, AlbumsWithoutAFirstTrackOrACoverAreNeverAskedAgain)
{
    makeAlbums(4, 2);
    AlbumInfo noTrack = albums.at(0);
    noTrack.id = QStringLiteral("album:00000000000000ff");
    noTrack.firstTrack.clear();
    AlbumInfo noHex = albums.at(1);
    noHex.id = QStringLiteral("album:00000000000000fe");
    noHex.firstTrack = QStringLiteral("ghijk");
    // Other characters are dropped, as the bridge keys its reply.
    AlbumInfo dashed = albums.at(1);
    dashed.firstTrack = dashed.firstTrack.left(8) + QStringLiteral("-") + dashed.firstTrack.mid(8);
    for (const AlbumInfo& album : {noTrack, noHex, dashed, albums.at(2), albums.at(3)})
        art.request(album);
    EXPECT_FALSE(art.asked(noTrack.id));
    EXPECT_TRUE(art.asked(noHex.id));
    time.advance(0.05);
    settle();
    EXPECT_FALSE(art.image(dashed.id).isNull());
    // No artwork in Music: the placeholder stays, and the album is not asked again.
    EXPECT_TRUE(art.image(albums.at(2).id).isNull());
    EXPECT_TRUE(art.image(noHex.id).isNull());
    const qsizetype reads = artworkReads().size();
    art.request(albums.at(2));
    time.advance(1);
    EXPECT_EQ(artworkReads().size(), reads);
}

} // namespace album_art_test
