/*
 * Tests how the app icon is chosen, drawn and set. AppIcon::currentPicture reads the Appearance
 * and picks a Picture, either one of the shipped kinds or a custom gradient. AppIcon::image draws
 * it or returns the shipped artwork, and AppIcon::apply sets it through ApplicationIcon only when
 * it differs from lastApplied, unless forced. AppIconWatcher re-applies the icon after a short
 * delay when a setting the picture depends on changes. Virtual time runs delays only on
 * time.advance, and the fixture resets AppIcon's state and the set icon around each test so
 * lastApplied and the kept image carry nothing across tests.
 */
#include "look/Appearance.h"
#include "look/AppIcon.h"
#include "look/AppIconArtwork.h"
#include "look/RGB.h"
#include "platform/screen/ApplicationIcon.h"
#include "platform/files/Defaults.h"
#include "platform/time/VirtualTime.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>

namespace AppIcon {
// How the tests print a picture.
void PrintTo(const Picture& picture, std::ostream* os) { *os << pictureText(picture).toStdString(); }
} // namespace AppIcon

namespace app_icon_test {

using AppIcon::Picture;

// The fixture for every test that touches AppIcon's state, the application icon or the look
// settings.
class AppIconTest : public testing::Test {
protected:
    AppIconTest()
    {
        // Virtual time is installed first, so every timer started in the test waits for
        // time.advance.
        time.install();
        // Clears the remembered picture and the kept image, along with the bundle icon and the
        // icon in force, so each test starts with nothing applied.
        AppIcon::resetState();
        ApplicationIcon::setBundleIcon(QIcon());
        ApplicationIcon::set(QImage());
    }
    ~AppIconTest() override
    {
        // Repeated on teardown so that an icon set by one test does not reach the next.
        AppIcon::resetState();
        ApplicationIcon::set(QImage());
    }

    Appearance& look() { return environment.appearance(); }
    // A look model on empty defaults, for the next case of a table.
    Appearance& freshLook()
    {
        // Emptying the application's defaults and remaking the look gives each table case the
        // default settings, the night rule included.
        environment.defaults().setDomain(Defaults::applicationDomain, {});
        return environment.remakeAppearance();
    }
    // By day (the system light), the given icon and theme.
    void setDay(AppIconStyle icon, ThemeStyle theme)
    {
        // System light selects the day icon and day theme; the default look is otherwise under its
        // night rule.
        look().setSystemDark(false);
        look().setDayIcon(icon);
        look().setDayTheme(theme);
    }

    // time is declared before environment, so it is built first and destroyed last.
    VirtualTime time;
    TestEnvironment environment;
};

// ---- pictures ----

TEST(AppIconPictureText, NamesTheCaseAndTheCustomValues)
{
    const struct {
        Picture picture;
        const char* text;
    } cases[] = {
        {Picture::sky(), "sky"},
        {Picture::onAir(), "onAir"},
        {Picture::wood(), "wood"},
        {Picture::custom("5B8DEF", "A1BDF6", 0, 1, false),
         R"(custom(top: "5B8DEF", bottom: "A1BDF6", start: 0.0, end: 1.0, dark: false))"},
        {Picture::custom("1A1A1A", "1A1A1A", 0.35, -0.5, true),
         R"(custom(top: "1A1A1A", bottom: "1A1A1A", start: 0.35, end: -0.5, dark: true))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AppIcon::pictureText(c.picture), QString::fromUtf8(c.text));
    }
}

TEST(AppIconPicture, PlainPicturesEqualByKindCustomOnesByAllFiveValues)
{
    const Picture base = Picture::custom("5B8DEF", "A1BDF6", 0, 1, false);
    // A plain kind compares by kind alone, so the other five values are ignored.
    EXPECT_EQ(Picture::sky(), (Picture{Picture::Kind::Sky, "ignored", "", 3, 4, true}));
    EXPECT_NE(Picture::sky(), Picture::onAir());
    EXPECT_EQ(base, Picture::custom("5B8DEF", "A1BDF6", 0, 1, false));
    // Each picture differs from base in exactly one of the five values, or in its kind.
    for (const Picture& other : {Picture::custom("5B8DEE", "A1BDF6", 0, 1, false),
                                 Picture::custom("5B8DEF", "A1BDF7", 0, 1, false),
                                 Picture::custom("5B8DEF", "A1BDF6", 0.1, 1, false),
                                 Picture::custom("5B8DEF", "A1BDF6", 0, 0.9, false),
                                 Picture::custom("5B8DEF", "A1BDF6", 0, 1, true), Picture::sky()})
        EXPECT_NE(base, other) << AppIcon::pictureText(other).toStdString();
}

TEST_F(AppIconTest, CurrentPictureFollowsTheIconAndThemeInEffect)
{
    // Each setUp runs on a freshly made look, so the settings of one case do not reach the next.
    const struct {
        const char* name;
        std::function<void(Appearance&)> setUp;
        Picture expected;
    } cases[] = {
        {"sky by day, Classic", [](Appearance& a) { a.setSystemDark(false); }, Picture::sky()},
        {"sky by day, Glass",
         [](Appearance& a) {
             a.setSystemDark(false);
             a.setDayTheme(ThemeStyle::Glass);
         },
         Picture::sky()},
        {"sky by day, Custom with the default colours",
         [](Appearance& a) {
             a.setSystemDark(false);
             a.setDayTheme(ThemeStyle::Custom);
         },
         Picture::custom("5B8DEF", "A1BDF6", 0, 1, false)},
        {"onAir by day, Custom",
         [](Appearance& a) {
             a.setSystemDark(false);
             a.setDayIcon(AppIconStyle::OnAir);
             a.setDayTheme(ThemeStyle::Custom);
         },
         Picture::onAir()},
        {"wood by day", [](Appearance& a) {
             a.setSystemDark(false);
             a.setDayIcon(AppIconStyle::Wood);
         },
         Picture::wood()},
        {"fresh look: the night rule holds, onAir", [](Appearance&) {}, Picture::onAir()},
        {"night rule: the night icon sky with the night theme Custom",
         [](Appearance& a) {
             // With the night rule in effect, the night icon and night theme choose the picture,
             // and the ramp's start and end pass into it.
             a.setNightIcon(AppIconStyle::Sky);
             a.setNightTheme(ThemeStyle::Custom);
             a.colors().setCustomRampStart(0.25);
             a.colors().setCustomRampEnd(0.75);
         },
         Picture::custom("5B8DEF", "A1BDF6", 0.25, 0.75, false)},
        {"night switch off: the day ones, though the system is dark",
         [](Appearance& a) {
             // With the night switch off, the day settings hold although the fresh look's system
             // is dark.
             a.setNightSwitch(false);
             a.setNightIcon(AppIconStyle::Wood);
         },
         Picture::sky()},
        {"ramp off: the first colour twice",
         [](Appearance& a) {
             a.setSystemDark(false);
             a.setDayTheme(ThemeStyle::Custom);
             // With the ramp off, the ramp colour is ignored and the first colour fills both ends.
             a.colors().setCustomRampOn(false);
             a.colors().setCustomRampColor(RGB::fromHex("112233"));
         },
         Picture::custom("5B8DEF", "5B8DEF", 0, 1, false)},
        {"a colour of luminance below 0.22 is dark",
         [](Appearance& a) {
             // 1A1A1A falls below the 0.22 luminance mark, so dark is true although the ramp
             // colour is light.
             a.setSystemDark(false);
             a.setDayTheme(ThemeStyle::Custom);
             a.colors().setCustomColor(RGB::fromHex("1A1A1A"));
             a.colors().setCustomRampColor(RGB::fromHex("F0F0F0"));
         },
         Picture::custom("1A1A1A", "F0F0F0", 0, 1, true)},
        {"luminance 0.231 is light",
         [](Appearance& a) {
             a.setSystemDark(false);
             a.setDayTheme(ThemeStyle::Custom);
             a.colors().setCustomColor(RGB::fromHex("848484"));
         },
         Picture::custom("848484", "A1BDF6", 0, 1, false)},
        {"luminance 0.216 is dark",
         [](Appearance& a) {
             a.setSystemDark(false);
             a.setDayTheme(ThemeStyle::Custom);
             a.colors().setCustomColor(RGB::fromHex("808080"));
         },
         Picture::custom("808080", "A1BDF6", 0, 1, true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new look per case; the Appearance reference is taken fresh each time.
        Appearance& fresh = freshLook();
        c.setUp(fresh);
        EXPECT_EQ(AppIcon::currentPicture(fresh), c.expected);
    }
}

// ---- applying ----

TEST_F(AppIconTest, SkyShowsTheBundleIconOtherPicturesTheirImage)
{
    // The bundle icon is built from the sky artwork so its cache key can be told apart from the
    // images that apply sets.
    const QIcon bundle(QPixmap::fromImage(AppIconArtwork::sky()));
    ApplicationIcon::setBundleIcon(bundle);

    setDay(AppIconStyle::Sky, ThemeStyle::Classic);
    EXPECT_TRUE(AppIcon::apply(false));
    // For sky, no image is set, and the window falls back to the bundle icon.
    EXPECT_TRUE(ApplicationIcon::current().isNull());
    EXPECT_EQ(QGuiApplication::windowIcon().cacheKey(), bundle.cacheKey());

    // onAir under the Custom theme: the shipped image, not a drawing.
    setDay(AppIconStyle::OnAir, ThemeStyle::Custom);
    EXPECT_TRUE(AppIcon::apply(false));
    // An equal cache key shows that apply sets the shipped artwork object itself rather than a new
    // drawing.
    EXPECT_EQ(ApplicationIcon::current().cacheKey(), AppIconArtwork::onAir().cacheKey());
    EXPECT_NE(QGuiApplication::windowIcon().cacheKey(), bundle.cacheKey());

    setDay(AppIconStyle::Wood, ThemeStyle::Custom);
    EXPECT_TRUE(AppIcon::apply(false));
    EXPECT_EQ(ApplicationIcon::current().cacheKey(), AppIconArtwork::wood().cacheKey());

    setDay(AppIconStyle::Sky, ThemeStyle::Custom);
    EXPECT_TRUE(AppIcon::apply(false));
    // Sky under the Custom theme is the drawn gradient; the equal cache key shows image() returns
    // the kept drawing.
    EXPECT_EQ(ApplicationIcon::current().cacheKey(), AppIcon::image(AppIcon::customPicture(look())).cacheKey());

    setDay(AppIconStyle::Sky, ThemeStyle::Glass);
    EXPECT_TRUE(AppIcon::apply(false));
    // Glass does not bring in the custom colours, so the picture goes back to plain sky.
    EXPECT_TRUE(ApplicationIcon::current().isNull());
    EXPECT_EQ(QGuiApplication::windowIcon().cacheKey(), bundle.cacheKey());
}

TEST_F(AppIconTest, TheLaunchDrawsAShippedPictureAsideAndDropsItWhenAnotherCameMeanwhile)
{
    setDay(AppIconStyle::OnAir, ThemeStyle::Classic);
    // applyAtLaunch records onAir as applied at once, so the plain apply that follows sees no
    // change and returns false.
    AppIcon::applyAtLaunch(look());
    EXPECT_EQ(AppIcon::lastApplied(), Picture::onAir()) << "counts as applied at once";
    EXPECT_FALSE(AppIcon::apply(false)) << "so the watcher's start draws nothing";
    // The image itself is set only when the delay has run, here 0.1 virtual seconds later.
    time.advance(0.1);
    EXPECT_EQ(ApplicationIcon::current().cacheKey(), AppIconArtwork::onAir().cacheKey());

    // Wood is asked for at the launch, then the user picks sky before it is drawn.
    AppIcon::resetState();
    ApplicationIcon::set(QImage());
    setDay(AppIconStyle::Wood, ThemeStyle::Classic);
    AppIcon::applyAtLaunch(look());
    setDay(AppIconStyle::Sky, ThemeStyle::Classic);
    EXPECT_TRUE(AppIcon::apply(false));
    time.advance(0.1);
    // The late wood drawing finds a newer picture applied and is not set, so the icon stays as sky
    // left it: none set.
    EXPECT_TRUE(ApplicationIcon::current().isNull()) << "the late drawing is not set";

    // Sky applies at once.
    AppIcon::resetState();
    // Sky needs no drawing, so it counts as applied at the moment of launch.
    AppIcon::applyAtLaunch(look());
    EXPECT_EQ(AppIcon::lastApplied(), Picture::sky());
}

TEST_F(AppIconTest, AppliesOnlyAChangedPictureUnlessForced)
{
    setDay(AppIconStyle::Wood, ThemeStyle::Classic);
    // Nothing has been applied before the first call.
    EXPECT_FALSE(AppIcon::lastApplied());
    EXPECT_TRUE(AppIcon::apply(false));
    EXPECT_EQ(AppIcon::lastApplied(), Picture::wood());

    ApplicationIcon::set(QImage());  // to see whether the second application sets it
    // The picture is unchanged, so apply returns false and sets nothing, which the cleared icon
    // confirms.
    EXPECT_FALSE(AppIcon::apply(false));
    EXPECT_TRUE(ApplicationIcon::current().isNull());

    // Forcing applies the unchanged picture again and sets its artwork.
    EXPECT_TRUE(AppIcon::apply(true));
    EXPECT_EQ(ApplicationIcon::current().cacheKey(), AppIconArtwork::wood().cacheKey());

    // A custom picture compares by its values: another colour applies again.
    setDay(AppIconStyle::Sky, ThemeStyle::Custom);
    EXPECT_TRUE(AppIcon::apply(false));
    EXPECT_FALSE(AppIcon::apply(false));
    // A different ramp end gives a custom picture that compares unequal, so it applies again.
    look().colors().setCustomRampEnd(0.5);
    EXPECT_TRUE(AppIcon::apply(false));
    EXPECT_EQ(AppIcon::lastApplied()->end, 0.5);
}

// The log is switched on per process, so the lines are read from a child run.
TEST_F(AppIconTest, DISABLED_LogChild)
{
    // Runs only when the parent test starts it with this variable set; in a plain run it is
    // disabled and skipped.
    if (!qEnvironmentVariableIsSet("MIVARO_APPICON_LOG_CHILD"))
        GTEST_SKIP() << "runs only as the child of AppIconTest.LogsEachApplication";
    // Sky, then sky unchanged, then sky forced, custom and onAir; the parent expects four log
    // lines, one for each call that applied.
    setDay(AppIconStyle::Sky, ThemeStyle::Classic);
    AppIcon::apply(false);
    AppIcon::apply(false);
    AppIcon::apply(true);
    look().setDayTheme(ThemeStyle::Custom);
    AppIcon::apply(false);
    look().setDayIcon(AppIconStyle::OnAir);
    AppIcon::apply(false);
}

TEST_F(AppIconTest, LogsEachApplication)
{
    // The child inherits this environment plus the log switch and the marker that lets the
    // disabled test run.
    QProcessEnvironment childEnvironment = QProcessEnvironment::systemEnvironment();
    childEnvironment.insert(QStringLiteral("MIVARO_DEBUG"), QStringLiteral("1"));
    childEnvironment.insert(QStringLiteral("MIVARO_APPICON_LOG_CHILD"), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(childEnvironment);
    // Starts this same test binary again with only the child test selected, disabled tests
    // included.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=AppIconTest.DISABLED_LogChild")});
    // Waits up to 120,000 ms, two minutes, for the child; stderr is printed if it fails.
    ASSERT_TRUE(child.waitForFinished(120000));
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();

    QStringList lines;
    // Keeps the text after a bracketed prefix on each line that logs the app icon.
    const QRegularExpression line(QStringLiteral("^\\[TVL [^\\]]*\\] (app icon: .*)$"),
                                  QRegularExpression::MultilineOption);
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    for (auto match = line.globalMatch(output); match.hasNext();)
        lines << match.next().captured(1);
    EXPECT_EQ(lines, QStringList({
                         QStringLiteral("app icon: sky"),
                         QStringLiteral("app icon: sky"),
                         QStringLiteral(R"(app icon: custom(top: "5B8DEF", bottom: "A1BDF6", start: 0.0, end: 1.0, dark: false))"),
                         QStringLiteral("app icon: onAir"),
                     }))
        << output.toStdString();
}

// ---- images ----

// The colour of the bitmap at a point of icon units.
QColor colourAt(const QImage& image, double x, double y)
{
    // Icon units map to pixels as 100 + 2u: the 412-unit tile starts at pixel 100 and spans 824
    // pixels, so x = 200 falls at pixel 500.
    return image.pixelColor(int(std::floor(100 + 2 * x)), int(std::floor(100 + 2 * y)));
}

// Where a point of icon units lies on the gradient's axis from (0, 0) to (412, 412).
double axisPosition(double x, double y) { return (x + y) / 824; }

// Linear mix of two colours, with t clamped to [0, 1]; 0 gives from and 1 gives to.
QColor mixed(const QColor& from, const QColor& to, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                            float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t));
}

// Passes when each channel is within tolerance and the pixel is fully opaque.
testing::AssertionResult near(const QColor& actual, const QColor& expected, int tolerance = 3)
{
    if (std::abs(actual.red() - expected.red()) <= tolerance && std::abs(actual.green() - expected.green()) <= tolerance
        && std::abs(actual.blue() - expected.blue()) <= tolerance && actual.alpha() == 255)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual.name(QColor::HexArgb).toStdString() << " is not near "
                                       << expected.name().toStdString();
}

TEST_F(AppIconTest, CustomImageIsATileWithASoftShadowBelow)
{
    const QImage image = AppIcon::image(Picture::custom("5B8DEF", "A1BDF6", 0, 1, false));
    ASSERT_FALSE(image.isNull());
    // 1024 pixels at a device pixel ratio of 2 give 512 logical points.
    EXPECT_EQ(image.size(), QSize(1024, 1024));
    EXPECT_EQ(image.devicePixelRatio(), 2.0);
    EXPECT_EQ(image.deviceIndependentSize(), QSizeF(512, 512));
    EXPECT_TRUE(image.hasAlphaChannel());

    EXPECT_EQ(image.pixelColor(4, 4).alpha(), 0);        // outside tile and shadow
    EXPECT_EQ(image.pixelColor(512, 1016).alpha(), 0);   // beyond the shadow's reach
    // The tile ends at pixel 924, so y = 932 lies 8 pixels below it.
    const int below = image.pixelColor(512, 932).alpha(); // 8 px under the tile
    // The tile begins at pixel 100, so y = 92 lies 8 pixels above it.
    const int above = image.pixelColor(512, 92).alpha();  // 8 px over it
    EXPECT_GT(below, above);                              // the shadow falls downward
    EXPECT_GT(above, 0);                                  // and is blurred all round
    // 82 is about 0.32 × 255 = 81.6, the shadow's greatest opacity.
    EXPECT_LE(below, 82);                                 // black at 0.32 at most
    // A red channel of 0 shows the shadow is black.
    EXPECT_EQ(image.pixelColor(512, 932).red(), 0);
}

TEST_F(AppIconTest, RadioIsLightOnADarkTileAndDarkOnALightOne)
{
    // The three colours the radio drawing is expected to use on each kind of tile.
    const QColor plum(0x2B, 0x23, 0x47);
    const QColor cream(0xFF, 0xF4, 0xE0);
    const QColor lampRed(0xFF, 0x4F, 0x78);
    // 5B8DEF makes a light picture and 1A1A1A a dark one, as the final check confirms.
    for (const char* colour : {"5B8DEF", "1A1A1A"}) {
        SCOPED_TRACE(colour);
        setDay(AppIconStyle::Sky, ThemeStyle::Custom);
        look().colors().setCustomColor(*RGB::fromText(QString::fromLatin1(colour)));
        const Picture picture = AppIcon::currentPicture(look());
        const QImage image = AppIcon::image(picture);
        ASSERT_FALSE(image.isNull());
        // The tile's colours come from the picture itself, so each probe is compared with the bare
        // gradient at its point.
        const QColor top = RGB::fromText(picture.top)->color();
        const QColor bottom = RGB::fromText(picture.bottom)->color();
        auto gradientAt = [&](double x, double y) { return mixed(top, bottom, axisPosition(x, y)); };

        // The body's lower edge; inside the body; beside the lamp, within its glow.
        const QColor edge = colourAt(image, 200, 350);
        const QColor inside = colourAt(image, 100, 300);
        const QColor glow = colourAt(image, 262, 74);
        if (picture.dark) {
            EXPECT_TRUE(near(edge, cream));
            EXPECT_TRUE(near(inside, gradientAt(100, 300)));  // the body is an outline
            EXPECT_TRUE(near(glow, mixed(gradientAt(262, 74), lampRed, 0.22)));
        } else {
            EXPECT_TRUE(near(edge, plum));
            EXPECT_TRUE(near(inside, plum));
            EXPECT_TRUE(near(glow, gradientAt(262, 74)));  // no glow
        }
        EXPECT_EQ(picture.dark, QByteArray(colour) == "1A1A1A");
    }
}

TEST_F(AppIconTest, GradientHoldsEachColourBeyondItsPosition)
{
    const QColor top(0xFF, 0, 0);
    const QColor bottom(0, 0, 0xFF);
    // Two probes clear of the radio: near the top-left, and near the bottom-right.
    const double early = axisPosition(30, 206);
    const double late = axisPosition(380, 300);
    // With stops at 0.4 and 0.6, early falls before the start and takes the top colour, and late
    // passes the end and takes the bottom one; stops from -1 to 2 give (0.286 + 1) / 3 ≈ 0.429 at
    // early.
    const struct {
        const char* name;
        double start;
        double end;
        double earlyMix;  // 0 is the top colour, 1 the bottom one
        double lateMix;
    } cases[] = {
        {"0 to 1", 0, 1, early, late},
        {"within", 0.4, 0.6, 0, 1},
        {"reversed", 0.6, 0.4, 1, 0},
        {"beyond the tile", -1, 2, (early + 1) / 3, (late + 1) / 3},
        {"one point: an edge", 0.5, 0.5, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same two probes are checked under each pair of gradient stops.
        const QImage image = AppIcon::image(Picture::custom("FF0000", "0000FF", c.start, c.end, false));
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(near(colourAt(image, 30, 206), mixed(top, bottom, c.earlyMix)));
        EXPECT_TRUE(near(colourAt(image, 380, 300), mixed(top, bottom, c.lateMix)));
    }
}

TEST_F(AppIconTest, KeepsTheLastCustomImage)
{
    const Picture first = Picture::custom("5B8DEF", "A1BDF6", 0, 1, false);
    const Picture second = Picture::custom("5B8DEF", "A1BDF6", 0, 0.8, false);
    const QImage firstImage = AppIcon::image(first);
    const QImage secondImage = AppIcon::image(second);
    // Two different custom pictures give two separate drawings with different pixels.
    EXPECT_NE(firstImage.cacheKey(), secondImage.cacheKey());
    EXPECT_NE(firstImage, secondImage);  // drawn separately, and differently
    // Asking for the most recent picture returns the kept image, with the same cache key.
    EXPECT_EQ(AppIcon::image(second).cacheKey(), secondImage.cacheKey());

    // One entry only: the first is drawn again, the same.
    const QImage again = AppIcon::image(first);
    // Only one image is kept, so the first picture is drawn anew: a new key but equal pixels.
    EXPECT_NE(again.cacheKey(), firstImage.cacheKey());
    EXPECT_EQ(again, firstImage);

    // Plain pictures are the shipped artwork, made once.
    EXPECT_EQ(AppIcon::image(Picture::sky()).cacheKey(), AppIconArtwork::sky().cacheKey());
    EXPECT_EQ(AppIcon::image(Picture::onAir()).cacheKey(), AppIcon::image(Picture::onAir()).cacheKey());
    EXPECT_EQ(AppIconArtwork::wood().size(), QSize(1024, 1024));
}

TEST_F(AppIconTest, UnreadableColoursHaveNoImage)
{
    // Text that does not read as a colour, in either place, leaves the picture with no image.
    EXPECT_TRUE(AppIcon::image(Picture::custom("nope", "A1BDF6", 0, 1, false)).isNull());
    EXPECT_TRUE(AppIcon::image(Picture::custom("5B8DEF", "", 0, 1, false)).isNull());
}

// ---- the watcher ----

TEST_F(AppIconTest, WatcherAppliesAtStartWithoutADelayedApplication)
{
    setDay(AppIconStyle::Wood, ThemeStyle::Classic);
    AppIconWatcher watcher(look());
    // start() applies at once, and leaves no pending application and no timer behind.
    watcher.start();
    EXPECT_EQ(AppIcon::lastApplied(), Picture::wood());
    EXPECT_FALSE(watcher.pending());
    EXPECT_EQ(time.pendingTimers(), 0);
}

// Which changes re-apply the icon in which state: exactly what the picture depends on.
TEST_F(AppIconTest, WatcherFollowsExactlyWhatThePictureDependsOn)
{
    // Four ready setups, shared by the cases below.
    const auto daySkyClassic = [](Appearance& a) { a.setSystemDark(false); };
    const auto daySkyCustom = [](Appearance& a) {
        a.setSystemDark(false);
        a.setDayTheme(ThemeStyle::Custom);
    };
    const auto dayOnAirCustom = [](Appearance& a) {
        a.setSystemDark(false);
        a.setDayIcon(AppIconStyle::OnAir);
        a.setDayTheme(ThemeStyle::Custom);
    };
    const auto nightSkyCustom = [](Appearance& a) {
        a.setNightIcon(AppIconStyle::Sky);
        a.setNightTheme(ThemeStyle::Custom);
    };
    const RGB red = RGB::fromHex("D03030");
    const struct {
        const char* name;
        std::function<void(Appearance&)> setUp;
        std::function<void(Appearance&)> change;
        bool reapplies;
    } cases[] = {
        {"system dark, night switch off",
         [](Appearance& a) {
             a.setNightSwitch(false);
             a.setSystemDark(false);
         },
         [](Appearance& a) { a.setSystemDark(true); }, false},
        {"system dark, night switch on", daySkyClassic, [](Appearance& a) { a.setSystemDark(true); }, true},
        {"night switch", [](Appearance&) {}, [](Appearance& a) { a.setNightSwitch(false); }, true},
        {"day icon by day", daySkyClassic, [](Appearance& a) { a.setDayIcon(AppIconStyle::Wood); }, true},
        {"night icon by day", daySkyClassic, [](Appearance& a) { a.setNightIcon(AppIconStyle::Wood); }, false},
        {"day icon at night", [](Appearance&) {}, [](Appearance& a) { a.setDayIcon(AppIconStyle::Wood); }, false},
        {"day theme under sky", daySkyClassic, [](Appearance& a) { a.setDayTheme(ThemeStyle::Custom); }, true},
        {"day theme under onAir", dayOnAirCustom, [](Appearance& a) { a.setDayTheme(ThemeStyle::Classic); },
         false},
        {"custom colour under Classic", daySkyClassic, [&](Appearance& a) { a.colors().setCustomColor(red); }, false},
        {"custom colour under onAir", dayOnAirCustom, [&](Appearance& a) { a.colors().setCustomColor(red); }, false},
        {"custom colour", daySkyCustom, [&](Appearance& a) { a.colors().setCustomColor(red); }, true},
        {"ramp switch", daySkyCustom, [](Appearance& a) { a.colors().setCustomRampOn(false); }, true},
        {"ramp colour, ramp on", daySkyCustom, [&](Appearance& a) { a.colors().setCustomRampColor(red); }, true},
        {"ramp colour, ramp off",
         [&](Appearance& a) {
             daySkyCustom(a);
             a.colors().setCustomRampOn(false);
         },
         [&](Appearance& a) { a.colors().setCustomRampColor(red); }, false},
        {"ramp start", daySkyCustom, [](Appearance& a) { a.colors().setCustomRampStart(0.2); }, true},
        {"ramp end", daySkyCustom, [](Appearance& a) { a.colors().setCustomRampEnd(0.7); }, true},
        {"grain and accent", daySkyCustom,
         [&](Appearance& a) {
             a.colors().setCustomNoise(0.5);
             a.colors().setGlassAccent(red);
             a.setGlassMode(GlassMode::Dark);
         },
         false},
        {"night theme at night", nightSkyCustom, [](Appearance& a) { a.setNightTheme(ThemeStyle::Glass); }, true},
        {"day theme at night", nightSkyCustom, [](Appearance& a) { a.setDayTheme(ThemeStyle::Glass); }, false},
        {"custom colour at night", nightSkyCustom, [&](Appearance& a) { a.colors().setCustomColor(red); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case clears the applied state and takes a new look before it starts its own
        // watcher.
        AppIcon::resetState();
        Appearance& fresh = freshLook();
        c.setUp(fresh);
        AppIconWatcher watcher(fresh);
        watcher.start();
        const std::optional<Picture> before = AppIcon::lastApplied();

        c.change(fresh);
        // Advancing by zero lets the change reach the watcher; pending then shows whether it cared
        // about that setting.
        time.advance(0);
        EXPECT_EQ(watcher.pending(), c.reapplies);
        // Even when pending, nothing is applied before the delay passes.
        EXPECT_EQ(AppIcon::lastApplied(), before);  // not before the delay

        // After 0.3 seconds the delay has run, and the applied picture matches the current one
        // whether or not the watcher acted.
        time.advance(0.3);
        EXPECT_FALSE(watcher.pending());
        EXPECT_EQ(AppIcon::lastApplied(), AppIcon::currentPicture(fresh));
        if (c.reapplies) {
            EXPECT_NE(AppIcon::lastApplied(), before);  // each case changes the picture
        }
    }
}

TEST_F(AppIconTest, WatcherTurnsABurstIntoOneApplication)
{
    setDay(AppIconStyle::Sky, ThemeStyle::Custom);
    AppIconWatcher watcher(look());
    watcher.start();
    const std::optional<Picture> before = AppIcon::lastApplied();

    // A second change inside the delay leaves a single timer, and nothing is applied yet.
    look().colors().setCustomColor(RGB::fromHex("D03030"));
    time.advance(0.1);
    look().colors().setCustomRampEnd(0.6);
    time.advance(0.1);
    EXPECT_EQ(time.pendingTimers(), 1);
    EXPECT_EQ(AppIcon::lastApplied(), before);

    // The one application that follows carries both changes: the new top colour and the ramp end
    // of 0.6.
    time.advance(0.1);
    const Picture after = AppIcon::currentPicture(look());
    EXPECT_EQ(after.top, QLatin1String("D03030"));
    EXPECT_EQ(after.end, 0.6);
    EXPECT_EQ(AppIcon::lastApplied(), after);
    EXPECT_EQ(ApplicationIcon::current().cacheKey(), AppIcon::image(after).cacheKey());
    EXPECT_FALSE(watcher.pending());
    EXPECT_EQ(time.pendingTimers(), 0);
}

TEST_F(AppIconTest, WatcherRearmsOnWhatThePictureDependsOnAfterTheChange)
{
    setDay(AppIconStyle::Sky, ThemeStyle::Classic);
    AppIconWatcher watcher(look());
    watcher.start();

    // Once the theme is Custom, the custom colour becomes a watched setting, so the colour change
    // below re-applies.
    look().setDayTheme(ThemeStyle::Custom);  // now the custom colours count
    time.advance(0.4);
    look().colors().setCustomColor(RGB::fromHex("30D030"));
    time.advance(0.4);
    EXPECT_EQ(AppIcon::lastApplied()->top, QLatin1String("30D030"));

    // Under onAir the custom colours stop mattering, so the later colour change leaves nothing
    // pending.
    look().setDayIcon(AppIconStyle::OnAir);  // and now they do not
    time.advance(0.4);
    EXPECT_EQ(AppIcon::lastApplied(), Picture::onAir());
    look().colors().setCustomColor(RGB::fromHex("3030D0"));
    time.advance(0);
    EXPECT_FALSE(watcher.pending());
}

TEST_F(AppIconTest, DestroyedWatcherAppliesNothingMore)
{
    setDay(AppIconStyle::Sky, ThemeStyle::Classic);
    {
        AppIconWatcher watcher(look());
        watcher.start();
        // The change is pending when the watcher is destroyed; its delayed application never runs,
        // and sky stays applied.
        look().setDayIcon(AppIconStyle::Wood);
        time.advance(0);
        EXPECT_TRUE(watcher.pending());
    }
    time.advance(1);
    EXPECT_EQ(AppIcon::lastApplied(), Picture::sky());
}

} // namespace app_icon_test
