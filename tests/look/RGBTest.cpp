/*
 * Tests RGB's text parsing and printing, byte access, conversion to and from hue, saturation and
 * value, mixRGB and relativeLuminance. Fixed tables pin down edge cases such as signs, trimming,
 * half rounding and hue sectors. A seeded random test then compares the real functions with the
 * reference namespace, a separate implementation on std::string and plain doubles. The helpers
 * text, expectNear and inUnitRange turn results into comparable forms: "none" for a refused parse,
 * a per-channel tolerance, and a 0...1 range check.
 */
#include "look/RGB.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include <string>

namespace rgb_test {

// A second, independent reading of the colour rules on plain ASCII strings, to
// compare the real ones with over many random inputs.
namespace reference {

// Mirrors the parser step by step: trim spaces and tabs only, upper-case, drop one leading '#',
// double a three-character form, then require six characters made of an optional sign and hex
// digits.
std::optional<std::array<int, 3>> parse(std::string s)
{
    const auto first = s.find_first_not_of(" \t");
    // All-blank input becomes empty and later fails the size test.
    if (first == std::string::npos)
        s.clear();
    else
        s = s.substr(first, s.find_last_not_of(" \t") - first + 1);
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    if (!s.empty() && s[0] == '#')
        s.erase(0, 1);
    // Doubling comes before sign handling, so a sign in a three-character form is doubled too:
    // "+ab" becomes "++AABB", whose second '+' fails the digit check.
    if (s.size() == 3)
        s = {s[0], s[0], s[1], s[1], s[2], s[2]};
    if (s.size() != 6)
        return std::nullopt;
    bool negative = false;
    std::string digits = s;
    // One sign is allowed and leaves five digits, so "+ABCDE" reads as 0x0ABCDE and gives the
    // bytes 0A, BC and DE.
    if (digits[0] == '+' || digits[0] == '-') {
        negative = digits[0] == '-';
        digits.erase(0, 1);
    }
    if (digits.find_first_not_of("0123456789ABCDEF") != std::string::npos)
        return std::nullopt;
    unsigned long value = 0;
    // At most six hex digits reach this point, so the value is below 0x1000000 and the shifts
    // below take out exactly three bytes.
    std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    // A minus is accepted only when all digits are zero, as with "-00000".
    if (negative && value != 0)
        return std::nullopt;
    return std::array<int, 3>{int(value >> 16), int((value >> 8) & 0xFF), int(value & 0xFF)};
}

std::string text(double r, double g, double b)
{
    // Adding 0.5 before floor rounds halves up: 0.5 scales to 127.5, becomes 128 and prints as 80.
    auto byte = [](double c) { return int(std::floor(c * 255 + 0.5)); };  // channels are never negative
    char out[8];
    std::snprintf(out, sizeof out, "%02X%02X%02X", byte(r), byte(g), byte(b));
    return out;
}

double luminance(double r, double g, double b)
{
    auto linear = [](double c) { return c > 0.04045 ? std::pow((c + 0.055) / 1.055, 2.4) : c / 12.92; };
    // The sRGB-linearised channels are weighted 0.2126, 0.7152 and 0.0722, which add to 1, so
    // white gives exactly 1.
    return 0.7152 * linear(g) + 0.2126 * linear(r) + 0.0722 * linear(b);
}

// Hue in degrees first, the usual way, then scaled to 0...1.
std::array<double, 3> hsv(double r, double g, double b)
{
    const double max = std::max({r, g, b});
    const double delta = max - std::min({r, g, b});
    double degrees = 0;
    if (delta > 0) {
        // Ties go to the first test, red before green, so yellow (1, 1, 0) takes the red branch:
        // 60 × (1 − 0) / 1 = 60 degrees, hue 1/6.
        if (max == r)
            degrees = 60 * ((g - b) / delta);
        else if (max == g)
            degrees = 60 * ((b - r) / delta) + 120;
        else
            degrees = 60 * ((r - g) / delta) + 240;
        // Magenta (1, 0, 1) gives −60 degrees here, which moves to 300, hue 5/6.
        if (degrees < 0)
            degrees += 360;
    }
    // Grey and black keep hue 0, and saturation is 0 when max is 0 so no division by zero happens.
    return {degrees / 360, max > 0 ? delta / max : 0, max};
}

} // namespace reference

// Turns a refused parse into "none" so it compares with the expected text in a single EXPECT_EQ.
QString text(const std::optional<RGB>& colour)
{
    return colour ? colour->text() : QStringLiteral("none");
}

void expectNear(const RGB& actual, const RGB& expected, double tolerance = 1e-12)
{
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
}

bool inUnitRange(const RGB& c)
{
    auto ok = [](double x) { return x >= 0 && x <= 1; };
    return ok(c.r) && ok(c.g) && ok(c.b);
}

TEST(RGBTest, ParsesTextAndItsVariants)
{
    struct Case {
        QString input;
        const char* expected;  // text form, or "none"
    };
    const Case cases[] = {
        {QStringLiteral("5B8DEF"), "5B8DEF"},
        {QStringLiteral("5b8def"), "5B8DEF"},
        {QStringLiteral("#5B8DEF"), "5B8DEF"},
        {QStringLiteral("  5B8DEF  "), "5B8DEF"},
        {QStringLiteral("\t5B8DEF\t"), "5B8DEF"},
        {QStringLiteral(" \t#5b8dEf\t "), "5B8DEF"},
        {QStringLiteral("#abc"), "AABBCC"},
        {QStringLiteral("abc"), "AABBCC"},
        {QStringLiteral(" #aBc "), "AABBCC"},
        {QStringLiteral("000000"), "000000"},
        {QStringLiteral("ffffff"), "FFFFFF"},
        {QStringLiteral("abcd"), "none"},
        {QStringLiteral("#abcde"), "none"},
        {QStringLiteral("##abc"), "none"},
        {QStringLiteral("##ab"), "none"},  // three characters again: "#AB" doubles to "##AABB"
        {QStringLiteral("5B8DEF0"), "none"},
        {QStringLiteral("#5B8DEF0"), "none"},
        {QStringLiteral(""), "none"},
        {QStringLiteral("#"), "none"},
        {QStringLiteral(" \t "), "none"},
        // Line breaks are not trimmed.
        {QStringLiteral("5B8DEF\n"), "none"},
        {QStringLiteral("\n5B8DEF"), "none"},
        {QStringLiteral("5B8DEF\r"), "none"},
        // The number reader's signs.
        {QStringLiteral("+ABCDE"), "0ABCDE"},
        {QStringLiteral("#+abcde"), "0ABCDE"},
        {QStringLiteral("-00000"), "000000"},
        {QStringLiteral("-00001"), "none"},
        {QStringLiteral("+-0000"), "none"},
        {QStringLiteral("++ABCD"), "none"},
        {QStringLiteral("+ab"), "none"},
        // Not hexadecimal digits.
        {QStringLiteral("5B8DEG"), "none"},
        {QStringLiteral("0x1234"), "none"},
        {QStringLiteral("5B8 EF"), "none"},
        {QStringLiteral("xyz"), "none"},
        {QString::fromUtf8("\xEF\xBC\x95" "B8DEF"), "none"},  // a full-width five
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        EXPECT_EQ(text(RGB::fromText(c.input)), QString::fromLatin1(c.expected));
    }
}

TEST(RGBTest, ParsedChannelsAreTheBytesOver255)
{
    const std::optional<RGB> colour = RGB::fromText(QStringLiteral("5B8DEF"));
    ASSERT_TRUE(colour);
    // The parsed channels must be exactly byte / 255, so plain equality is used rather than a
    // tolerance.
    EXPECT_EQ(*colour, (RGB{0x5B / 255.0, 0x8D / 255.0, 0xEF / 255.0}));
    EXPECT_EQ(colour->bytes(), (std::array<int, 3>{0x5B, 0x8D, 0xEF}));
}

TEST(RGBTest, TextFormRoundsHalvesAwayFromZero)
{
    struct Case {
        RGB colour;
        const char* expected;
    };
    const Case cases[] = {
        {{0.5, 0.5, 0.5}, "808080"},  // 127.5 -> 128
        {{0, 0, 0}, "000000"},
        {{1, 1, 1}, "FFFFFF"},
        {{1, 0.5, 0}, "FF8000"},
        {{0.2, 0.4, 0.6}, "336699"},
        {{0.001, 0.999, 0.0019}, "00FF00"},  // 0.255, 254.745 and 0.4845 round to the nearest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.colour.text(), QString::fromLatin1(c.expected));
    }
    // Every channel that is exactly n + 0.5 after scaling rounds up, for even n too
    // (where rounding half to even would go down).
    int halves = 0;
    // (2n + 1) / 510 scaled by 255 is n + 0.5 in exact arithmetic; values where floating point
    // misses it are skipped, and the count afterwards makes sure many were still tested.
    for (int n = 0; n < 255; ++n) {
        const double c = (2 * n + 1) / 510.0;
        if (c * 255 != n + 0.5)
            continue;
        ++halves;
        SCOPED_TRACE(n);
        // For n = 0 this means 0.5 / 255 must give byte 1, not 0.
        EXPECT_EQ((RGB{c, 0, 0}).bytes()[0], n + 1);
    }
    EXPECT_GT(halves, 100);
}

TEST(RGBTest, HsvOfKnownColours)
{
    struct Case {
        const char* name;
        RGB colour;
        double hue, saturation, value;
    };
    // Dark orange traces as: red is max, delta 0.5, 60 × (0.25 − 0) / 0.5 = 30 degrees = 1/12,
    // saturation 0.5 / 0.5 = 1, value 0.5.
    const Case cases[] = {
        {"red", {1, 0, 0}, 0, 1, 1},
        {"magenta", {1, 0, 1}, 5.0 / 6, 1, 1},  // red is max: the remainder of -1 is negative
        {"green", {0, 1, 0}, 1.0 / 3, 1, 1},
        {"blue", {0, 0, 1}, 2.0 / 3, 1, 1},
        {"yellow", {1, 1, 0}, 1.0 / 6, 1, 1},  // red and green tie: red is tested first
        {"cyan", {0, 1, 1}, 0.5, 1, 1},
        {"dark orange", {0.5, 0.25, 0}, 1.0 / 12, 1, 0.5},
        {"black", {0, 0, 0}, 0, 0, 0},
        {"grey", {0.3, 0.3, 0.3}, 0, 0, 0.3},
        {"white", {1, 1, 1}, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RGB::HSV hsv = c.colour.hsv();
        EXPECT_NEAR(hsv.hue, c.hue, 1e-12);
        EXPECT_NEAR(hsv.saturation, c.saturation, 1e-12);
        EXPECT_NEAR(hsv.value, c.value, 1e-12);
    }
}

TEST(RGBTest, FromHsvBySector)
{
    struct Case {
        double hue, saturation, value;
        RGB expected;
    };
    const Case cases[] = {
        {1.0 / 12, 1, 1, {1, 0.5, 0}},   // sector 0
        {3.0 / 12, 1, 1, {0.5, 1, 0}},   // 1
        {5.0 / 12, 1, 1, {0, 1, 0.5}},   // 2
        {7.0 / 12, 1, 1, {0, 0.5, 1}},   // 3
        {9.0 / 12, 1, 1, {0.5, 0, 1}},   // 4
        {11.0 / 12, 1, 1, {1, 0, 0.5}},  // 5
        {0, 1, 1, {1, 0, 0}},
        {1.0, 1, 1, {1, 0, 0}},    // hue 1 is hue 0
        {2.5, 1, 1, {1, 0, 0}},    // and so is any hue above it
        {-0.25, 1, 1, {1, 0, 1}},  // sector -1 takes the last branch; the channel above 1 is clamped
        {-0.1, 1, 1, {1, 0, 0}},   // truncates to sector 0; the negative channel is clamped
        {7.0 / 12, 0.5, 0.8, {0.4, 0.6, 0.8}},
        {0.3, 0, 0.25, {0.25, 0.25, 0.25}},  // no saturation: grey
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hue " << c.hue << " saturation " << c.saturation << " value " << c.value);
        expectNear(RGB::fromHSV(c.hue, c.saturation, c.value), c.expected);
    }
    // With value 0 every channel is 0, whatever the hue and saturation.
    for (double hue : {0.0, 1.0 / 6, 0.5, 0.99, 1.0}) {
        for (double saturation : {0.0, 0.5, 1.0}) {
            SCOPED_TRACE(testing::Message() << "value 0, hue " << hue << " saturation " << saturation);
            EXPECT_EQ(RGB::fromHSV(hue, saturation, 0), blackRGB);
        }
    }
    // Hue 1 and hue 0 must give identical colours, not merely close ones.
    for (double saturation : {0.0, 0.3, 1.0}) {
        for (double value : {0.2, 1.0}) {
            SCOPED_TRACE(testing::Message() << "saturation " << saturation << " value " << value);
            EXPECT_EQ(RGB::fromHSV(1.0, saturation, value), RGB::fromHSV(0.0, saturation, value));
        }
    }
}

TEST(RGBTest, MixClampsButNotTheFraction)
{
    const RGB blue = RGB::fromHex("5B8DEF");
    const RGB grey{0.5, 0.5, 0.5};
    struct Case {
        const char* name;
        RGB base, toward;
        double t;
        RGB expected;
    };
    // Backwards, t = −1 gives 2 × base − toward, so red 2 × 91/255 − 1 is negative and clamps to
    // 0, while green and blue stay inside 0...1 unchanged.
    const Case cases[] = {
        {"none of the other", blue, whiteRGB, 0, blue},
        {"all of the other", blue, blackRGB, 1, blackRGB},
        {"half way", blackRGB, whiteRGB, 0.5, grey},
        {"beyond white", grey, whiteRGB, 3, whiteRGB},
        {"beyond black", grey, whiteRGB, -2, blackRGB},
        {"backwards, one channel clamped", blue, whiteRGB, -1,
         {0, 2 * (0x8D / 255.0) - 1, 2 * (0xEF / 255.0) - 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectNear(mixRGB(c.base, c.toward, c.t), c.expected);
    }
    // Mixing gives 91 + 164 × 0.425 = 160.7, 141 + 114 × 0.425 = 189.45 and 239 + 16 × 0.425 =
    // 245.8, which print as A1, BD and F6.
    EXPECT_EQ(mixRGB(blue, whiteRGB, 0.425).text(), QStringLiteral("A1BDF6"));
}

TEST(RGBTest, RelativeLuminance)
{
    struct Case {
        const char* name;
        RGB colour;
        double expected;
    };
    // Mid grey traces as ((0.5 + 0.055) / 1.055)^2.4 ≈ 0.214041 on every channel, and because the
    // weights add to 1 that is also the luminance.
    const Case cases[] = {
        {"white", whiteRGB, 1},
        {"black", blackRGB, 0},
        {"red", {1, 0, 0}, 0.2126},
        {"green", {0, 1, 0}, 0.7152},
        {"blue", {0, 0, 1}, 0.0722},
        {"mid grey", {0.5, 0.5, 0.5}, 0.214041},
        {"dark grey, linear below the threshold", {0.04, 0.04, 0.04}, 0.04 / 12.92},
        {"5B8DEF", RGB::fromHex("5B8DEF"), 0.275059},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(relativeLuminance(c.colour), c.expected, 1e-6);
    }
}

TEST(RGBTest, AgreesWithAnIndependentReadingOnRandomInput)
{
    // A fixed seed keeps the random inputs the same on every run, so a failure repeats.
    std::mt19937 random(20240611);
    auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
    const std::string hexDigits = "0123456789ABCDEFabcdef";
    // The alphabet adds the characters the parser treats specially, plus non-hex ones, so junk
    // strings reach signs, trimming, line breaks and refusals.
    const std::string alphabet = hexDigits + "# \t\n+-Gx";

    for (int i = 0; i < 400; ++i) {
        // Six random digits read back to the same upper-case text.
        std::string six;
        for (int k = 0; k < 6; ++k)
            six += hexDigits[random() % hexDigits.size()];
        std::string upper = six;
        for (char& c : upper)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        SCOPED_TRACE(six);
        const std::optional<RGB> parsed = RGB::fromText(QString::fromStdString(six));
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->text().toStdString(), upper);

        // Random text: parsed the same way or refused alike.
        std::string junk;
        // Lengths 0 to 9 cover the empty string as well as the three- and six-character forms.
        for (int k = 0, length = int(random() % 10); k < length; ++k)
            junk += alphabet[random() % alphabet.size()];
        SCOPED_TRACE("junk: " + junk);
        const std::optional<RGB> mine = RGB::fromText(QString::fromStdString(junk));
        const std::optional<std::array<int, 3>> theirs = reference::parse(junk);
        // Both readings must accept or refuse together; their bytes are compared only when both
        // accepted.
        ASSERT_EQ(mine.has_value(), theirs.has_value());
        if (mine) {
            EXPECT_EQ(mine->bytes(), *theirs);
        }

        // Text form, luminance and hue/saturation/value of any colour.
        const RGB colour{uniform(0, 1), uniform(0, 1), uniform(0, 1)};
        SCOPED_TRACE(testing::Message() << colour.r << ", " << colour.g << ", " << colour.b);
        EXPECT_EQ(colour.text().toStdString(), reference::text(colour.r, colour.g, colour.b));
        EXPECT_NEAR(relativeLuminance(colour), reference::luminance(colour.r, colour.g, colour.b), 1e-12);
        const RGB::HSV hsv = colour.hsv();
        const std::array<double, 3> expected = reference::hsv(colour.r, colour.g, colour.b);
        EXPECT_NEAR(hsv.hue, expected[0], 1e-12);
        EXPECT_NEAR(hsv.saturation, expected[1], 1e-12);
        EXPECT_NEAR(hsv.value, expected[2], 1e-12);
        // Back from hue, saturation and value to the same colour.
        expectNear(RGB::fromHSV(hsv.hue, hsv.saturation, hsv.value), colour, 1e-9);

        // Mixing and conversion stay within 0...1 whatever the inputs.
        const RGB other{uniform(0, 1), uniform(0, 1), uniform(0, 1)};
        // The fraction from −3 to 4 and the hue from −1 to 2 go past their usual ranges, so these
        // checks rely on the clamping alone.
        EXPECT_TRUE(inUnitRange(mixRGB(colour, other, uniform(-3, 4))));
        EXPECT_TRUE(inUnitRange(RGB::fromHSV(uniform(-1, 2), uniform(0, 1), uniform(0, 1))));
    }
}

} // namespace rgb_test
