/*
 * Tests ApplicationIcon, which decides what QGuiApplication shows as the window icon. A set image
 * takes precedence over the bundle icon until the image is cleared. hold defers showing anything
 * while still recording both icons, and release shows the result once. windowIcon caps the icon at
 * 256 pixels a side. The fixture's destructor undoes all of this, because the state is
 * process-wide and would otherwise carry into the next test.
 */
#include "platform/screen/ApplicationIcon.h"

#include <QGuiApplication>
#include <QPixmap>

#include <gtest/gtest.h>

namespace application_icon_test {

// Returns a square of a single colour, so a pixel check can sample any point; the default side is
// 64.
QImage filled(Qt::GlobalColor colour, int side = 64)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

class ApplicationIconTest : public testing::Test {
protected:
    ~ApplicationIconTest() override
    {
        // Releasing first means the clearing calls that follow are shown rather than held back.
        ApplicationIcon::release();
        ApplicationIcon::set(QImage());
        ApplicationIcon::setBundleIcon(QIcon());
    }
};

TEST_F(ApplicationIconTest, ImageReplacesTheBundleIconUntilCleared)
{
    const QIcon bundle(QPixmap::fromImage(filled(Qt::blue)));
    ApplicationIcon::setBundleIcon(bundle);
    EXPECT_EQ(QGuiApplication::windowIcon().cacheKey(), bundle.cacheKey());
    EXPECT_TRUE(ApplicationIcon::current().isNull());

    const QImage red = filled(Qt::red);
    ApplicationIcon::set(red);
    EXPECT_EQ(ApplicationIcon::current().cacheKey(), red.cacheKey());
    const QIcon shown = QGuiApplication::windowIcon();
    // While an image is set, the window shows a new icon built from the image, not the bundle
    // icon, and its pixels are red.
    EXPECT_NE(shown.cacheKey(), bundle.cacheKey());
    EXPECT_EQ(shown.pixmap(QSize(64, 64)).toImage().pixelColor(10, 10), QColor(Qt::red));

    // A new bundle icon waits while an image shows.
    const QIcon other(QPixmap::fromImage(filled(Qt::green)));
    ApplicationIcon::setBundleIcon(other);
    // Setting a bundle icon while an image shows only records it. Clearing the image then brings
    // out the newer bundle icon, not the first one.
    EXPECT_EQ(QGuiApplication::windowIcon().cacheKey(), shown.cacheKey());

    ApplicationIcon::set(QImage());
    EXPECT_TRUE(ApplicationIcon::current().isNull());
    EXPECT_EQ(QGuiApplication::windowIcon().cacheKey(), other.cacheKey());
}

TEST_F(ApplicationIconTest, AHeldBackIconIsRecordedAndShowsOnlyOnRelease)
{
    const QIcon before = QGuiApplication::windowIcon();
    ApplicationIcon::hold();
    const QIcon bundle(QPixmap::fromImage(filled(Qt::blue)));
    ApplicationIcon::setBundleIcon(bundle);
    const QImage red = filled(Qt::red);
    ApplicationIcon::set(red);
    EXPECT_EQ(ApplicationIcon::current().cacheKey(), red.cacheKey());
    // Even while held, current and bundleIcon already report the new values; only the window icon
    // lags behind.
    EXPECT_EQ(ApplicationIcon::bundleIcon().cacheKey(), bundle.cacheKey());
    EXPECT_EQ(QGuiApplication::windowIcon().cacheKey(), before.cacheKey()) << "nothing shown while held";

    ApplicationIcon::release();
    EXPECT_EQ(QGuiApplication::windowIcon().pixmap(QSize(64, 64)).toImage().pixelColor(10, 10), QColor(Qt::red));
    // Released once: a second release shows nothing new.
    const qint64 shown = QGuiApplication::windowIcon().cacheKey();
    // The hold was already released above, so this second call has nothing pending and leaves the
    // cache key unchanged.
    ApplicationIcon::release();
    EXPECT_EQ(QGuiApplication::windowIcon().cacheKey(), shown);
}

TEST_F(ApplicationIconTest, AWindowIconIsNoLargerThanTheWindowSystemShows)
{
    struct Case {
        int side;
        qreal pixelRatio;
        int shownSide;
    };
    // Each case gives the side, the device pixel ratio and the expected shown side. Sides up to
    // 256 are kept and larger ones come out at 256 whatever the ratio, so 300 at ratio 1 and 1024
    // at ratio 2 both give 256.
    for (const Case& c : {Case{64, 1, 64}, Case{256, 1, 256}, Case{1024, 2, 256}, Case{300, 1, 256}}) {
        SCOPED_TRACE(c.side);
        QImage image = filled(Qt::green, c.side);
        image.setDevicePixelRatio(c.pixelRatio);
        const QIcon icon = ApplicationIcon::windowIcon(image);
        // Exactly one available size, so the icon holds a single pixmap rather than a set of
        // scales.
        ASSERT_EQ(icon.availableSizes().size(), 1);
        EXPECT_EQ(icon.availableSizes().front(), QSize(c.shownSide, c.shownSide));
        const QImage shown = icon.pixmap(QSize(c.shownSide, c.shownSide)).toImage();
        EXPECT_EQ(shown.pixelColor(c.shownSide / 2, c.shownSide / 2), QColor(Qt::green));

        ApplicationIcon::set(image);
        EXPECT_EQ(ApplicationIcon::current().cacheKey(), image.cacheKey()) << "the image itself is kept";
        // set shows the same capped size that windowIcon produces for the image.
        EXPECT_EQ(QGuiApplication::windowIcon().availableSizes(), icon.availableSizes());
    }
}

} // namespace application_icon_test
