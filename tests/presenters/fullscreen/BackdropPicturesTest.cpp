// The backdrop's pictures: covering, blurred with opaque edges, saturated or the
// faint paper, blurred small, then finished at the screen's size with the grain;
// made off the main thread and kept by image identity and size.

#include "presenters/fullscreen/BackdropPictures.h"

#include "look/ImageEffects.h"
#include "look/ThemePalette.h"
#include "platform/time/VirtualTime.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

namespace backdrop_pictures_test {

QImage filled(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

int minimumAlpha(const QImage& image)
{
    int least = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            least = std::min(least, qAlpha(image.pixel(x, y)));
    return least;
}

TEST(BackdropPicture, WorkingSizeKeepsTheBlurAFewPixelsWide)
{
    const struct {
        QSize pixels;
        double sigma;
        QSize size;
    } cases[] = {
        {{2560, 1600}, 70 * 16.0 / 9, {123, 77}},
        {{1440, 900}, 70, {123, 77}},
        {{2880, 1800}, 140, {123, 77}},  // the same screen at twice the pixels
        {{300, 200}, 3, {300, 200}},      // a small blur: the full size
        {{1, 4000}, 600, {1, 40}},
        {{0, 900}, 70, {}},
        {{1440, 900}, 0, {}},
        {{1440, 900}, qQNaN(), {}},
        {{1440, 900}, qInf(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixels.width() << "x" << c.pixels.height() << " sigma " << c.sigma);
        EXPECT_EQ(BackdropPicture::workingSize(c.pixels, c.sigma), c.size);
    }
}

TEST(BackdropPicture, PictureCoversTheAreaFromItsMiddleWithOpaqueEdges)
{
    // Bands from the top: green, red, blue, green. A wide area takes the middle.
    QImage bands(100, 200, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(0, 255, 0), qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 255, 0)};
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 100; ++x)
            bands.setPixel(x, y, colours[y / 50]);
    const QImage made = BackdropPicture::make(bands, QSize(200, 100), 1);
    ASSERT_EQ(made.size(), QSize(200, 100));
    EXPECT_EQ(minimumAlpha(made), 255);
    for (int x : {0, 100, 199}) {
        SCOPED_TRACE(x);
        const QColor top = made.pixelColor(x, 5);
        const QColor bottom = made.pixelColor(x, 94);
        EXPECT_GT(top.red(), 200);
        EXPECT_LT(top.green(), 20);
        EXPECT_GT(bottom.blue(), 200);
        EXPECT_LT(bottom.green(), 20);
    }
}

TEST(BackdropPicture, ColoursAreSaturatedAndTheBlurIsWide)
{
    const QColor dull(150, 100, 100);
    const QImage made = BackdropPicture::make(filled(400, 400, dull), QSize(1440, 900), 70);
    ASSERT_EQ(made.size(), QSize(123, 77));
    const QColor expected = ImageEffects::saturated(filled(1, 1, dull), BackdropPicture::saturation).pixelColor(0, 0);
    for (const QPoint corner : {QPoint(0, 0), QPoint(122, 76), QPoint(60, 38)})
        EXPECT_EQ(made.pixelColor(corner), expected);

    // A sharp edge spreads like a gaussian of 70 px on the screen, 6 px here: a
    // little over one sigma either side of it, 14 % and 86 % of the step.
    QImage halves = filled(400, 400, Qt::black);
    QPainter(&halves).fillRect(200, 0, 200, 400, Qt::white);
    const QImage blurred = BackdropPicture::make(halves, QSize(1440, 900), 70);
    const int middle = blurred.height() / 2;
    EXPECT_LT(qGray(blurred.pixel(0, middle)), 10);
    EXPECT_GT(qGray(blurred.pixel(122, middle)), 245);
    EXPECT_NEAR(qGray(blurred.pixel(55, middle)), 36, 15);
    EXPECT_NEAR(qGray(blurred.pixel(68, middle)), 219, 15);
}

TEST(BackdropPicture, OddShapesFillWithoutErrorAndNoPictureIsTheFaintPaper)
{
    for (const QSize shape : {QSize(1, 4000), QSize(4000, 1), QSize(1, 1)}) {
        SCOPED_TRACE(testing::Message() << shape.width() << "x" << shape.height());
        const QImage made = BackdropPicture::make(filled(shape.width(), shape.height(), Qt::red), QSize(1440, 900), 70);
        ASSERT_EQ(made.size(), QSize(123, 77));
        EXPECT_EQ(made.pixelColor(61, 38), made.pixelColor(0, 0));
        EXPECT_EQ(minimumAlpha(made), 255);
    }
    const QImage paper = BackdropPicture::make(QImage(), QSize(1440, 900), 70);
    ASSERT_EQ(paper.size(), QSize(123, 77));
    for (const QPoint point : {QPoint(0, 0), QPoint(122, 76)})
        EXPECT_NEAR(qAlpha(paper.pixel(point)), 0.35 * 255, 2);
    EXPECT_TRUE(BackdropPicture::make(filled(4, 4, Qt::red), QSize(0, 0), 70).isNull());
    EXPECT_TRUE(BackdropPicture::make(filled(4, 4, Qt::red), QSize(1440, 900), 0).isNull());
}

TEST(BackdropPicture, ShadedIsThePictureOnTheBaseUnderTheShadeAsOneOpaqueImage)
{
    // Source-over by hand, per channel: what the view's three layers showed.
    const auto over = [](double top, double alpha, double under) { return top * alpha + under * (1 - alpha); };
    const QColor base = BackdropPicture::base();
    const QColor shade = BackdropPicture::shade();
    const struct {
        const char* name;
        QColor pixel;
    } cases[] = {
        {"an opaque picture", QColor(200, 40, 90)},
        {"the faint paper", QColor(240, 230, 220, 89)},
        {"nothing", QColor(0, 0, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage picture(3, 2, QImage::Format_ARGB32_Premultiplied);
        picture.fill(c.pixel);
        const QImage shaded = BackdropPicture::shaded(picture);
        ASSERT_EQ(shaded.size(), picture.size());
        EXPECT_FALSE(shaded.hasAlphaChannel()) << "opaque: it covers what lies under it";
        const double alpha = c.pixel.alphaF();
        const double expected[] = {
            over(shade.red(), shade.alphaF(), over(c.pixel.red(), alpha, base.red())),
            over(shade.green(), shade.alphaF(), over(c.pixel.green(), alpha, base.green())),
            over(shade.blue(), shade.alphaF(), over(c.pixel.blue(), alpha, base.blue())),
        };
        const QColor made = shaded.pixelColor(2, 1);
        EXPECT_NEAR(made.red(), expected[0], 1.5);
        EXPECT_NEAR(made.green(), expected[1], 1.5);
        EXPECT_NEAR(made.blue(), expected[2], 1.5);
        if (alpha == 0) {
            EXPECT_EQ(BackdropPicture::shadedBase(), made) << "where no picture is, the base shows as under one";
        }
    }
    EXPECT_TRUE(BackdropPicture::shaded(QImage()).isNull());
}

TEST(BackdropPicture, FinishedIsThePictureStretchedEdgeToEdgeUnderTheTiledGrain)
{
    // The grain as the Grain item's test paints it: one tiled picture from the top left.
    const QImage grain = Palette::makeGrainImage();
    ASSERT_FALSE(grain.isNull());
    const QSize pixels(grain.width() * 2 + 37, grain.height() + 11);
    QImage shaded(4, 2, QImage::Format_RGB32);
    shaded.fill(QColor(90, 120, 60));
    QImage expected(pixels, QImage::Format_RGB32);
    expected.fill(QColor(90, 120, 60));
    {
        QPainter painter(&expected);
        painter.drawTiledPixmap(QRectF(QPointF(), QSizeF(pixels)), QPixmap::fromImage(grain));
    }
    const QImage finished = BackdropPicture::finished(shaded, pixels, 1);
    ASSERT_EQ(finished.size(), pixels);
    EXPECT_FALSE(finished.hasAlphaChannel()) << "opaque: the view copies it over what lies under it";
    int differing = 0;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) {
            const QRgb made = finished.pixel(x, y);
            const QRgb wanted = expected.pixel(x, y);
            differing += std::abs(qRed(made) - qRed(wanted)) > 1 || std::abs(qGreen(made) - qGreen(wanted)) > 1
                || std::abs(qBlue(made) - qBlue(wanted)) > 1;
        }
    EXPECT_EQ(differing, 0) << "the grain over every pixel, its tiles repeated from the top left";

    // Stretched smoothly edge to edge: red on the left, blue on the right, a blend between.
    QImage halves(2, 1, QImage::Format_RGB32);
    halves.setPixel(0, 0, qRgb(255, 0, 0));
    halves.setPixel(1, 0, qRgb(0, 0, 255));
    const QImage stretched = BackdropPicture::finished(halves, QSize(400, 10), 1);
    EXPECT_GT(qRed(stretched.pixel(0, 5)), 200);
    EXPECT_GT(qBlue(stretched.pixel(399, 5)), 200);
    EXPECT_NEAR(qRed(stretched.pixel(200, 5)), qBlue(stretched.pixel(200, 5)), 40) << "blended, not a step";

    // At a pixel ratio: the area's pixels, told at that ratio.
    const QImage sharp = BackdropPicture::finished(shaded, QSize(300, 200), 2);
    EXPECT_EQ(sharp.size(), QSize(300, 200));
    EXPECT_EQ(sharp.devicePixelRatio(), 2);
    EXPECT_TRUE(BackdropPicture::finished(QImage(), pixels, 1).isNull());
    EXPECT_TRUE(BackdropPicture::finished(shaded, QSize(), 1).isNull());
}

TEST(BackdropPictures, MadeOffTheMainThreadOnceAndKeptByIdentityAndSize)
{
    VirtualTime time;
    time.install();
    BackdropPictures pictures;
    int ready = 0;
    QObject::connect(&pictures, &BackdropPictures::pictureReady, &pictures, [&] { ++ready; });
    const QImage art = filled(64, 64, Qt::red);
    const QSizeF screen(1440, 900);

    EXPECT_TRUE(pictures.picture(art, screen, 1, 1).isNull());
    EXPECT_TRUE(pictures.picture(art, screen, 1, 1).isNull()) << "asked again while it is made";
    time.advance(0);
    EXPECT_EQ(ready, 1);
    const QImage made = pictures.picture(art, screen, 1, 1);
    ASSERT_EQ(made.size(), QSize(1440, 900)) << "finished at the screen's size";
    EXPECT_FALSE(made.hasAlphaChannel()) << "laid on the base under the shade";
    EXPECT_EQ(pictures.picture(art, screen, 1, 1).cacheKey(), made.cacheKey());

    // Another image object, another size, another scale: each made afresh.
    EXPECT_TRUE(pictures.picture(art.copy(), screen, 1, 1).isNull());
    EXPECT_TRUE(pictures.picture(art, QSizeF(1280, 800), 1, 1).isNull());
    EXPECT_TRUE(pictures.picture(art, screen, 2, 1).isNull());
    EXPECT_TRUE(pictures.picture(QImage(), screen, 1, 1).isNull());
    time.advance(0);
    EXPECT_EQ(ready, 5);
    // Finished at the area's pixels. Of those five only the last two made keep their
    // finished picture (which two, the pool's order tells): another is finished again
    // from its small one when asked.
    const auto finishedSize = [&](const QImage& image, double ratio) {
        if (const QImage kept = pictures.picture(image, screen, ratio, 1); !kept.isNull())
            return kept.size();
        time.advance(0);
        return pictures.picture(image, screen, ratio, 1).size();
    };
    EXPECT_EQ(finishedSize(art, 2), QSize(2880, 1800));
    EXPECT_EQ(finishedSize(QImage(), 1), QSize(1440, 900));

    // Only the last few are kept: the least recently used goes first, and past the
    // last two only small, to be finished again.
    for (int n = 0; n < BackdropPictures::kept - 1; ++n)
        pictures.picture(filled(8, 8, QColor(n, 0, 0)), screen, 1, 1);
    time.advance(0);
    EXPECT_TRUE(pictures.picture(art, QSizeF(1280, 800), 1, 1).isNull()) << "dropped";
    EXPECT_TRUE(pictures.picture(QImage(), screen, 1, 1).isNull()) << "used last of the older ones: small, kept";
    time.advance(0);
    EXPECT_EQ(pictures.picture(QImage(), screen, 1, 1).size(), QSize(1440, 900)) << "finished again";

    // A window of no size draws nothing and makes nothing.
    const int madeSoFar = ready;
    EXPECT_TRUE(pictures.picture(art, QSizeF(0, 0), 1, 0).isNull());
    time.advance(0);
    EXPECT_EQ(ready, madeSoFar);
}

} // namespace backdrop_pictures_test
