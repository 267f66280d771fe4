/*
 * Checks StationMosaic, the picture drawn from a list of covers. It must match
 * CoversStore::makeMosaic pixel for pixel, and mosaics of equal covers share one drawn image. Only
 * the lately drawn images stay cached, and a thumbnail puts each cover in its own quarter. The
 * VirtualTime fixture covers mosaics built from encoded bytes: image() and thumbnail() are null
 * until the virtual clock advances, and after that they match the mosaic of the decoded pictures.
 * The tests tell a reused image from a redrawn one by cacheKey.
 */
#include "support/PictureBytes.h"
#include "platform/time/VirtualTime.h"
#include "radio/CoversStore.h"
#include "radio/DecodedCovers.h"
#include "radio/StationMosaic.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

namespace station_mosaic_test {

// Builds a cover of one colour with a diagonal in the inverse colour, running from the corner to
// the shorter side. By default the cover is a 300 by 300 square.
QImage cover(QRgb colour, int width = 300, int height = 300)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    // A stripe, so that a scaled or shifted piece would not pass for the right one.
    for (int x = 0; x < std::min(width, height); ++x)
        image.setPixel(x, x, qRgb(255 - qRed(colour), 255 - qGreen(colour), 255 - qBlue(colour)));
    return image;
}

// Compares each list against the mosaic CoversStore draws at coverSize. The lists are one cover,
// two covers of unequal shapes, four covers, four with a null image among them, and five covers.
// An empty list must give a null mosaic.
TEST(StationMosaicTest, DrawsTheSamePixelsAsTheMosaicMadeWhole)
{
    const QImage a = cover(qRgb(200, 0, 0)), b = cover(qRgb(0, 200, 0), 400, 250), c = cover(qRgb(0, 0, 200), 60, 90),
                 d = cover(qRgb(90, 90, 0));
    const QList<QList<QImage>> cases{
        {a}, {b, c}, {a, b, c, d}, {d, QImage(), b, a}, {a, b, c, d, a},
    };
    for (const QList<QImage>& artworks : cases) {
        const StationMosaic mosaic = StationMosaic::fromArtworks(artworks);
        // The result of makeMosaic is dereferenced, so the test expects every non-empty case to
        // produce a picture.
        const QImage whole = *CoversStore::makeMosaic(artworks, CoversStore::coverSize);
        // The streamed list size tells which case failed.
        EXPECT_EQ(mosaic.image(), whole) << artworks.size();
        EXPECT_EQ(mosaic.size(), whole.size()) << artworks.size();
    }
    EXPECT_TRUE(StationMosaic::fromArtworks({}).isNull());
    EXPECT_TRUE(StationMosaic::fromArtworks({}).image().isNull());
}

// Equality and the drawn image follow pixel content, not object identity. Two separately built
// lists of equal covers must give equal mosaics and one shared image.
TEST(StationMosaicTest, MosaicsOfTheSameCoversShareTheirPiecesWhateverObjectsTheyCameFrom)
{
    // Music hands out every track's artwork as new bytes: equal pixels, other images.
    const auto artworks = [] {
        return QList<QImage>{cover(qRgb(10, 20, 30)), cover(qRgb(40, 50, 60)), cover(qRgb(70, 80, 90)),
                             cover(qRgb(1, 2, 3))};
    };
    const StationMosaic first = StationMosaic::fromArtworks(artworks());
    const StationMosaic second = StationMosaic::fromArtworks(artworks());
    EXPECT_EQ(first, second) << "the same pieces";
    EXPECT_EQ(first.image().cacheKey(), second.image().cacheKey()) << "drawn once";

    QList<QImage> other = artworks();
    other[3] = cover(qRgb(3, 2, 1));
    // Changing only the last cover's colour must make the mosaics unequal.
    EXPECT_FALSE(StationMosaic::fromArtworks(other) == first);
}

// Builds drawnKept + 1 distinct mosaics and draws the first one, then each later one. Drawing the
// later ones pushes the first out of the kept set, so drawing it again makes a new image with a
// new cacheKey but the same pixels.
TEST(StationMosaicTest, OnlyTheLatelyDrawnPicturesAreKeptAndAnOlderOneIsDrawnAgainAlike)
{
    QList<StationMosaic> stations;
    for (int i = 0; i < StationMosaic::drawnKept + 1; ++i)
        stations.append(StationMosaic::fromArtworks(
            {cover(qRgb(i, 0, 0)), cover(qRgb(0, i, 0)), cover(qRgb(0, 0, i)), cover(qRgb(i, i, 0))}));
    const QImage firstDrawn = stations.first().image();
    for (qsizetype i = 1; i < stations.size(); ++i) {
        // Each draw here moves the first station one place further from the kept pictures.
        stations[i].image();
        // Shown again while it is among the kept ones: the same picture.
        EXPECT_EQ(stations[i].image().cacheKey(), stations[i].image().cacheKey());
    }
    const QImage again = stations.first().image();
    EXPECT_NE(again.cacheKey(), firstDrawn.cacheKey()) << "dropped and drawn again";
    EXPECT_EQ(again, firstDrawn);
}

// The four flat colours fill the 36-pixel thumbnail left to right, then top to bottom. The centre
// of each 18-pixel quarter lies at 9 or 27 on each axis. For j = 3 the point is x = 9 + 18 = 27, y
// = 9 + 18 = 27, which must be yellow.
TEST(StationMosaicTest, AThumbnailShowsEachCoverInItsQuarterWithoutTheFullPicture)
{
    const QRgb colours[] = {qRgb(250, 0, 0), qRgb(0, 250, 0), qRgb(0, 0, 250), qRgb(250, 250, 0)};
    QList<QImage> artworks;
    for (const QRgb colour : colours) {
        QImage plain(200, 200, QImage::Format_RGB32);
        plain.fill(colour);
        artworks.append(plain);
    }
    const QImage thumbnail = StationMosaic::fromArtworks(artworks).thumbnail(36);
    ASSERT_EQ(thumbnail.size(), QSize(36, 36));
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(QColor(thumbnail.pixel(9 + 18 * (j % 2), 9 + 18 * (j / 2))), QColor(colours[j])) << j;

    // A single cover: the crop made small. A picture as small as asked: itself.
    EXPECT_EQ(StationMosaic::fromArtworks({artworks[1]}).thumbnail(36).size(), QSize(36, 36));
    const QImage tiny = cover(qRgb(5, 5, 5), 20, 20);
    // A picture no bigger than the asked size comes back as the same image, so its cacheKey is
    // kept.
    EXPECT_EQ(StationMosaic(tiny).thumbnail(36).cacheKey(), tiny.cacheKey());
    // A default-constructed mosaic has nothing to scale and gives a null thumbnail.
    EXPECT_TRUE(StationMosaic().thumbnail(36).isNull());
}

// Mosaics kept as their artworks' bytes, as a library's stations are.
class StationMosaicOfBytesTest : public ::testing::Test {
protected:
    // Installs the virtual clock before each test, so decoded results show up only when the test
    // advances it.
    StationMosaicOfBytesTest() { time.install(); }
    VirtualTime time;
};

// Each case goes through PNG bytes, and the expected mosaic is built from QImage::fromData of
// those same bytes, so the encoding cannot make the two differ.
TEST_F(StationMosaicOfBytesTest, DecodedWhenAskedForItDrawsWhatTheDecodedArtworksDraw)
{
    const QImage a = cover(qRgb(200, 0, 0)), b = cover(qRgb(0, 200, 0), 400, 250), c = cover(qRgb(0, 0, 200), 60, 90),
                 d = cover(qRgb(90, 90, 0), 600, 600);
    const QList<QList<QImage>> cases{{a}, {b, c}, {a, b, c, d}, {d, c, b, a, b}};
    for (const QList<QImage>& pictures : cases) {
        SCOPED_TRACE(pictures.size());
        QList<QByteArray> bytes;
        QList<QImage> decoded;
        for (const QImage& picture : pictures) {
            bytes.append(pngBytes(picture));
            decoded.append(QImage::fromData(bytes.last()));
        }
        const StationMosaic mosaic = StationMosaic::fromArtworkBytes(bytes);
        // What the mosaic made of the decoded pictures draws, at once.
        const StationMosaic ofPictures = StationMosaic::fromArtworks(decoded);
        EXPECT_TRUE(mosaic.image().isNull()) << "decoded off the main thread, not at once";
        EXPECT_TRUE(mosaic.thumbnail(64).isNull());
        // One advance of zero seconds is enough for the decoded mosaic and the 64-pixel thumbnail
        // asked for earlier.
        time.advance(0);
        EXPECT_EQ(mosaic.image(), ofPictures.image());
        EXPECT_EQ(mosaic.thumbnail(64), ofPictures.thumbnail(64));
        EXPECT_EQ(mosaic.thumbnail(36), QImage()) << "each side is its own picture";
        // The 36-pixel thumbnail was first asked for after the last advance, so it needs one more.
        time.advance(0);
        EXPECT_EQ(mosaic.thumbnail(36), ofPictures.thumbnail(36));
        EXPECT_EQ(mosaic.size(), ofPictures.size());
        EXPECT_EQ(mosaic.decodedImage(), ofPictures.image());
    }
    EXPECT_TRUE(StationMosaic::fromArtworkBytes({}).isNull());
    EXPECT_TRUE(StationMosaic::fromArtworkBytes({}).image().isNull());
}

// Equal byte contents in separate arrays must give equal mosaics and decode to one shared image.
TEST_F(StationMosaicOfBytesTest, MosaicsOfTheSameBytesShareThemAndTheirPictures)
{
    // Music hands out every track's artwork as new bytes: equal contents, other arrays.
    const auto artworks = [] {
        return QList<QByteArray>{pngBytes(cover(qRgb(11, 20, 30))), pngBytes(cover(qRgb(41, 50, 60))),
                                 pngBytes(cover(qRgb(71, 80, 90))), pngBytes(cover(qRgb(2, 2, 3)))};
    };
    const StationMosaic first = StationMosaic::fromArtworkBytes(artworks());
    const StationMosaic second = StationMosaic::fromArtworkBytes(artworks());
    EXPECT_EQ(first, second);
    first.image();
    time.advance(0);
    // The second mosaic was never asked for before the advance, yet it returns the image decoded
    // for the first.
    EXPECT_EQ(second.image().cacheKey(), first.image().cacheKey()) << "decoded once";
    QList<QByteArray> other = artworks();
    other[3] = pngBytes(cover(qRgb(3, 2, 2)));
    EXPECT_FALSE(StationMosaic::fromArtworkBytes(other) == first);
}

} // namespace station_mosaic_test
