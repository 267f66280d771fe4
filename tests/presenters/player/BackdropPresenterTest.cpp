/*
 * Tests the image effects that backdrops are built from (Gaussian blur, Rec. 709 saturation, grain
 * tiling and gradients), then the Backdrop rules that choose a panel or glass look, and finally
 * BackdropPresenter following the Appearance model. The ImageEffects tests feed small synthetic
 * images and check exact or near pixel values. The Backdrop rule tests call the static choosers
 * with each combination of theme, lightness and system glass and compare the resulting looks. The
 * presenter test changes the Appearance step by step and reads the presenter after each change,
 * counting its changed signal. Every test uses the premultiplied ARGB32 format.
 */
#include "look/AppIconArtwork.h"
#include "look/ImageEffects.h"
#include "presenters/player/BackdropPresenter.h"
#include "support/RadioFixture.h"
#include "support/TestEnvironment.h"

#include <QSignalSpy>

#include <cmath>
#include <memory>
#include <numeric>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace backdrop_presenter_test {

// Builds a width × height premultiplied image filled with one pixel. The ratio only tags the
// image, so its pixel size stays width × height whatever the ratio is.
QImage imageOf(int width, int height, QRgb pixel, double ratio = 1)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(pixel);
    image.setDevicePixelRatio(ratio);
    return image;
}

// Reads the stored pixel. Expected values in these tests are written as premultiplied channels, so
// no colour channel exceeds its alpha.
QRgb at(const QImage& image, int x, int y)
{
    return image.pixel(x, y);
}

// ----- Image effects

TEST(ImageEffects, BlurOfAPointSpreadsLikeAGaussianAndKeepsItsWeight)
{
    // The side is odd so that the impulse sits on an exact centre, c = 75. At the largest sigma,
    // 12, three sigmas reach 36 pixels, well inside the 75 to the edge, so almost none of the
    // kernel is cut off.
    constexpr int side = 151;
    constexpr int c = side / 2;
    auto at = [](const std::vector<float>& plane, int x, int y) { return plane[size_t(y * side + x)]; };
    for (double sigma : {2.5, 5.0, 12.0}) {
        SCOPED_TRACE(sigma);
        std::vector<float> plane(size_t(side * side), 0.0f);
        // A unit impulse, so the blurred plane is the blur kernel itself.
        plane[size_t(c * side + c)] = 1.0f;
        ImageEffects::gaussianBlur(plane, side, side, sigma);
        // The weights summing to 1 within 1e-4 shows that the kernel is normalised and that no
        // weight is lost at the borders.
        const double total = std::accumulate(plane.begin(), plane.end(), 0.0);
        EXPECT_NEAR(total, 1.0, 1e-4);
        // Second moment along x about the centre: for a Gaussian its square root is sigma, and the
        // check allows 10 % either way.
        double variance = 0;
        for (int x = 0; x < side; ++x)
            for (int y = 0; y < side; ++y)
                variance += at(plane, x, y) * (x - c) * (x - c);
        EXPECT_NEAR(std::sqrt(variance), sigma, 0.1 * sigma);
        // Symmetric and falling off from the centre.
        EXPECT_NEAR(at(plane, c - 3, c), at(plane, c + 3, c), 1e-6);
        // A vertical offset compared with a horizontal one checks that both passes spread the
        // same.
        EXPECT_NEAR(at(plane, c, c - 3), at(plane, c - 3, c), 1e-6);
        EXPECT_GT(at(plane, c, c), at(plane, c + 2, c));
    }
}

TEST(ImageEffects, BlurEdgesFadeOutOrExtend)
{
    // 8 × 6 pixels, tagged at ratio 2, so the result must keep both the size and the ratio.
    const QImage white = imageOf(8, 6, qRgba(255, 255, 255, 255), 2);
    // A sigma of 20 is larger than the whole image.
    for (double sigma : {1.5, 20.0}) {  // direct, and through the smaller copy
        SCOPED_TRACE(sigma);
        // With Extend, a uniform image must stay uniform, even in its corners.
        const QImage extended = ImageEffects::blurred(white, sigma, ImageEffects::Edge::Extend);
        ASSERT_EQ(extended.size(), white.size());
        EXPECT_EQ(extended.devicePixelRatio(), 2);
        for (QPoint p : {QPoint(0, 0), QPoint(7, 5), QPoint(4, 3)})
            EXPECT_EQ(at(extended, p.x(), p.y()), qRgba(255, 255, 255, 255));
    }
    // With Empty, the outside counts as transparent, so a corner loses more alpha than the centre
    // does.
    const QImage faded = ImageEffects::blurred(white, 1.5, ImageEffects::Edge::Empty);
    EXPECT_LT(qAlpha(at(faded, 0, 0)), qAlpha(at(faded, 4, 3)));
    // Premultiplied: colour never exceeds alpha.
    EXPECT_LE(qRed(at(faded, 0, 0)), qAlpha(at(faded, 0, 0)));
}

TEST(ImageEffects, LargeBlurMixesAcrossAnEdge)
{
    // 200 × 10 pixels: black in columns 0–99 and white from column 100 on.
    QImage halves = imageOf(200, 10, qRgba(0, 0, 0, 255));
    for (int y = 0; y < 10; ++y)
        for (int x = 100; x < 200; ++x)
            halves.setPixel(x, y, qRgba(255, 255, 255, 255));
    // Sigma 24 with the default edge. The far columns lie about four sigmas from the seam and stay
    // close to pure, while the seam itself lands near the middle grey.
    const QImage result = ImageEffects::blurred(halves, 24);
    EXPECT_LT(qRed(at(result, 0, 5)), 10);
    EXPECT_GT(qRed(at(result, 199, 5)), 245);
    EXPECT_NEAR(qRed(at(result, 100, 5)), 128, 25);
    EXPECT_GT(qRed(at(result, 90, 5)), qRed(at(result, 60, 5)));
    // A null image gives a null result.
    EXPECT_TRUE(ImageEffects::blurred(QImage(), 4).isNull());
}

TEST(ImageEffects, BlurRadiusInPointsGivesHalfItAsSigmaInPixels)
{
    // Sigma is half the radius times the pixel ratio, for example 140 / 2 · 1.5 = 105 and 3 / 2 ·
    // 1.25 = 1.875. Zero, negative, NaN or infinite inputs give 0.
    const struct {
        double radius;
        double ratio;
        double sigma;
    } cases[] = {
        {24, 1, 12}, {6, 2, 6}, {140, 1.5, 105}, {3, 1.25, 1.875},
        // Nothing to blur, and no blur from nonsense.
        {0, 2, 0}, {-4, 1, 0}, {4, 0, 0}, {4, -1, 0}, {qQNaN(), 1, 0}, {4, qQNaN(), 0}, {qInf(), 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.radius << " at " << c.ratio);
        EXPECT_DOUBLE_EQ(ImageEffects::blurSigma(c.radius, c.ratio), c.sigma);
    }
    // The ratio defaults to 1, so a radius of 10 gives sigma 5.
    EXPECT_DOUBLE_EQ(ImageEffects::blurSigma(10), 5);
}

TEST(ImageEffects, SaturationBlendsWithTheRec709Grey)
{
    struct Case {
        QRgb pixel;
        double amount;
        QRgb expected;
    };
    // The Rec. 709 grey of pure red is 0.2126 · 255 ≈ 54. At amount 0.5 red gives 54 + 0.5 · 201 ≈
    // 155 and the other channels 0.5 · 54 = 27. At amount 2, (200,100,50) has grey ≈ 117.7, so 2c
    // − grey gives 282 → 255, 82 and −18 → 0. At amount 3, the red of (120,20,0,128) reaches 280
    // and is clamped to the alpha, 128.
    const Case cases[] = {
        {qRgba(255, 0, 0, 255), 0, qRgba(54, 54, 54, 255)},
        {qRgba(0, 255, 0, 255), 0, qRgba(182, 182, 182, 255)},
        {qRgba(0, 0, 255, 255), 0, qRgba(18, 18, 18, 255)},
        {qRgba(255, 0, 0, 255), 1, qRgba(255, 0, 0, 255)},
        {qRgba(255, 0, 0, 255), 0.5, qRgba(155, 27, 27, 255)},
        {qRgba(200, 100, 50, 255), 2, qRgba(255, 82, 0, 255)},  // clamped
        {qRgba(100, 0, 0, 128), 0, qRgba(21, 21, 21, 128)},     // premultiplied: alpha kept
        {qRgba(120, 20, 0, 128), 3, qRgba(128, 0, 0, 128)},     // never above alpha
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::number(c.pixel, 16).toStdString() + " at " + std::to_string(c.amount));
        // A 2 × 2 image, read at its last pixel.
        const QImage result = ImageEffects::saturated(imageOf(2, 2, c.pixel), c.amount);
        EXPECT_EQ(at(result, 1, 1), c.expected);
    }
}

// A 2 x 2 grain with four different specks.
QImage smallGrain(double ratio)
{
    // Each speck is already premultiplied, since no channel exceeds its alpha. The four specks
    // differ, so every sampled position shows which grain pixel it came from.
    QImage grain(2, 2, QImage::Format_ARGB32_Premultiplied);
    grain.setPixel(0, 0, qRgba(10, 10, 10, 10));
    grain.setPixel(1, 0, qRgba(0, 0, 0, 20));
    grain.setPixel(0, 1, qRgba(30, 30, 30, 30));
    grain.setPixel(1, 1, qRgba(0, 0, 0, 40));
    grain.setDevicePixelRatio(ratio);
    return grain;
}

TEST(ImageEffects, GrainTilesFromTheCornerAndItsMirrorFromTheOpposite)
{
    const QImage grain = smallGrain(1);
    QImage plain = ImageEffects::newCanvas(QSize(3, 3), 1);
    // A GrainLayer is an opacity and a mirror flag.
    ImageEffects::tileGrain(plain, grain, {1, false});
    QImage mirrored = ImageEffects::newCanvas(QSize(3, 3), 1);
    // The mirrored layer flips the grain and anchors it at the opposite corner. On a 3 × 3 canvas,
    // column 2 takes grain column (2 − 2) % 2 = 0 and column 1 takes grain column 1.
    ImageEffects::tileGrain(mirrored, grain, {1, true});
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            EXPECT_EQ(at(plain, x, y), grain.pixel(x % 2, y % 2));
            EXPECT_EQ(at(mirrored, x, y), grain.pixel((2 - x) % 2, (2 - y) % 2));
        }
    }
}

TEST(ImageEffects, GrainLayerOpacityAndPixelRatio)
{
    // Over opaque white at half strength: speck · 0.5 + white · (1 - alpha · 0.5).
    QImage canvas = ImageEffects::newCanvas(QSize(2, 2), 1);
    ImageEffects::fill(canvas, Qt::white);
    ImageEffects::tileGrain(canvas, smallGrain(1), {0.5, false});
    EXPECT_EQ(at(canvas, 1, 1), qRgba(235, 235, 235, 255));  // 0 + 255 · (1 - 20/255)
    EXPECT_EQ(at(canvas, 0, 1), qRgba(255, 255, 255, 255));  // 15 + 255 · (1 - 15/255)

    // At opacity 0 the transparent canvas stays at 0.
    QImage untouched = ImageEffects::newCanvas(QSize(2, 2), 1);
    ImageEffects::tileGrain(untouched, smallGrain(1), {0, false});
    EXPECT_EQ(at(untouched, 0, 1), 0u);

    // A grain of 2 x 2 pixels at ratio 1 covers 4 x 4 pixels of a ratio-2 canvas.
    QImage sharp = ImageEffects::newCanvas(QSize(2, 2), 2);
    // A canvas's pixel size is its logical size times the ratio.
    ASSERT_EQ(sharp.size(), QSize(4, 4));
    // The grain is scaled to the canvas's ratio, so each grain pixel covers 2 × 2 canvas pixels.
    // Pixel (2,0) falls in grain (1,0) and pixel (3,3) in grain (1,1).
    ImageEffects::tileGrain(sharp, smallGrain(1), {1, false});
    EXPECT_EQ(at(sharp, 1, 1), qRgba(10, 10, 10, 10));
    EXPECT_EQ(at(sharp, 2, 0), qRgba(0, 0, 0, 20));
    EXPECT_EQ(at(sharp, 3, 3), qRgba(0, 0, 0, 40));
}

TEST(ImageEffects, GradientStopsAreClampedAndSorted)
{
    Palette::Gradient sorted;
    sorted.stops = {{0, QColor(Qt::black)}, {1, QColor(Qt::white)}};
    Palette::Gradient messy;
    // Stops at −2 and 1.7 clamp to 0 and 1 and are put in order, which must give the same picture
    // as the sorted pair.
    messy.stops = {{1.7, QColor(Qt::white)}, {-2, QColor(Qt::black)}};
    // No grain layers and a null grain image, so only the gradient is drawn, from top to bottom.
    const QImage a = ImageEffects::grainedGradient(QSize(1, 50), 1, sorted, {}, QImage());
    const QImage b = ImageEffects::grainedGradient(QSize(1, 50), 1, messy, {}, QImage());
    ASSERT_EQ(a.size(), QSize(1, 50));
    EXPECT_EQ(a, b);
    EXPECT_LT(qRed(at(a, 0, 0)), 8);
    EXPECT_GT(qRed(at(a, 0, 49)), 247);
    EXPECT_GT(qRed(at(a, 0, 30)), qRed(at(a, 0, 20)));
    // A canvas with zero width is null.
    EXPECT_TRUE(ImageEffects::newCanvas(QSize(0, 10), 2).isNull());
}

TEST(ImageEffects, AppIconShadowStillSoft)
{
    // The icon's tile shadow goes through the same blur: it fades below the tile.
    const QImage icon = AppIconArtwork::sky();
    ASSERT_FALSE(icon.isNull());
    // Two samples down the middle column, 14 and 40 pixels below row 924. The nearer one must be
    // more opaque, and not transparent.
    const int x = AppIconArtwork::pixelSize / 2;
    const int nearTile = qAlpha(icon.pixel(x, 100 + 824 + 14));
    const int farther = qAlpha(icon.pixel(x, 100 + 824 + 40));
    EXPECT_GT(nearTile, farther);
    EXPECT_GT(nearTile, 0);
}

// ----- Backgrounds

Palette::Gradient twoStops()
{
    // A red-to-blue gradient that later tests also use as the expected value.
    Palette::Gradient g;
    g.stops = {{0, QColor(Qt::red)}, {1, QColor(Qt::blue)}};
    return g;
}

TEST(PanelBackgroundRules, GlassBackdropMaterials)
{
    using Material = GlassBackdropLook::Material;
    // Each case gives: light appearance, whether the system has Liquid Glass, whether the caller
    // uses it, and the expected material, corner radius, dark flag and tint.
    struct Case {
        const char* name;
        bool light;
        bool system;
        bool uses;
        Material material;
        double radius;
        bool dark;
        QColor tint;
    };
    const QColor white30 = QColor::fromRgbF(1, 1, 1, 0.3f);
    const QColor smoke = QColor::fromRgbF(0, 0, 0, 0.08f);
    // Liquid Glass is chosen only for a light look on a system that has it. The corner radius is
    // 18 only when the caller also uses it, and 10 otherwise. Every dark case is Frosted with the
    // smoke tint.
    const Case cases[] = {
        {"light on a Liquid Glass system", true, true, true, Material::LiquidGlass, 18, false, QColor()},
        {"light, system glass, caller without it", true, true, false, Material::LiquidGlass, 10, false, QColor()},
        {"light on an older system", true, false, false, Material::Frosted, 10, false, white30},
        {"dark on a Liquid Glass system", false, true, false, Material::Frosted, 10, true, smoke},
        {"dark on an older system", false, false, false, Material::Frosted, 10, true, smoke},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last argument, 0.5, is the tint amount, which gives the 0.52 alpha checked below.
        const GlassBackdropLook look = Backdrop::glassBackdrop(Backdrop::playerSmoke, c.light, c.system, c.uses, 0.5);
        EXPECT_EQ(look.material, c.material);
        EXPECT_EQ(look.cornerRadius, c.radius);
        // A Liquid Glass look is checked only for its tint, because the frosted fields do not
        // apply to it.
        if (c.material == Material::LiquidGlass) {
            EXPECT_NEAR(look.liquidTint.alphaF(), 0.52, 0.005);
            continue;
        }
        EXPECT_EQ(look.darkAppearance, c.dark);
        EXPECT_EQ(look.tint.rgba(), c.tint.rgba());
        EXPECT_EQ(look.frostedFill, Backdrop::frostedFill(c.light));
        EXPECT_NEAR(look.frostedFill.alphaF(), 0.93, 0.005);
        EXPECT_DOUBLE_EQ(look.paperOpacity, 0.1);
        EXPECT_DOUBLE_EQ(look.grainOpacity, 1);
    }
    // The dark frosted fill is darker than the light one.
    EXPECT_LT(Backdrop::frostedFill(false).lightnessF(), Backdrop::frostedFill(true).lightnessF());
}

TEST(PanelBackgroundRules, LiquidGlassTintAlpha)
{
    // The alpha is 0.22 + 0.6 · tint with the tint clamped to [0,1], so 0.5 gives 0.52 and −1 and
    // 3 clamp to the end values.
    for (auto [tint, alpha] : {std::pair{0.0, 0.22}, {1.0, 0.82}, {0.5, 0.52}, {-1.0, 0.22}, {3.0, 0.82}}) {
        SCOPED_TRACE(tint);
        EXPECT_NEAR(Backdrop::liquidGlassTintAlpha(tint), alpha, 1e-12);
    }
}

TEST(PanelBackgroundRules, ThemeChoosesTheBackground)
{
    using Kind = PanelBackgroundLook::Kind;
    // Classic gives Paper with the given gradient and no grain layers, even at noise 1.
    const auto classic = Backdrop::panelBackground(ThemeStyle::Classic, true, 1, twoStops(), false, false, 0.1);
    EXPECT_EQ(classic.kind, Kind::Paper);
    EXPECT_EQ(classic.gradient, twoStops());
    EXPECT_TRUE(classic.grain.isEmpty());

    // A dark Glass look is Frosted even on a system with glass, and its tint alpha is 0.08.
    const auto glass = Backdrop::panelBackground(ThemeStyle::Glass, false, 1, twoStops(), true, false, 0.1);
    EXPECT_EQ(glass.kind, Kind::Glass);
    EXPECT_EQ(glass.glass.material, GlassBackdropLook::Material::Frosted);
    EXPECT_NEAR(glass.glass.tint.alphaF(), 0.08, 0.005);

    struct Case {
        double noise;
        double first;
        double second;
    };
    // Noise is split into two layers: the first is min(1, 2n) and the mirrored second is max(0, 2n
    // − 1). So 0.75 gives 1 and 0.5.
    for (const Case& c : {Case{0, 0, 0}, Case{0.25, 0.5, 0}, Case{0.5, 1, 0}, Case{0.75, 1, 0.5}, Case{1, 1, 1}}) {
        SCOPED_TRACE(c.noise);
        const auto custom = Backdrop::panelBackground(ThemeStyle::Custom, true, c.noise, twoStops(), false, false, 0);
        EXPECT_EQ(custom.kind, Kind::Custom);
        EXPECT_EQ(custom.gradient, twoStops());
        const QList<ImageEffects::GrainLayer> expected{{c.first, false}, {c.second, true}};
        EXPECT_EQ(custom.grain, expected);
    }
}

TEST(PanelBackgroundRules, RenderedPictures)
{
    const QImage grain = smallGrain(1);
    // Custom without grain is the bare gradient; with grain it differs.
    auto custom = Backdrop::panelBackground(ThemeStyle::Custom, true, 0, twoStops(), false, false, 0);
    // At noise 0 the Custom render must match the plain gradient exactly, even though a grain
    // image is passed in.
    const QImage bare = Backdrop::render(custom, QSize(4, 4), 1, grain);
    EXPECT_EQ(bare, ImageEffects::grainedGradient(QSize(4, 4), 1, twoStops(), {}, QImage()));
    custom.grain = {{1, false}, {1, true}};
    EXPECT_NE(Backdrop::render(custom, QSize(4, 4), 1, grain), bare);

    // The system's glass is its own view; the frosted fill is nearly opaque.
    const auto liquid = Backdrop::panelBackground(ThemeStyle::Glass, true, 0, twoStops(), true, true, 0.1);
    // Rendered at ratio 2, so 3 × 3 points come out as 6 × 6 transparent pixels.
    const QImage clear = Backdrop::render(liquid, QSize(3, 3), 2, grain);
    ASSERT_EQ(clear.size(), QSize(6, 6));
    EXPECT_EQ(at(clear, 3, 3), 0u);
    // Tint 0 and no system glass give Frosted. An empty grain image is passed in.
    const QImage light = Backdrop::render(Backdrop::glassBackdrop(0.08, true, false, false, 0), QSize(3, 3), 1, {});
    const QImage dark = Backdrop::render(Backdrop::glassBackdrop(0.08, false, false, false, 0), QSize(3, 3), 1, {});
    // A 0.93 alpha is about 237 out of 255.
    EXPECT_GE(qAlpha(at(light, 1, 1)), 237);
    EXPECT_GT(qGray(at(light, 1, 1)), qGray(at(dark, 1, 1)) + 100);
}

class BackdropPresenterTest : public ::testing::Test {
protected:
    // Supplies the Appearance that each presenter reads.
    TestEnvironment environment;
};

TEST_F(BackdropPresenterTest, FollowsTheLookModel)
{
    Appearance& look = environment.appearance();
    // With the night switch off, the day theme decides the look.
    look.setNightSwitch(false);
    look.setDayTheme(ThemeStyle::Classic);
    BackdropPresenter background(look, true);
    QSignalSpy changed(&background, &BackdropPresenter::changed);
    EXPECT_EQ(background.kind(), PanelBackgroundLook::Kind::Paper);
    EXPECT_EQ(background.look().gradient, Palette::paperGradient());

    look.setDayTheme(ThemeStyle::Glass);
    look.setGlassMode(GlassMode::Light);
    // A light Glass look with the presenter's second argument true gives Liquid Glass and radius
    // 18, as in the rule table above.
    EXPECT_TRUE(background.liquidGlass());
    EXPECT_EQ(background.cornerRadius(), 18);
    // Tint 1 gives alpha 0.82.
    look.setSystemGlassTint(1);
    EXPECT_NEAR(background.liquidTint().alphaF(), 0.82, 0.005);

    look.setGlassMode(GlassMode::Dark);
    EXPECT_FALSE(background.liquidGlass());
    EXPECT_TRUE(background.darkAppearance());

    look.setDayTheme(ThemeStyle::Custom);
    // Noise 0.75 gives layers of 1 and 0.5, as in the rule table.
    look.colors().setCustomNoise(0.75);
    EXPECT_EQ(background.firstGrainOpacity(), 1);
    EXPECT_EQ(background.secondGrainOpacity(), 0.5);
    const int before = int(changed.count());
    look.colors().setCustomColor(RGB::fromText(QStringLiteral("#336699")).value_or(RGB()));
    EXPECT_EQ(background.look().gradient, Palette::panelGradient(look));
    EXPECT_GT(changed.count(), before);

    // A change that does not alter the background is not told.
    const int settled = int(changed.count());
    // Neither flipping systemDark while the night switch is off nor changing the glass accent
    // under the Custom theme alters the computed look. So changed must only fire when the look
    // actually differs.
    look.setSystemDark(!look.systemDark());
    look.colors().setGlassAccent(RGB::fromText(QStringLiteral("#112233")).value_or(RGB()));
    EXPECT_EQ(changed.count(), settled);
}

} // namespace backdrop_presenter_test
