/*
 * Tests KeyStyle's pure rules for how a key's body moves when pressed, how long the press lasts
 * and the tint and overlay opacities. It then tests the key colours each theme produces from a
 * live Appearance. Colours are compared as uppercase ARGB hex text, so any difference in alpha
 * shows up.
 */
#include "look/ThemePalette.h"
#include "presenters/player/KeyStyle.h"
#include "support/RadioFixture.h"

#include <gtest/gtest.h>

namespace key_style_test {

QString hex(const QColor& c)
{
    // Uppercase #AARRGGBB, so colours differing only in alpha still compare unequal.
    return c.name(QColor::HexArgb).toUpper();
}

TEST(KeyStyleBody, PressedKeysDropOrShrink)
{
    struct Case {
        bool pressed;
        ThemeStyle theme;
        bool liquid;
        KeyStyle::Body body;
    };
    // Bodies are compared whole. Pressed Classic and Custom keys drop 2 in the second field. Glass
    // stays at 0 and scales to 0.94. Only the liquid case sets the first field.
    const Case cases[] = {
        {false, ThemeStyle::Classic, false, {false, 0, 2, 1}},
        {true, ThemeStyle::Classic, false, {false, 2, 2, 1}},
        {true, ThemeStyle::Custom, false, {false, 2, 2, 1}},
        {true, ThemeStyle::Glass, false, {false, 0, 2, 0.94}},
        {true, ThemeStyle::Glass, true, {true, 0, 2, 0.94}},
    };
    for (const Case& c : cases) {
        // The case's index, found from its position in the array.
        SCOPED_TRACE(int(&c - cases));
        EXPECT_EQ(KeyStyle::body(c.pressed, c.theme, c.liquid), c.body);
    }
    EXPECT_EQ(KeyStyle::pressSeconds(true), 0.04);
    EXPECT_EQ(KeyStyle::pressSeconds(false), 0.14);
    // A tint of 0.5 gives an opacity of 0.46.
    EXPECT_DOUBLE_EQ(KeyStyle::glassTintOpacity(0.5), 0.46);
    // The half-key overlay appears only when the argument is true.
    EXPECT_EQ(KeyStyle::halfKeyOverlayOpacity(true), 0.14);
    EXPECT_EQ(KeyStyle::halfKeyOverlayOpacity(false), 0);
}

class KeyStyleFixture : public RadioFixture {};

TEST_F(KeyStyleFixture, KeyColoursByLook)
{
    Appearance& look = environment.appearance();
    look.setNightSwitch(false);
    const QString white = hex(QColor(Qt::white));
    const QString ink = hex(Palette::classicInk().color());

    look.setDayTheme(ThemeStyle::Classic);
    // On Classic the face is white, the lit key has its own pink, and the edge, base and lit ink
    // all use the classic ink.
    KeyStyle::Colours c = KeyStyle::colours(look, false);
    EXPECT_EQ(hex(c.face), white);
    EXPECT_EQ(hex(c.lit), QStringLiteral("#FFFFB2C6"));
    EXPECT_EQ(hex(c.edge), ink);
    EXPECT_EQ(hex(c.base), ink);
    EXPECT_EQ(hex(c.litInk), ink);
    EXPECT_TRUE(c.drawsOutline && c.drawsBase);

    look.setDayTheme(ThemeStyle::Glass);
    look.setGlassMode(GlassMode::Light);
    EXPECT_EQ(hex(KeyStyle::litKeyInk(look)), hex(Palette::accentKeyInk(look)));
    // With liquid true the face is transparent and neither outline nor base is drawn. The same
    // look with liquid false still draws a base.
    c = KeyStyle::colours(look, true);
    EXPECT_FALSE(c.drawsOutline || c.drawsBase);
    EXPECT_EQ(c.face.alpha(), 0);
    EXPECT_TRUE(KeyStyle::colours(look, false).drawsBase);

    // A dark Custom colour darkens its lit-key ink; a light one keeps customInk.
    look.setDayTheme(ThemeStyle::Custom);
    // The colour text has no '#', and the optional is dereferenced directly.
    look.colors().setCustomColor(*RGB::fromText(QStringLiteral("203040")));
    EXPECT_EQ(hex(KeyStyle::litKeyInk(look)),
              hex(Palette::customShade(Palette::customInk(look), 0, 0.55, look)));
    EXPECT_NE(hex(KeyStyle::litKeyInk(look)), hex(Palette::customInk(look)));
    look.colors().setCustomColor(*RGB::fromText(QStringLiteral("F0E0A0")));
    EXPECT_EQ(hex(KeyStyle::litKeyInk(look)), hex(Palette::customInk(look)));
}

} // namespace key_style_test
