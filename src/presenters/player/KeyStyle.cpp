/*
 * Turns the current look into the key's colours and into how a key body moves for its pressed
 * state, and holds the press timings. `colours` reads each colour from the palette and drops
 * outline and base under the system's glass; `body` picks between dropping onto the base and
 * shrinking by theme; the presenters read both.
 */
#include "presenters/player/KeyStyle.h"

#include "look/ThemePalette.h"

#include <cmath>

namespace KeyStyle {

QColor litKeyInk(const Appearance& look)
{
    switch (look.effectiveTheme()) {
    case ThemeStyle::Classic: return Palette::themeInk(look);
    case ThemeStyle::Glass: return Palette::accentKeyInk(look);
    case ThemeStyle::Custom: return Palette::customShade(Palette::customInk(look), 0, 0.55, look);
    }
    return Palette::themeInk(look);
}

Colours colours(const Appearance& look, bool systemHasLiquidGlass)
{
    Colours c;
    c.face = Palette::themeKeyFace(look, systemHasLiquidGlass);
    c.lit = Palette::themeKeyLit(look);
    c.edge = Palette::themeEdge(look);
    c.base = Palette::themeKeyShadow(look);
    c.ink = Palette::themeInk(look);
    c.litInk = litKeyInk(look);
    // The glass capsule replaces both outline and base, so both flags follow the same test.
    const bool glass = Palette::usesLiquidGlass(look, systemHasLiquidGlass);
    c.drawsOutline = !glass;
    c.drawsBase = !glass;
    return c;
}

Body body(bool pressed, ThemeStyle theme, bool usesLiquidGlass)
{
    const bool glassTheme = theme == ThemeStyle::Glass;
    // Pressed on Classic without system glass gives offset 2 and scale 1; pressed on Glass gives
    // offset 0 and scale 0.94; unpressed always gives 0 and 1. The capsule flag follows the glass
    // test whether pressed or not.
    Body b;
    b.glassCapsule = usesLiquidGlass;
    // The capsule has no base to drop onto; the offset only matters on the printed path.
    b.faceOffset = (pressed && !glassTheme && !usesLiquidGlass) ? baseOffset : 0;
    b.scale = (pressed && glassTheme) ? pressedScale : 1;
    return b;
}

double pressSeconds(bool pressed)
{
    return pressed ? pressDownSeconds : pressUpSeconds;
}

double glassTintOpacity(double systemGlassTint)
{
    // Linear in the system tint with no clamp: 0 gives 0.16, 0.5 gives 0.46, 1 gives 0.76.
    return 0.16 + 0.6 * systemGlassTint;
}

double halfKeyOverlayOpacity(bool pressed)
{
    return pressed ? halfKeyPressedOverlay : 0;
}

} // namespace KeyStyle
