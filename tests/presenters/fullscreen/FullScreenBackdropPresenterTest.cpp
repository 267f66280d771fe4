// Full screen's backdrop as the view sees it: the machine's pictures shown once they
// are made, the old one on top until then, and a cross-fade only between finished
// pictures.

#include "presenters/fullscreen/FullScreenBackdropPresenter.h"

#include "radio/Lineup.h"
#include "radio/Radio.h"
#include "support/RadioFixture.h"

#include <gtest/gtest.h>

namespace full_screen_backdrop_presenter_test {

// A 32×32 picture of one colour, used as art the backdrop must scale to the area.
QImage filled(QRgb colour)
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

class BackdropView : public DialFixture {
protected:
    // Counts each new top picture once, as a fade if the presenter is fading when it appears and
    // as a jump otherwise.
    void SetUp() override
    {
        // A new picture fades in from nothing or shows at once.
        QObject::connect(&backdrop, &FullScreenBackdropPresenter::picturesChanged, &backdrop, [this] {
            // picturesChanged also fires when the top picture stays the same, for example as the
            // opacity moves; comparing cache keys skips those.
            if (backdrop.over().cacheKey() == shown)
                return;
            shown = backdrop.over().cacheKey();
            ++(backdrop.fading() ? fades : jumps);
        });
    }

    // Declared before backdrop, so the radio exists when the presenter is built from its lineup,
    // tuner and station art.
    Radio& r = startDial(2);
    FullScreenBackdropPresenter backdrop{r.lineup(), r.tuner(), r.stationArt()};
    qint64 shown = 0;
    int fades = 0;
    int jumps = 0;
};

TEST_F(BackdropView, TheOldPictureStaysOnTopUntilTheNewOneIsMade)
{
    r.lineup().setFocused(0);
    backdrop.setArea(1440, 900, 1, 1);
    backdrop.start();
    EXPECT_TRUE(backdrop.over().isNull());
    EXPECT_FALSE(backdrop.showsPicture()) << "the base shows, under the grain's own layer";
    // Pictures are made on a later turn of the main thread; advancing by 0 runs that turn.
    time.advance(0);
    EXPECT_EQ(backdrop.machine().overKey(), QStringLiteral("off"));
    ASSERT_FALSE(backdrop.over().isNull()) << "the paper, made";
    EXPECT_TRUE(backdrop.showsPicture()) << "the grain is in the picture";
    EXPECT_EQ(backdrop.over().size(), QSize(1440, 900)) << "at the area's size: the view copies it";
    EXPECT_EQ(jumps, 1) << "the first picture shows at once";
    const qint64 paper = backdrop.over().cacheKey();

    // The test's own wish from here on, not the radio's.
    backdrop.stop();
    // After stop the presenter no longer follows the radio, so the test drives the machine's wish
    // directly. The machine switches its key and starts a fade at once, while the presenter keeps
    // the old picture until the new one is made.
    backdrop.machine().setWant({QStringLiteral("a|b"), filled(qRgb(200, 40, 40)), {}});
    EXPECT_EQ(backdrop.machine().overKey(), QStringLiteral("a|b"));
    EXPECT_TRUE(backdrop.machine().fading());
    EXPECT_EQ(backdrop.over().cacheKey(), paper) << "still being made: the old one stays";
    EXPECT_FALSE(backdrop.fading());
    EXPECT_EQ(fades, 0);

    time.advance(0);
    EXPECT_EQ(fades, 1);
    EXPECT_TRUE(backdrop.fading());
    EXPECT_EQ(backdrop.under().cacheKey(), paper);
    EXPECT_NE(backdrop.over().cacheKey(), paper);
    EXPECT_EQ(backdrop.overOpacity(), 0);
    // Half the fade time gives about half opacity; the tolerance allows for the easing.
    time.advance(FullScreenBackdrop::fadeSeconds / 2);
    EXPECT_NEAR(backdrop.overOpacity(), 0.5, 0.05) << "halfway, eased in and out";
    EXPECT_TRUE(backdrop.fading());
    time.advance(FullScreenBackdrop::fadeSeconds / 2);
    EXPECT_EQ(backdrop.overOpacity(), 1);
    EXPECT_FALSE(backdrop.fading());
    EXPECT_TRUE(backdrop.under().isNull());

    // Another screen size: the same picture made again, shown without a fade.
    const qint64 song = backdrop.over().cacheKey();
    // Resizing remakes the same wanted picture. The old one stays until the remake is done, then
    // shows as a jump, so fades stays 1 and jumps reaches 2.
    backdrop.setArea(2560, 1600, 1, 16.0 / 9);
    EXPECT_EQ(backdrop.over().cacheKey(), song);
    time.advance(0);
    EXPECT_NE(backdrop.over().cacheKey(), song);
    EXPECT_EQ(fades, 1);
    EXPECT_EQ(jumps, 2);
}

TEST_F(BackdropView, ItFollowsTheRadioOnlyWhileItsViewIsThere)
{
    int shows = 0;
    QObject::connect(&backdrop.machine(), &FullScreenBackdrop::shown, &backdrop, [&shows] { ++shows; });
    r.lineup().setFocused(1);
    backdrop.setArea(1440, 900, 1, 1);
    backdrop.start();
    time.advance(2);
    EXPECT_EQ(shows, 1) << "the station's cover";
    const QString cover = backdrop.machine().overKey();
    // Stopped, the presenter ignores the focus change: the machine neither shows anything nor
    // changes its key until start makes it follow the radio again.
    backdrop.stop();
    r.lineup().setFocused(0);
    time.advance(2);
    EXPECT_EQ(shows, 1) << "nothing is shown, nor made, for a closed full screen";
    EXPECT_EQ(backdrop.machine().overKey(), cover);
    backdrop.start();
    time.advance(2);
    EXPECT_EQ(shows, 2);
    EXPECT_EQ(backdrop.machine().overKey(), QStringLiteral("off")) << "back on screen, it follows the radio";
}

TEST_F(BackdropView, AnEmptyAreaShowsNothingAndFailsNothing)
{
    // With a zero area nothing is made, even for a 1×4000 art; once a real area is set, the same
    // art is made into a picture on the next turn.
    backdrop.setArea(0, 0, 1, 0);
    backdrop.start();
    backdrop.machine().setWant({QStringLiteral("x|y"), QImage(1, 4000, QImage::Format_RGB32), {}});
    time.advance(2);
    EXPECT_TRUE(backdrop.over().isNull());
    backdrop.setArea(1440, 900, 1, 1);
    time.advance(0);
    EXPECT_FALSE(backdrop.over().isNull()) << "odd art fills and crops";
}

} // namespace full_screen_backdrop_presenter_test
