/*
 * Gives the colours a theme card's miniature of the player is painted in, for one style under the
 * current appearance. Glass uses one of two fixed gradients, chosen by whether the Glass theme is
 * light, with translucent white faces and faint outlines. Custom and Classic take their colours
 * from the palette and outline at full strength.
 */
#include "ThemeMiniature.h"

namespace {

// A two-stop gradient from the top centre to the bottom centre.
Palette::Gradient topToBottom(const QColor& top, const QColor& bottom)
{
    return {Palette::topCentre, Palette::bottomCentre, {{0, top}, {1, bottom}}};
}

QColor withAlpha(QColor colour, double alpha)
{
    // The colour is taken by value, so only this copy changes.
    colour.setAlphaF(float(alpha));
    return colour;
}

} // namespace

ThemeMiniature ThemeMiniature::of(ThemeStyle style, const Appearance& look)
{
    switch (style) {
    case ThemeStyle::Glass:
        if (look.glassIsLight())
            return {topToBottom(QColor(0xDC, 0xD6, 0xE6), QColor(0xF1, 0xE4, 0xEC)), withAlpha(Qt::white, 0.55),
                    Palette::glassInk(), 0.3, 0.25};
        return {topToBottom(QColor(0x3A, 0x35, 0x50), QColor(0x6B, 0x5A, 0x7E)), withAlpha(Qt::white, 0.18),
                withAlpha(Qt::white, 0.85), 0.3, 0.25};
    case ThemeStyle::Custom:
        return {Palette::customGradient(Palette::topCentre, Palette::bottomCentre, look),
                Palette::customKeyFace(look).color(), Palette::customInk(look), 1, 0.9};
    // Classic breaks to the shared return below, which also serves any value outside the enum.
    case ThemeStyle::Classic:
        break;
    }
    return {Palette::paperGradient(), Qt::white, Palette::classicInk().color(), 1, 0.9};
}
