/*
 * Turns an Appearance into concrete colours. lookOf folds the effective theme and the Glass
 * lightness into four cases, and each theme* function switches on them. Custom colours are derived
 * from the user's custom colour, mixed toward white or black depending on whether
 * customColorIsDark. Glass accents use the fixed pinks while the user keeps the default accent.
 * Otherwise the chosen accent is stepped toward white or black by mixStepwise until a luminance or
 * contrast target is met or the mix reaches its cap. Fixed colours, the paper gradient and a grain
 * texture drawn once per process complete the palette.
 */
#include "ThemePalette.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Palette {

namespace {

QColor white(double alpha = 1.0)
{
    return QColor::fromRgbF(1, 1, 1, float(alpha));
}

QColor black(double alpha = 1.0)
{
    return QColor::fromRgbF(0, 0, 0, float(alpha));
}

QColor clear()
{
    return QColor(Qt::transparent);
}

// The stepwise search the accent rules share: t starts at `start`, the candidate is
// always the source mixed toward `toward` by t (never the previous candidate
// mixed further), and t grows by 0.05 while keepGoing(candidate, t) holds.
template <typename KeepGoing>
RGB mixStepwise(const RGB& source, const RGB& toward, double start, KeepGoing keepGoing)
{
    // Each lambda caps t, so the loop always ends. The cap is compared after repeated additions of
    // 0.05, so it is reached only approximately.
    double t = start;
    RGB candidate = mixRGB(source, toward, t);
    while (keepGoing(candidate, t)) {
        t += 0.05;
        candidate = mixRGB(source, toward, t);
    }
    return candidate;
}

// Brightened until bright enough for a dark background.
RGB brightenedForDark(const RGB& source)
{
    // Steps toward white from t = 0 and stops at the first candidate with luminance at least 0.4,
    // or when t reaches about 0.75. A colour already that bright comes back unchanged.
    return mixStepwise(source, whiteRGB, 0, [](const RGB& candidate, double t) {
        return relativeLuminance(candidate) < 0.4 && t < 0.75;
    });
}

enum class Look { Classic, GlassLight, GlassDark, Custom };

Look lookOf(const Appearance& look)
{
    switch (look.effectiveTheme()) {
    case ThemeStyle::Classic: return Look::Classic;
    case ThemeStyle::Glass: return look.glassIsLight() ? Look::GlassLight : Look::GlassDark;
    case ThemeStyle::Custom: return Look::Custom;
    }
    // Reached only for a ThemeStyle value outside the three cases.
    return Look::Classic;
}

bool customIsDark(const Appearance& look)
{
    return customColorIsDark(look.colors().customColor());
}

const RGB& defaultAccentPink()
{
    // Same hex as ThemeColors::defaultGlassAccent, the pink used wherever the default Glass accent
    // is kept.
    static const RGB pink = RGB::fromHex("FFB2C6");
    return pink;
}

} // namespace

// ----- Fixed colours

RGB classicInk()
{
    static const RGB ink = RGB::fromHex("2B2347");
    return ink;
}

QColor glassInk()
{
    static const QColor ink = classicInk().color(0.9);
    return ink;
}

RGB onAirRed()
{
    static const RGB red = RGB::fromHex("FF4F78");
    return red;
}

RGB accentPink()
{
    static const RGB pink = RGB::fromHex("E2508E");
    return pink;
}

RGB markerPink()
{
    static const RGB pink = RGB::fromHex("F1A5B3");
    return pink;
}

RGB adaptivePink(bool darkAppearance)
{
    // Dark appearances get defaultAccentPink, light ones accentPink.
    return darkAppearance ? defaultAccentPink() : accentPink();
}

const Gradient& paperGradient()
{
    static const Gradient paper{topCentre, bottomCentre,
                                {{0.0, RGB::fromHex("7F91BC").color()},
                                 {0.28, RGB::fromHex("A99AC0").color()},
                                 {0.5, RGB::fromHex("D3A0C4").color()},
                                 {0.72, RGB::fromHex("F1A5B3").color()},
                                 {0.88, RGB::fromHex("FFBA9A").color()},
                                 {1.0, RGB::fromHex("FFCF9A").color()}}};
    return paper;
}

// ----- Contrast

double contrastRatio(const RGB& a, const RGB& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // Symmetric in a and b. The ratio is 1 for equal luminances and 21 for white against black.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double contrastOfWhiteOn(const RGB& colour)
{
    // The contrast ratio with white's luminance of 1 fixed. A colour of luminance 0.2 gives 1.05 /
    // 0.25 = 4.2.
    return 1.05 / (relativeLuminance(colour) + 0.05);
}

// ----- Theme colours

bool usesLiquidGlass(const Appearance& look, bool systemHasLiquidGlass)
{
    // True only for the light Glass look on a system that offers the material. Dark Glass never
    // uses it.
    return systemHasLiquidGlass && lookOf(look) == Look::GlassLight;
}

QColor themeInk(const Appearance& look)
{
    switch (lookOf(look)) {
    case Look::Classic: return classicInk().color();
    case Look::GlassLight: return glassInk();
    case Look::GlassDark: return white(0.92);
    case Look::Custom: return customInk(look);
    }
    return {};
}

QColor themeEdge(const Appearance& look)
{
    switch (lookOf(look)) {
    case Look::Classic: return classicInk().color();
    case Look::GlassLight: return black(0.13);
    case Look::GlassDark: return white(0.17);
    case Look::Custom: return customInk(look);
    }
    return {};
}

QColor themeKeyShadow(const Appearance& look)
{
    switch (lookOf(look)) {
    case Look::Classic: return classicInk().color();
    case Look::GlassLight:
    case Look::GlassDark: return clear();
    case Look::Custom: return customKeyShadow(look).color();
    }
    return {};
}

QColor themeKeyFace(const Appearance& look, bool systemHasLiquidGlass)
{
    switch (lookOf(look)) {
    case Look::Classic: return white();
    // With the material in use the key face is fully transparent; otherwise it is white at 0.4.
    case Look::GlassLight: return usesLiquidGlass(look, systemHasLiquidGlass) ? clear() : white(0.4);
    case Look::GlassDark: return white(0.09);
    // Light custom colours give plain white; dark ones mix toward white by 0.16, the same result
    // as customKeyFace.
    case Look::Custom: return customShade(white(), 1, 0.16, look);
    }
    return {};
}

QColor themeKeyLit(const Appearance& look)
{
    switch (lookOf(look)) {
    case Look::Classic: return defaultAccentPink().color();
    case Look::GlassLight:
    case Look::GlassDark: return glassKeyLit(look).color(0.85);
    case Look::Custom: return customKeyLit(look).color();
    }
    return {};
}

QColor themeDisplayFace(const Appearance& look, bool systemHasLiquidGlass)
{
    switch (lookOf(look)) {
    case Look::Classic: return RGB::fromHex("FFC29B").color();
    case Look::GlassLight: return usesLiquidGlass(look, systemHasLiquidGlass) ? clear() : white(0.62);
    case Look::GlassDark: return black(0.47);
    case Look::Custom: return customDisplayFace(look).color();
    }
    return {};
}

QColor themeOffCover(const Appearance& look)
{
    switch (lookOf(look)) {
    case Look::Classic: return classicInk().color();
    case Look::GlassLight: return black(0.28);
    case Look::GlassDark: return black(0.35);
    case Look::Custom: return customOffCover(look).color();
    }
    return {};
}

QColor themeDisplayText(const Appearance& look)
{
    switch (lookOf(look)) {
    case Look::Classic:
    case Look::Custom: return themeInk(look);
    // The 4.5 contrast target matters only for a non-default accent. With the default accent the
    // fixed hex colour is returned unchanged.
    case Look::GlassLight: return glassAccentOnLight(RGB::fromHex("C2306E"), 4.5, look).color();
    case Look::GlassDark: return glassAccentOnDark(look).color();
    }
    return {};
}

QColor themeAccent(const QColor& customFallback, const Appearance& look)
{
    switch (lookOf(look)) {
    case Look::Classic: return accentPink().color();
    // A lower target than the display text's 4.5, so accents may stay lighter than display text.
    case Look::GlassLight: return glassAccentOnLight(accentPink(), 3.2, look).color();
    case Look::GlassDark: return glassAccentOnDark(look).color();
    // Custom returns the caller's colour; customAccent is not consulted here.
    case Look::Custom: return customFallback;
    }
    return {};
}

Gradient panelGradient(const Appearance& look)
{
    if (lookOf(look) == Look::Custom)
        return customGradient(topCentre, bottomCentre, look);
    return paperGradient();
}

// ----- The Custom theme

bool customColorIsDark(const RGB& colour)
{
    // darkCustomLuminance is the single threshold that splits every Custom rule into its dark and
    // light branch.
    return relativeLuminance(colour) < darkCustomLuminance;
}

QColor customInk(const Appearance& look)
{
    const RGB c = look.colors().customColor();
    // Light custom colours get the colour mixed 80% toward black, so the ink keeps its hue.
    return customIsDark(look) ? white(0.95) : mixRGB(c, blackRGB, 0.8).color();
}

QColor customShade(const QColor& otherwise, double level, double amount, const Appearance& look)
{
    // Light custom colours return the caller's colour untouched. Dark ones are mixed toward the
    // grey of the given level by amount.
    if (!customIsDark(look))
        return otherwise;
    return mixRGB(look.colors().customColor(), RGB{level, level, level}, amount).color();
}

RGB customKeyFace(const Appearance& look)
{
    return customIsDark(look) ? mixRGB(look.colors().customColor(), whiteRGB, 0.16) : whiteRGB;
}

RGB customKeyShadow(const Appearance& look)
{
    return mixRGB(look.colors().customColor(), blackRGB, customIsDark(look) ? 0.6 : 0.8);
}

RGB customKeyLit(const Appearance& look)
{
    const RGB c = look.colors().customColor();
    if (customIsDark(look))
        return mixRGB(c, whiteRGB, 0.6);
    // Light colours below luminance 0.75 light the key as they are; paler ones are darkened by
    // 14%.
    return relativeLuminance(c) < 0.75 ? c : mixRGB(c, blackRGB, 0.14);
}

RGB customDisplayFace(const Appearance& look)
{
    const RGB c = look.colors().customColor();
    return customIsDark(look) ? mixRGB(c, blackRGB, 0.25) : mixRGB(c, whiteRGB, 0.6);
}

RGB customOffCover(const Appearance& look)
{
    return mixRGB(look.colors().customColor(), blackRGB, customIsDark(look) ? 0.5 : 0.8);
}

RGB customAccent(const Appearance& look)
{
    const RGB c = look.colors().customColor();
    if (customIsDark(look))
        return mixRGB(c, whiteRGB, 0.6);
    // Starts already 30% toward black and steps on until the candidate contrasts 2.6 with the
    // custom colour itself, or t reaches about 0.7.
    return mixStepwise(c, blackRGB, 0.3, [&c](const RGB& candidate, double t) {
        return contrastRatio(c, candidate) < 2.6 && t < 0.7;
    });
}

RGB customAccentOnDark(const Appearance& look)
{
    return brightenedForDark(look.colors().customColor());
}

Gradient customGradient(QPointF startPoint, QPointF endPoint, const Appearance& look)
{
    const QColor first = look.colors().customColor().color();
    // With the ramp off, two stops of the same colour give a flat fill through the same Gradient
    // type.
    if (!look.colors().customRampOn())
        return {startPoint, endPoint, {{0.0, first}, {1.0, first}}};
    // The stops sit at the user's start and end positions; nothing here orders or clamps them.
    return {startPoint, endPoint,
            {{look.colors().customRampStart(), first}, {look.colors().customRampEnd(), look.colors().customRampColor().color()}}};
}

// ----- The Glass accent

bool isDefaultGlassAccent(const Appearance& look)
{
    // Exact equality with the stored default. A colour picked back to the same value counts as
    // default.
    return look.colors().glassAccent() == ThemeColors::defaultGlassAccent();
}

RGB glassAccentOnDark(const Appearance& look)
{
    return isDefaultGlassAccent(look) ? defaultAccentPink() : brightenedForDark(look.colors().glassAccent());
}

RGB tamedGlassAccent(const Appearance& look)
{
    const RGB g = look.colors().glassAccent();
    // Bright accents are darkened until luminance drops to 0.42 (mix capped near 0.35). Very dark
    // ones are lightened until luminance reaches 0.1 (cap near 0.4). An accent between 0.1 and
    // 0.42 returns unchanged, since both searches start at t = 0.
    if (relativeLuminance(g) > 0.42) {
        return mixStepwise(g, blackRGB, 0, [](const RGB& candidate, double t) {
            return relativeLuminance(candidate) > 0.42 && t < 0.35;
        });
    }
    return mixStepwise(g, whiteRGB, 0, [](const RGB& candidate, double t) {
        return relativeLuminance(candidate) < 0.1 && t < 0.4;
    });
}

RGB glassKeyLit(const Appearance& look)
{
    return isDefaultGlassAccent(look) ? defaultAccentPink() : tamedGlassAccent(look);
}

RGB darkenAccentForContrast(double target, const Appearance& look)
{
    // Darkens until white text on the candidate reaches the target ratio, or the mix reaches about
    // 0.85.
    return mixStepwise(look.colors().glassAccent(), blackRGB, 0, [target](const RGB& candidate, double t) {
        return t < 0.85 && contrastOfWhiteOn(candidate) < target;
    });
}

RGB glassAccentOnLight(const RGB& colour, double target, const Appearance& look)
{
    return isDefaultGlassAccent(look) ? colour : darkenAccentForContrast(target, look);
}

QColor accentKeyInk(const Appearance& look)
{
    if (isDefaultGlassAccent(look))
        return themeInk(look);
    // Judged on the tamed accent, the one glassKeyLit shows for a non-default accent: black at
    // 0.75 above luminance 0.3, near-white below.
    return relativeLuminance(tamedGlassAccent(look)) > 0.3 ? black(0.75) : white(0.95);
}

// ----- The grain

namespace {

QImage drawGrain()
{
    // 128 device pixels at ratio 2, so the tile covers 64 × 64 logical pixels.
    constexpr int side = 128;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // An image that could not be allocated is returned null and stays cached as such.
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(2);
    // One number per pixel from the generator seeded from the system's random source
    // once per process, all taken in one call: taken one at a time (two per pixel),
    // the calls were most of the drawing, in the panel's first frame. The lowest bit
    // picks the kind of speck; the number, as a fraction of 2^32, its alpha.
    std::vector<quint32> draws(size_t(side) * side);
    QRandomGenerator::global()->fillRange(draws.data(), qsizetype(draws.size()));
    // Scales a 32-bit draw into 0 … bound−1 by multiplying and keeping the high 32 bits. A draw of
    // 2^31 with bound 18 gives 9.
    auto below = [](quint32 draw, quint64 bound) { return int((quint64(draw) * bound) >> 32); };
    for (int y = 0; y < side; ++y) {
        // Safe to write QRgb words directly, since rows of this format hold one 32-bit
        // premultiplied pixel each.
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < side; ++x) {
            const quint32 draw = draws[size_t(y) * side + size_t(x)];
            // Even draws make white specks and odd ones black, so each kind covers about half the
            // pixels.
            if ((draw & 1) == 0) {
                const int alpha = below(draw, 18);  // 0...17
                row[x] = qRgba(alpha, alpha, alpha, alpha);  // white, premultiplied
            } else {
                const int alpha = below(draw, 24);  // 0...23
                row[x] = qRgba(0, 0, 0, alpha);
            }
        }
    }
    return image;
}

} // namespace

QImage makeGrainImage()
{
    // Drawn on the first call only. Every caller gets the same grain, shared rather than redrawn.
    static const QImage grain = drawGrain();
    return grain;
}

GrainLayers grainLayerOpacities(double noise)
{
    // A stored value outside 0...1 (or not a number) still gives drawable opacities.
    const double n = std::isnan(noise) ? 0.0 : noise;
    // The first layer rises over noise 0 … 0.5 and the second over 0.5 … 1. Noise 0.3 gives {0.6,
    // 0}, and 0.8 gives {1, 0.6}.
    return {std::clamp(std::min(2 * n, 1.0), 0.0, 1.0), std::clamp(std::max(2 * n - 1, 0.0), 0.0, 1.0)};
}

} // namespace Palette
