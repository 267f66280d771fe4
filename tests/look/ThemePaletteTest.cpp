/*
 * Tests the palette functions against fixed hex expectations, driving them through a
 * TestEnvironment's Appearance. The fixture's use() sets the day and the night theme to one style
 * so the night rule cannot change the outcome, and setAccent/setCustom store colours that later
 * palette calls read. describe() turns each result into text, so a mismatch prints as hex with
 * opacity. The tests cover theme colours per theme, the night rule and glass mode, custom-colour
 * derivation around the dark-luminance limit, gradients, the Glass accent, contrast ratios, and
 * the grain image's layer opacities and pixels.
 */
#include "look/ThemePalette.h"

#include "look/Appearance.h"
#include "look/RGB.h"
#include "support/TestEnvironment.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace theme_palette_test {

using namespace Palette;

// "RRGGBB" for an opaque colour, "RRGGBB@0.85" with an opacity, "clear" when fully transparent.
std::string describe(const QColor& colour)
{
    // Zero alpha short-circuits, so a clear colour's leftover channels never show: transparent
    // black and transparent white both print "clear".
    if (colour.alpha() == 0)
        return "clear";
    // Each channel becomes two zero-padded uppercase hex digits, e.g. a red of 11 gives "0B".
    const QString hex = QStringLiteral("%1%2%3")
                            .arg(colour.red(), 2, 16, QLatin1Char('0'))
                            .arg(colour.green(), 2, 16, QLatin1Char('0'))
                            .arg(colour.blue(), 2, 16, QLatin1Char('0'))
                            .toUpper();
    // alphaF is a float, so this exact comparison holds only for alpha 255.
    if (colour.alphaF() == 1.0f)
        return hex.toStdString();
    const QString alpha = QString::number(std::round(colour.alphaF() * 100) / 100);
    return hex.toStdString() + "@" + alpha.toStdString();
}

// RGB values describe themselves through text(); used for SCOPED_TRACE labels.
std::string describe(const RGB& colour)
{
    return colour.text().toStdString();
}

// The four columns the tests select; GlassLight and GlassDark both map to ThemeStyle::Glass and
// differ only in glass mode.
enum class Theme { Classic, GlassLight, GlassDark, Custom };

class ThemePaletteTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, and with it a new TestEnvironment, so the look
    // model starts fresh every test.
    Appearance& look() { return environment.appearance(); }

    // Puts the theme in effect by day and at night alike.
    void use(Theme theme)
    {
        const ThemeStyle style = theme == Theme::Classic ? ThemeStyle::Classic
            : theme == Theme::Custom                     ? ThemeStyle::Custom
                                                         : ThemeStyle::Glass;
        look().setDayTheme(style);
        look().setNightTheme(style);
        // The glass mode is set for every theme: Dark only for GlassDark, Light otherwise.
        look().setGlassMode(theme == Theme::GlassDark ? GlassMode::Dark : GlassMode::Light);
    }

    // Parses the hex text and stores it in the colours model; nothing is recomputed here, the
    // palette functions read it at their next call.
    void setAccent(const char* text) { look().colors().setGlassAccent(RGB::fromHex(text)); }
    void setCustom(const char* text) { look().colors().setCustomColor(RGB::fromHex(text)); }

    TestEnvironment environment;
};

// ----- Theme colours over every theme (default accent, default custom colour 5B8DEF)

struct ThemeRow {
    const char* name;
    // Only themeKeyFace and themeDisplayFace pass the system answer on; the other rows ignore it.
    std::function<QColor(const Appearance&, bool systemHasLiquidGlass)> colour;
    // Classic, Glass light, Glass light with the system's glass, Glass dark, Custom.
    const char* expected[5];
};

TEST_F(ThemePaletteTest, ThemeColoursInEveryTheme)
{
    // The fallback surfaces only in Custom, where themeAccent returns it unchanged ("123456");
    // every other theme gives its own accent.
    const QColor fallback = RGB::fromHex("123456").color();
    const std::vector<ThemeRow> rows = {
        {"themeInk", [](const Appearance& a, bool) { return themeInk(a); },
         {"2B2347", "2B2347@0.9", "2B2347@0.9", "FFFFFF@0.92", "121C30"}},
        {"themeEdge", [](const Appearance& a, bool) { return themeEdge(a); },
         {"2B2347", "000000@0.13", "000000@0.13", "FFFFFF@0.17", "121C30"}},
        {"themeKeyShadow", [](const Appearance& a, bool) { return themeKeyShadow(a); },
         {"2B2347", "clear", "clear", "clear", "121C30"}},
        {"themeKeyFace", [](const Appearance& a, bool lg) { return themeKeyFace(a, lg); },
         {"FFFFFF", "FFFFFF@0.4", "clear", "FFFFFF@0.09", "FFFFFF"}},
        {"themeKeyLit", [](const Appearance& a, bool) { return themeKeyLit(a); },
         {"FFB2C6", "FFB2C6@0.85", "FFB2C6@0.85", "FFB2C6@0.85", "5B8DEF"}},
        {"themeDisplayFace", [](const Appearance& a, bool lg) { return themeDisplayFace(a, lg); },
         {"FFC29B", "FFFFFF@0.62", "clear", "000000@0.47", "BDD1F9"}},
        {"themeOffCover", [](const Appearance& a, bool) { return themeOffCover(a); },
         {"2B2347", "000000@0.28", "000000@0.28", "000000@0.35", "121C30"}},
        {"themeDisplayText", [](const Appearance& a, bool) { return themeDisplayText(a); },
         {"2B2347", "C2306E", "C2306E", "FFB2C6", "121C30"}},
        {"themeAccent", [&fallback](const Appearance& a, bool) { return themeAccent(fallback, a); },
         {"E2508E", "E2508E", "E2508E", "FFB2C6", "123456"}},
        // The default accent's key symbols take the theme's ink.
        {"accentKeyInk", [](const Appearance& a, bool) { return accentKeyInk(a); },
         {"2B2347", "2B2347@0.9", "2B2347@0.9", "FFFFFF@0.92", "121C30"}},
    };
    struct Column {
        Theme theme;
        // Where both answers are listed, both must yield the same expected column, which proves
        // the answer only matters for light Glass.
        std::vector<bool> systemAnswers;  // outside light Glass the answer must not matter
        int index;
    };
    // index selects the position in ThemeRow::expected; light Glass appears twice, column 1
    // without the system's glass and column 2 with it.
    const Column columns[] = {
        {Theme::Classic, {false, true}, 0},  {Theme::GlassLight, {false}, 1}, {Theme::GlassLight, {true}, 2},
        {Theme::GlassDark, {false, true}, 3}, {Theme::Custom, {false, true}, 4},
    };
    for (const Column& column : columns) {
        use(column.theme);
        for (bool systemHasLiquidGlass : column.systemAnswers) {
            SCOPED_TRACE(::testing::Message() << "column " << column.index << ", system glass " << systemHasLiquidGlass);
            // Liquid glass is in use only in column 2: light Glass on a system that has it.
            EXPECT_EQ(usesLiquidGlass(look(), systemHasLiquidGlass), column.index == 2);
            for (const ThemeRow& row : rows) {
                SCOPED_TRACE(row.name);
                EXPECT_EQ(describe(row.colour(look(), systemHasLiquidGlass)), row.expected[column.index]);
            }
        }
    }
}

TEST_F(ThemePaletteTest, ThemeFollowsTheNightRuleAndTheGlassMode)
{
    // Day Classic and night Glass differ, so every case's ink shows which theme is in effect.
    look().setDayTheme(ThemeStyle::Classic);
    look().setNightTheme(ThemeStyle::Glass);
    // Auto makes Glass follow the system's darkness, so dark Glass appears only at night on a dark
    // system.
    look().setGlassMode(GlassMode::Auto);
    struct Case {
        bool nightSwitch;
        bool systemDark;
        const char* ink;
    } const cases[] = {
        {true, true, "FFFFFF@0.92"},  // night: Glass, dark after the system
        {true, false, "2B2347"},      // day: Classic
        {false, true, "2B2347"},      // night switch off: the day theme at all times
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "night switch " << c.nightSwitch << ", system dark " << c.systemDark);
        // The night switch is set before the system darkness, and each case sets both, so no case
        // depends on the previous one.
        look().setNightSwitch(c.nightSwitch);
        look().setSystemDark(c.systemDark);
        EXPECT_EQ(describe(themeInk(look())), c.ink);
    }
    // Glass in "auto" by day is light.
    look().setDayTheme(ThemeStyle::Glass);
    // A light system resolves auto Glass to light, giving the light Glass ink at 0.9 opacity.
    look().setSystemDark(false);
    EXPECT_EQ(describe(themeInk(look())), "2B2347@0.9");
}

// Changing a stored colour between calls changes the next result with no refresh step in between.
TEST_F(ThemePaletteTest, ColoursAreComputedAtEachCall)
{
    use(Theme::Custom);
    EXPECT_EQ(describe(themeInk(look())), "121C30");
    setCustom("1A1A1A");
    // 1A1A1A is a dark custom colour, so the ink flips to near-opaque white.
    EXPECT_EQ(describe(themeInk(look())), "FFFFFF@0.95");

    use(Theme::GlassLight);
    EXPECT_EQ(describe(themeKeyLit(look())), "FFB2C6@0.85");
    setAccent("FFFFFF");
    // A white accent's lit key is darkened: 255 × 0.65 ≈ 166, i.e. A6 in each channel.
    EXPECT_EQ(describe(themeKeyLit(look())), "A6A6A6@0.85");
}

// ----- The Custom theme

TEST_F(ThemePaletteTest, CustomColoursFromLightAndDarkColours)
{
    struct Case {
        const char* colour;
        const char* ink;
        const char* keyFace;
        const char* keyShadow;
        const char* keyLit;
        const char* displayFace;
        const char* offCover;
        const char* accent;
        const char* accentOnDark;
    } const cases[] = {
        // Light (luminance about 0.275); the accent stops at t = 0.5, the one for dark at t = 0.3.
        {"5B8DEF", "121C30", "FFFFFF", "121C30", "5B8DEF", "BDD1F9", "121C30", "2E4778", "8CAFF4"},
        // Dark.
        {"1A1A1A", "FFFFFF@0.95", "3F3F3F", "0A0A0A", "A3A3A3", "141414", "0D0D0D", "A3A3A3", "AFAFAF"},
        {"0A5F3C", "FFFFFF@0.95", "31795B", "042618", "9DBFB1", "08472D", "05301E", "9DBFB1", "91B7A7"},
        // Very light (luminance 0.75 or more): the lit key is darkened.
        {"FFFFFF", "333333", "FFFFFF", "333333", "DBDBDB", "FFFFFF", "333333", "999999", "FFFFFF"},
    };
    // The theme is set once; only the custom colour changes between cases.
    use(Theme::Custom);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        setCustom(c.colour);
        EXPECT_EQ(describe(customInk(look())), c.ink);
        EXPECT_EQ(describe(customKeyFace(look())), c.keyFace);
        // In Custom, themeKeyFace must give exactly what customKeyFace gives.
        EXPECT_EQ(describe(themeKeyFace(look())), c.keyFace);
        EXPECT_EQ(describe(customKeyShadow(look())), c.keyShadow);
        EXPECT_EQ(describe(customKeyLit(look())), c.keyLit);
        EXPECT_EQ(describe(customDisplayFace(look())), c.displayFace);
        EXPECT_EQ(describe(customOffCover(look())), c.offCover);
        // For 5B8DEF the accent is the colour halfway to black: 0x5B = 91 → 45.5 → 46 = 2E; the
        // one for dark goes 0.3 toward white: 91 + 0.3 × 164 ≈ 140 = 8C.
        EXPECT_EQ(describe(customAccent(look())), c.accent);
        EXPECT_EQ(describe(customAccentOnDark(look())), c.accentOnDark);
    }
}

TEST_F(ThemePaletteTest, CustomShadeMixesDarkColoursOnly)
{
    // The fallback carries opacity 0.5 so the light case shows it is returned whole.
    const QColor otherwise = RGB::fromHex("123456").color(0.5);
    setCustom("1A1A1A");
    // For a dark custom colour the result is computed from the arguments (1A1A1A with 0 and 0.5
    // gives 0D0D0D, half of each channel); for the light 5B8DEF below, otherwise returns
    // unchanged.
    EXPECT_EQ(describe(customShade(otherwise, 0, 0.5, look())), "0D0D0D");
    EXPECT_EQ(describe(customShade(otherwise, 0.5, 1, look())), "808080");
    setCustom("5B8DEF");
    EXPECT_EQ(describe(customShade(otherwise, 0, 0.5, look())), "123456@0.5");
}

TEST_F(ThemePaletteTest, LuminanceOfExactlyTheLimitIsLight)
{
    EXPECT_FALSE(customColorIsDark(RGB{1, 1, 1}));
    EXPECT_TRUE(customColorIsDark(RGB{0, 0, 0}));

    // A colour whose luminance is 0.22 to the last bit, and its neighbour just below.
    const RGB atLimit{5 / 255.0, 0x1.2e265b0cd79a2p-1, 0};
    // If the hex-float green failed to land exactly on the limit, the boundary checks below would
    // prove nothing, so this is ASSERT.
    ASSERT_EQ(relativeLuminance(atLimit), darkCustomLuminance);
    // nextafter lowers green by one unit in the last place, which drops the luminance just under
    // the limit.
    const RGB below{atLimit.r, std::nextafter(atLimit.g, 0.0), 0};
    ASSERT_LT(relativeLuminance(below), darkCustomLuminance);

    look().colors().setCustomColor(atLimit);
    EXPECT_FALSE(customColorIsDark(atLimit));
    // At the limit the colour counts as light, so the key face is plain white; just below, it is
    // the colour mixed 16 % toward white.
    EXPECT_EQ(customKeyFace(look()), whiteRGB);
    look().colors().setCustomColor(below);
    EXPECT_TRUE(customColorIsDark(below));
    EXPECT_EQ(customKeyFace(look()), mixRGB(below, whiteRGB, 0.16));
}

// Stop positions pass through as stored, without sorting or clamping.
TEST_F(ThemePaletteTest, CustomGradientKeepsStoredPositions)
{
    setCustom("5B8DEF");
    look().colors().setCustomRampColor(RGB::fromHex("A1BDF6"));
    const QColor first = RGB::fromHex("5B8DEF").color();
    const QColor second = RGB::fromHex("A1BDF6").color();
    const QPointF left{0, 0.5};
    const QPointF right{1, 0.5};

    struct Case {
        bool rampOn;
        double start;
        double end;
        QList<GradientStop> stops;
    } const cases[] = {
        {false, 0.3, 0.6, {{0, first}, {1, first}}},     // flat: one colour
        {true, 0.3, 0.6, {{0.3, first}, {0.6, second}}},  // first colour above 30 %, second below 60 %
        {true, 1.3, -0.2, {{1.3, first}, {-0.2, second}}},  // out of order and out of range, as stored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rampOn << " " << c.start << " " << c.end);
        look().colors().setCustomRampOn(c.rampOn);
        look().colors().setCustomRampStart(c.start);
        look().colors().setCustomRampEnd(c.end);
        // The start and end points are handed through untouched; only the stops come from the
        // stored ramp.
        const Gradient gradient = customGradient(left, right, look());
        EXPECT_EQ(gradient.start, left);
        EXPECT_EQ(gradient.end, right);
        // ASSERT on the count first, so the loop below never indexes past the shorter list.
        ASSERT_EQ(gradient.stops.size(), c.stops.size());
        for (qsizetype i = 0; i < c.stops.size(); ++i) {
            EXPECT_EQ(gradient.stops[i].position, c.stops[i].position) << i;
            // Colours are compared via describe so a mismatch prints as hex.
            EXPECT_EQ(describe(gradient.stops[i].colour), describe(c.stops[i].colour)) << i;
        }
    }
}

TEST_F(ThemePaletteTest, PanelGradientIsPaperExceptInCustom)
{
    const Gradient& paper = paperGradient();
    // Six stops from 7F91BC at the top to FFCF9A at position 1.
    ASSERT_EQ(paper.stops.size(), 6);
    EXPECT_EQ(describe(paper.stops.front().colour), "7F91BC");
    EXPECT_EQ(paper.stops.back().position, 1.0);
    EXPECT_EQ(describe(paper.stops.back().colour), "FFCF9A");

    for (Theme theme : {Theme::Classic, Theme::GlassLight, Theme::GlassDark}) {
        use(theme);
        // Relies on Gradient's equality: every non-Custom theme returns the paper gradient
        // unchanged.
        EXPECT_EQ(panelGradient(look()), paper) << int(theme);
    }
    use(Theme::Custom);
    // Moving the ramp start to 0.3 makes the custom gradient recognizable by its first stop.
    look().colors().setCustomRampStart(0.3);
    const Gradient panel = panelGradient(look());
    EXPECT_EQ(panel, customGradient(topCentre, bottomCentre, look()));
    EXPECT_EQ(panel.stops.front().position, 0.3);
    // Vertical: same x at both ends, start above end.
    EXPECT_LT(panel.start.y(), panel.end.y());  // top to bottom
    EXPECT_EQ(panel.start.x(), panel.end.x());
}

// ----- The Glass accent

TEST_F(ThemePaletteTest, GlassAccentColours)
{
    struct Case {
        // nullopt leaves the accent unset; only the first case has it, so it runs on the fresh
        // model before any later case stores one.
        std::optional<RGB> accent;  // none: never set
        bool isDefault;
        const char* keyLit;      // on light and dark Glass
        const char* keySymbols;  // on light Glass
        const char* displayTextLight;
        const char* accentLight;
        const char* onDark;  // display text and accent on dark Glass
    } const cases[] = {
        {std::nullopt, true, "FFB2C6@0.85", "2B2347@0.9", "C2306E", "E2508E", "FFB2C6"},
        {RGB::fromHex("FFB2C6"), true, "FFB2C6@0.85", "2B2347@0.9", "C2306E", "E2508E", "FFB2C6"},  // set by hand
        // White: lit key at t = 0.35, display text at t = 0.55, accent at t = 0.45.
        {RGB::fromHex("FFFFFF"), false, "A6A6A6@0.85", "000000@0.75", "737373", "8C8C8C", "FFFFFF"},
        // One step off the default is a chosen accent, and so is a colour that
        // only reads as FFB2C6 (the default means equal in every channel).
        {RGB::fromHex("FFB2C7"), false, "D997A9@0.85", "000000@0.75", "8C626D", "B37D8B", "FFB2C7"},
        {RGB{1, 178 / 255.0 + 1e-6, 198 / 255.0}, false, "D997A8@0.85", "000000@0.75", "8C626D", "B37D8B", "FFB2C6"},
        // Very dark: lit key brightened, already contrasty on light glass.
        {RGB::fromHex("102030"), false, "58636E@0.85", "FFFFFF@0.95", "102030", "102030", "ABB1B7"},
        // In the band: lit key unchanged, symbols by its luminance.
        {RGB::fromHex("808080"), false, "808080@0.85", "FFFFFF@0.95", "737373", "808080", "ACACAC"},
        {RGB::fromHex("A0A0A0"), false, "A0A0A0@0.85", "000000@0.75", "707070", "888888", "AEAEAE"},
    };
    const QColor unused = RGB::fromHex("123456").color();
    // The first case runs on the fresh look model, where the accent was never set.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.accent ? describe(*c.accent) : "default");
        if (c.accent)
            look().colors().setGlassAccent(*c.accent);
        // Checked before the theme switch; the 1e-6 case shows that printing as FFB2C6 is not
        // enough, every channel must be equal.
        EXPECT_EQ(isDefaultGlassAccent(look()), c.isDefault);

        use(Theme::GlassLight);
        EXPECT_EQ(describe(themeKeyLit(look())), c.keyLit);
        EXPECT_EQ(describe(accentKeyInk(look())), c.keySymbols);
        EXPECT_EQ(describe(themeDisplayText(look())), c.displayTextLight);
        EXPECT_EQ(describe(themeAccent(unused, look())), c.accentLight);

        use(Theme::GlassDark);
        // The lit key is the same colour on light and dark Glass.
        EXPECT_EQ(describe(themeKeyLit(look())), c.keyLit);
        EXPECT_EQ(describe(themeDisplayText(look())), c.onDark);
        // On dark Glass the display text and the accent are one colour.
        EXPECT_EQ(describe(themeAccent(unused, look())), c.onDark);
    }
}

// Symmetric in its arguments; white on black gives (1 + 0.05) / (0 + 0.05) = 21, and equal colours
// give 1.
TEST_F(ThemePaletteTest, ContrastRatio)
{
    struct Case {
        RGB a;
        RGB b;
        double ratio;
    } const cases[] = {
        {whiteRGB, blackRGB, 21},
        {blackRGB, whiteRGB, 21},  // either order
        {RGB::fromHex("5B8DEF"), RGB::fromHex("5B8DEF"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.a) + " / " + describe(c.b));
        EXPECT_NEAR(contrastRatio(c.a, c.b), c.ratio, 1e-12);
    }
    EXPECT_DOUBLE_EQ(contrastOfWhiteOn(blackRGB), 21);
    // White's luminance is 1, so the ratio reduces to 1.05 / (L + 0.05).
    EXPECT_DOUBLE_EQ(contrastOfWhiteOn(RGB::fromHex("808080")), 1.05 / (relativeLuminance(RGB::fromHex("808080")) + 0.05));
}

TEST_F(ThemePaletteTest, AdaptivePinkFollowsTheDrawingAppearance)
{
    // true yields the light pink FFB2C6, false the deeper E2508E.
    EXPECT_EQ(describe(adaptivePink(true)), "FFB2C6");
    EXPECT_EQ(describe(adaptivePink(false)), "E2508E");
}

// ----- The grain

TEST(GrainTest, LayerOpacities)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double noise;
        double first;
        double second;
    } const cases[] = {
        {0, 0, 0}, {0.25, 0.5, 0}, {0.5, 1, 0}, {0.75, 1, 0.5}, {1, 1, 1},
        // Stored values are not clamped; the opacities are.
        {-0.5, 0, 0}, {1.5, 1, 1}, {nan, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.noise);
        // The first layer reaches full at noise 0.5, the second ramps over 0.5 to 1: noise 0.75
        // gives first 1 and second (0.75 − 0.5) × 2 = 0.5; negative, above-one and NaN inputs come
        // out clamped to 0 or 1.
        const GrainLayers layers = grainLayerOpacities(c.noise);
        EXPECT_DOUBLE_EQ(layers.first, c.first);
        EXPECT_DOUBLE_EQ(layers.second, c.second);
    }
}

TEST(GrainTest, ImageFormatAndReuse)
{
    const QImage grain = makeGrainImage();
    ASSERT_FALSE(grain.isNull());
    EXPECT_EQ(grain.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(grain.size(), QSize(128, 128));
    // 128 pixels × 4 bytes = 512, so rows carry no padding.
    EXPECT_EQ(grain.bytesPerLine(), 512);
    EXPECT_EQ(grain.devicePixelRatio(), 2.0);
    // 128 device pixels at ratio 2 give a 64 × 64 logical image.
    EXPECT_EQ(grain.deviceIndependentSize(), QSizeF(64, 64));
    // Made once: the same pixels at every call.
    EXPECT_EQ(makeGrainImage().cacheKey(), grain.cacheKey());
}

TEST(GrainTest, SpecksAreFaintWhiteOrBlack)
{
    const QImage grain = makeGrainImage();
    ASSERT_EQ(grain.format(), QImage::Format_ARGB32_Premultiplied);
    int light = 0;
    int dark = 0;
    int maxLight = 0;
    int maxDark = 0;
    int bad = 0;
    for (int y = 0; y < grain.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(grain.constScanLine(y));
        for (int x = 0; x < grain.width(); ++x) {
            const QRgb p = row[x];
            const int a = qAlpha(p);
            // In premultiplied form a black speck has all channels 0 with alpha up to 23, and a
            // white one has each channel equal to its alpha, up to 17; a fully transparent pixel
            // lands in this branch but is not counted as dark.
            if (qRed(p) == 0 && qGreen(p) == 0 && qBlue(p) == 0 && a <= 23) {
                if (a > 0)
                    ++dark;
                maxDark = std::max(maxDark, a);
            } else if (qRed(p) == a && qGreen(p) == a && qBlue(p) == a && a <= 17) {
                // Alpha 0 never reaches here, since the all-zero pixel matched the branch above,
                // so only visible white specks are counted.
                ++light;
                maxLight = std::max(maxLight, a);
            } else {
                ++bad;
            }
        }
    }
    EXPECT_EQ(bad, 0);
    // 16384 fair draws: each visible kind is about 47 % of the pixels, and every
    // alpha up to the top one occurs (the chance of missing one is nil).
    const double total = 128.0 * 128.0;
    // The expected share reads as half the pixels times 17 of the 18 alphas 0 to 17 being nonzero:
    // 0.5 × 17 / 18 ≈ 0.47.
    EXPECT_NEAR(light / total, 0.5 * 17 / 18, 0.05);
    EXPECT_NEAR(dark / total, 0.5 * 23 / 24, 0.05);
    EXPECT_EQ(maxLight, 17);
    EXPECT_EQ(maxDark, 23);
}

} // namespace theme_palette_test
