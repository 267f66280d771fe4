/*
 * Tests a cache of decoded pictures on virtual time. Each picture comes from a caller-supplied
 * maker. picture() returns a null image until the maker has run, and time.advance(0) lets the
 * pending making finish and emit arrived. The tests check that asking twice makes a picture once,
 * that the byte bound drops the least recently asked pictures first, and that a picture still held
 * by a caller stays. The fixture declares time before covers, so the virtual clock is installed
 * before the cache is built.
 */
#include "platform/time/VirtualTime.h"
#include "radio/DecodedCovers.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>

#include <atomic>

namespace decoded_covers_test {

// Each picture is 100 × 100 at 4 bytes a pixel, so 40000 bytes, and the colour follows n, so
// pictures of different n compare unequal. n must stay within 0–255 for the channels to be valid.
QImage square(int n)
{
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(qRgb(n, 255 - n, 0));
    return image;
}

DecodedCovers::Key key(int n)
{
    return {9, quint64(n), 0, 0, 0, 100};
}

class DecodedCoversTest : public ::testing::Test {
protected:
    DecodedCoversTest() { time.install(); }

    // What makes picture n, counting each time it is made.
    DecodedCovers::Make make(int n)
    {
        return [this, n] {
            ++made;
            return square(n);
        };
    }

    VirtualTime time;
    // Atomic because the test reads the count while the maker may run on another thread.
    std::atomic<int> made{0};
    // Room for three of the pictures.
    DecodedCovers covers{3 * square(0).sizeInBytes()};
};

TEST_F(DecodedCoversTest, APictureIsMadeOnceOffTheMainThreadAndThenKept)
{
    QSignalSpy arrived(&covers, &DecodedCovers::arrived);
    EXPECT_TRUE(covers.picture(key(1), make(1)).isNull()) << "none until it is made";
    EXPECT_TRUE(covers.picture(key(1), make(1)).isNull());
    EXPECT_EQ(covers.making(), 1) << "asked twice, made once";
    time.advance(0);
    EXPECT_EQ(made, 1);
    EXPECT_GE(arrived.count(), 1) << "the views are told to ask again";
    EXPECT_EQ(covers.picture(key(1), make(1)), square(1));
    EXPECT_EQ(covers.picture(key(1), make(1)).cacheKey(), covers.kept(key(1)).cacheKey()) << "the same picture";
    EXPECT_EQ(made, 1);
    EXPECT_EQ(covers.keptBytes(), square(1).sizeInBytes());
}

TEST_F(DecodedCoversTest, KeepsWithinItsBoundTheLeastRecentlyAskedGoingFirst)
{
    for (int n = 1; n <= 3; ++n)
        covers.picture(key(n), make(n));
    time.advance(0);
    // Keys 1–3 fill the three-picture room, and asking for 1 again makes 2 and 3 the oldest.
    // Adding 4 and 5 then drops exactly 2 and 3.
    covers.picture(key(1), make(1));  // asked again: now the most recent
    for (int n = 4; n <= 5; ++n)
        covers.picture(key(n), make(n));
    time.advance(0);
    EXPECT_LE(covers.keptBytes(), covers.keptBytesAtMost());
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(covers.kept(key(n)).isNull(), n == 2 || n == 3) << n;
    // A picture dropped is made again, alike, when asked again.
    EXPECT_TRUE(covers.picture(key(2), make(2)).isNull());
    time.advance(0);
    EXPECT_EQ(covers.picture(key(2), make(2)), square(2));
    // Five first makings plus the remaking of 2.
    EXPECT_EQ(made, 6);
    EXPECT_LE(covers.keptBytes(), covers.keptBytesAtMost());
}

TEST_F(DecodedCoversTest, APictureAViewStillShowsIsNeverDropped)
{
    covers.picture(key(1), make(1));
    time.advance(0);
    const QImage shown = covers.picture(key(1), make(1));
    for (int n = 2; n <= 8; ++n)
        covers.picture(key(n), make(n));
    time.advance(0);
    EXPECT_EQ(covers.kept(key(1)).cacheKey(), shown.cacheKey()) << "oldest, but shown";
    EXPECT_EQ(covers.picture(key(1), make(1)), square(1)) << "no blank while it shows";
    // What the bound drops are the pictures no one else holds: those kept besides
    // the shown one stay within it.
    EXPECT_LE(covers.keptBytes() - shown.sizeInBytes(), covers.keptBytesAtMost());
    // Keys 1–8 each made once. Key 1 was never remade even though it was the oldest.
    EXPECT_EQ(made, 8);
}

} // namespace decoded_covers_test
