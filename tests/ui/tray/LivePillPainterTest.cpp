// The live pill's one painter, by its pixels: the capsule's width from the icon's
// to the whole pill, its side, the row flush with its trailing edge, the fading
// song and the live dot.

#include "ui/tray/LivePillPainter.h"

#include "platform/files/Defaults.h"
#include "platform/screen/ReduceMotion.h"
#include "support/TestEnvironment.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace live_pill_painter_test {

// Decodes UTF-8 literals, so the en dash in the song texts reaches QString intact.
QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// A fixed instant, 1000 seconds past referenceDate, so each paint without an explicit time draws
// the same frame.
constexpr double now = referenceDate + 1000;

class LivePillPainterTest : public testing::Test {
public:
    // The painter is always told the logical 172×24 size; the image holds that times the ratio in
    // pixels, e.g. 344×48 at ratio 2, so checks at ratio 1 read points directly.
    QImage paint(const LivePillFace& face, double ratio = 1, EpochSeconds at = now)
    {
        QImage image(QSize(int(172 * ratio), int(24 * ratio)), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter p(&image);
        painter.paint(p, QSizeF(172, 24), face, at, ratio);
        return image;
    }
    // The columns where the middle row is opaque, first and last.
    static std::pair<int, int> capsuleColumns(const QImage& image)
    {
        const int y = image.height() / 2;
        int first = -1;
        int last = -1;
        for (int x = 0; x < image.width(); ++x) {
            // first keeps the first fully opaque column met; last is overwritten by each later
            // one.
            if (qAlpha(image.pixel(x, y)) == 255) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        // Both stay -1 when no column of the middle row is fully opaque.
        return {first, last};
    }
    // Pixels brighter than mid-grey within columns [from, to).
    static int whitePixels(const QImage& image, int from, int to)
    {
        int count = 0;
        // A pixel counts only if both brighter than mid-grey and mostly opaque, so neither the
        // black capsule nor the transparent surround adds anything.
        for (int x = from; x < to; ++x)
            for (int y = 0; y < image.height(); ++y)
                count += qGray(image.pixel(x, y)) > 128 && qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
        return count;
    }
    static int redPixels(const QImage& image)
    {
        int count = 0;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y) {
                const QColor c = image.pixelColor(x, y);
                // Strong red with little green, mostly opaque: the live dot, not white ink.
                count += c.red() > 200 && c.green() < 120 && c.alpha() > 200 ? 1 : 0;
            }
        return count;
    }

    // Holds the defaults the scrolling test writes the reduce-motion setting into.
    TestEnvironment environment;
    // One painter across paints, so the measurement and strip counters it keeps carry over between
    // frames.
    LivePillPainter painter;
    LivePillFace face{S("Blue"), true, true, true};
};

TEST_F(LivePillPainterTest, CapsuleWidensFromTheIconToTheWholePill)
{
    struct Case {
        double reveal, rolled;
        bool fromLeft;
        int first, last;  // the capsule's columns on its middle row
    };
    // m + (W − m) × reveal, m the smaller of W and the icon's width.
    const Case cases[] = {
        {1, 24, false, 0, 171}, {0, 24, false, 148, 171}, {0, 24, true, 0, 23},
        {0.5, 24, false, 74, 171}, {0, 400, false, 0, 171},
    };
    // Worked through the formula with W = 172 and an icon 24 wide: reveal 0 leaves 24 columns,
    // 148–171 at the trailing edge or 0–23 from the left; reveal 0.5 gives 24 + 148 × 0.5 = 98,
    // columns 74–171; rolled 400 exceeds W, so m = 172 and the capsule is whole even at reveal 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "reveal " << c.reveal << ", rolled " << c.rolled << ", from left "
                                        << c.fromLeft);
        face.reveal = c.reveal;
        face.rolled = c.rolled;
        face.fromLeft = c.fromLeft;
        const QImage image = paint(face);
        const auto [first, last] = capsuleColumns(image);
        // A column of slack for the capsule's rounded, antialiased ends.
        EXPECT_NEAR(first, c.first, 1);
        EXPECT_NEAR(last, c.last, 1);
        // The capsule spans rows 2 to 21, so row 0 just inside its first column is still
        // transparent.
        EXPECT_EQ(qAlpha(image.pixel(c.first + 1, 0)), 0) << "20 tall in 24: a row free above";
        EXPECT_EQ(image.pixel((first + last) / 2, 3), qRgb(0, 0, 0)) << "black, above the row";
        const QRectF capsule = LivePillPainter::capsule(QSizeF(172, 24), face);
        EXPECT_EQ(capsule.height(), 20);
        EXPECT_EQ(capsule.top(), 2);
    }
}

TEST_F(LivePillPainterTest, RowIsFlushWithTheTrailingEdgeAndTheSongFades)
{
    // Rolled up to the icon's width, only the radio shows.
    face.reveal = 0;
    // Reveal 0 leaves the capsule only over columns 148–171, so every white pixel must fall there.
    QImage image = paint(face);
    EXPECT_GT(whitePixels(image, 148, 172), 10) << "the radio";
    EXPECT_EQ(whitePixels(image, 0, 148), 0);
    EXPECT_GT(redPixels(image), 2) << "the live dot";

    // Out: the stop control at the left end, within the click's reach, and the song.
    face.reveal = 1;
    image = paint(face);
    // The row ends at the trailing edge, 172, so it starts at 172 − rowWidth; the stop begins one
    // padding further in.
    const double stopLeft = 172 - LivePillPainter::rowWidth() + LivePillPainter::padding;
    EXPECT_GT(whitePixels(image, int(stopLeft), int(stopLeft + LivePillPainter::stopWidth)), 5) << "the stop";
    EXPECT_LT(stopLeft + LivePillPainter::stopWidth, 30) << "the stop lies in the first 30 points";
    // Kept as the full-strength reference for the dimmed case below.
    const int song = whitePixels(image, 40, 140);
    EXPECT_GT(song, 20);

    face.songOpacity = 0;
    image = paint(face);
    EXPECT_EQ(whitePixels(image, 0, 140), 0) << "song and stop hidden";
    EXPECT_GT(whitePixels(image, 148, 172), 10) << "the radio stays";

    face.songOpacity = 1;
    face.live = false;
    face.musicPlaying = false;
    image = paint(face);
    EXPECT_EQ(redPixels(image), 0) << "no dot while paused";
    // Dimmed, fewer of the song's pixels clear the grey-128 threshold, so fewer than half the full
    // count shows the dimming.
    EXPECT_LT(whitePixels(image, 40, 140), song / 2) << "the song dimmed to 0.55";
}

TEST_F(LivePillPainterTest, LongSongScrollsShortOneStandsUnlessMotionIsReduced)
{
    struct Case {
        const char* text;
        bool reduceMotion;
        bool scrolls;
    };
    const Case cases[] = {
        {"Blue", false, false},
        {"So What – Miles Davis, Kind of Blue (Legacy Edition)", false, true},
        {"So What – Miles Davis, Kind of Blue (Legacy Edition)", true, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Written before each paint, so the painter sees this case's setting when it decides
        // whether to scroll.
        environment.defaults().setValueIn(Defaults::globalDomain, ReduceMotion::key, c.reduceMotion);
        face.text = S(c.text);
        // The image is discarded; only the painter's state after the paint is checked.
        paint(face, 2);
        EXPECT_EQ(painter.songScrolls(), c.scrolls);
    }
    // One measurement per text, however many frames.
    const int measured = painter.song().measurements();
    for (int frame = 0; frame < 5; ++frame)
        paint(face, 2);
    EXPECT_EQ(painter.song().measurements(), measured);
}

TEST_F(LivePillPainterTest, ScrollingSongFadesIntoTheCapsuleAtBothEdgesAndIsWholeBetween)
{
    face.text = S("So What (Legacy Edition, Remastered 2009) [Live at the Village Vanguard]");
    for (const double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(testing::Message() << "ratio " << ratio);
        const QRectF box = LivePillPainter::songBox(QSizeF(172, 24), face);
        // Points times the ratio give pixel columns: the left edge rounded, the width rounded up
        // so the last partial column is included.
        const int left = int(std::round(box.x() * ratio));
        const int width = int(std::ceil(LivePillPainter::songWidth * ratio));
        // The brightest grey each column shows as the song passes under it.
        std::vector<int> brightest(width, 0);
        for (int frame = 0; frame < 60; ++frame) {
            // 60 frames 0.37 s apart span about 22 s, letting the long text pass under each
            // column.
            const QImage image = paint(face, ratio, now + frame * 0.37);
            for (int x = 0; x < width; ++x)
                for (int y = 0; y < image.height(); ++y)
                    brightest[x] = std::max(brightest[x], qGray(image.pixel(left + x, y)));
        }
        EXPECT_LT(brightest.front(), 30) << "the first column all but black";
        EXPECT_LT(brightest.back(), 30) << "the last column all but black";
        EXPECT_GT(brightest[width / 2], 220) << "the middle at full strength";
        // One twentieth in from each edge is still inside the fade, so it must stay under three
        // quarters of the middle's brightness.
        EXPECT_LT(brightest[width / 20], brightest[width / 2] * 3 / 4) << "fading in from the left";
        EXPECT_LT(brightest[width - 1 - width / 20], brightest[width / 2] * 3 / 4) << "fading out to the right";
    }
}

TEST_F(LivePillPainterTest, SongRepaintedAloneMatchesTheWholeAndItsStripIsDrawnOnce)
{
    face.text = S("So What (Legacy Edition, Remastered 2009) [Live at the Village Vanguard]");
    struct Case {
        double ratio;
        double seconds;  // after the whole was painted
    };
    const Case cases[] = {{1, 0.05}, {1, 0.5}, {1, 3.7}, {1, 61.3}, {2, 0.05}, {2, 2.2}, {1.5, 7.9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ratio " << c.ratio << ", " << c.seconds << " s");
        QImage partial = paint(face, c.ratio);
        const QImage before = partial;
        {
            QPainter p(&partial);
            // Only the song is painted over the earlier whole frame, at the later time.
            painter.paintSong(p, QSizeF(172, 24), face, now + c.seconds, c.ratio);
        }
        EXPECT_NE(partial, before) << "the song moved on";
        // The song-only repaint must equal, pixel for pixel, a whole frame painted at that moment.
        EXPECT_EQ(partial, paint(face, c.ratio, now + c.seconds));
    }
    // One strip a ratio, however many frames; another text draws another.
    const int drawn = painter.stripsDrawn();
    for (int frame = 0; frame < 5; ++frame)
        paint(face, 1.5, now + frame / 30.0);
    EXPECT_EQ(painter.stripsDrawn(), drawn);
    face.text += S(" (Take 2)");
    paint(face, 1.5);
    EXPECT_EQ(painter.stripsDrawn(), drawn + 1);
}

} // namespace live_pill_painter_test
