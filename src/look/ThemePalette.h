#pragma once

#include "look/Appearance.h"
#include "look/RGB.h"
#include "platform/process/SystemVersion.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>

// The colours every view draws with, turned out of the look model.
//
// Each function reads the look model it is given (the shared one by default) and
// computes its answer afresh at every call: nothing is cached but the fixed colours,
// the paper gradient and the grain image. A caller that binds to a colour must
// therefore redraw when the look model's properties change. Main thread only,
// like the look model.
//
// Return types: a colour that is always opaque is an RGB, because callers go on
// computing with it (luminance, contrast, mixing, its text form) and RGB keeps the
// exact channels; a colour that may carry an opacity (in some theme, or by the
// caller's choice) is a QColor, ready to paint with. RGB::color() turns one into
// the other. "Clear" is Qt's fully transparent colour.
//
// Functions whose value depends on the system's Liquid Glass material take the
// system's answer as their last, defaulted parameter.
namespace Palette {

// ----- Gradients

struct GradientStop {
    double position = 0;  // as the settings hold it: not clamped, not sorted
    QColor colour;
    bool operator==(const GradientStop&) const = default;
};

// A linear gradient between two points of the unit square (0,0 top-left, 1,1
// bottom-right). Stops are in the order given; a view that draws one clamps the
// positions to 0...1 and orders them.
struct Gradient {
    QPointF start{0.5, 0};
    QPointF end{0.5, 1};
    QList<GradientStop> stops;
    bool operator==(const Gradient&) const = default;
};

inline constexpr QPointF topCentre{0.5, 0};
inline constexpr QPointF bottomCentre{0.5, 1};

// ----- Fixed colours

RGB classicInk();     // 2B2347: Classic ink, edges, key base, empty cover; other windows' ink
QColor glassInk();    // 2B2347 at 0.9: ink on light glass
RGB onAirRed();       // FF4F78: the blinking on-air dot
RGB accentPink();     // E2508E: the pink accent on light surfaces
RGB markerPink();     // F1A5B3: the marker over the cover strip while the dice roll
// The pink that follows the system appearance: FFB2C6 when the caller draws in a
// dark appearance, else E2508E. The caller resolves the appearance at drawing time.
RGB adaptivePink(bool darkAppearance);
// Top to bottom: 7F91BC, A99AC0 at 0.28, D3A0C4 at 0.5, F1A5B3 at 0.72, FFBA9A at 0.88, FFCF9A.
const Gradient& paperGradient();

// ----- Contrast

// WCAG 2 contrast ratio of two colours, (L1 + 0.05) / (L2 + 0.05), lighter over darker.
double contrastRatio(const RGB& a, const RGB& b);
// The contrast of white text on a colour: 1.05 / (L + 0.05).
double contrastOfWhiteOn(const RGB& colour);

// ----- Theme colours, for the effective theme

// With the system's glass material: the Glass theme, drawn light, on a system that
// has it. Then unlit key faces and the display are clear and the views draw the
// system's glass instead.
bool usesLiquidGlass(const Appearance& look = Appearance::shared(),
                     bool systemHasLiquidGlass = SystemVersion::hasLiquidGlass());

QColor themeInk(const Appearance& look = Appearance::shared());          // text, symbols, ticks
QColor themeEdge(const Appearance& look = Appearance::shared());         // key outlines, panel border, cards
QColor themeKeyShadow(const Appearance& look = Appearance::shared());    // base under printed keys, centre card
QColor themeKeyFace(const Appearance& look = Appearance::shared(),       // face of an unlit key
                    bool systemHasLiquidGlass = SystemVersion::hasLiquidGlass());
QColor themeKeyLit(const Appearance& look = Appearance::shared());       // face of a lit key
QColor themeDisplayFace(const Appearance& look = Appearance::shared(),   // face of the now-playing display
                        bool systemHasLiquidGlass = SystemVersion::hasLiquidGlass());
QColor themeOffCover(const Appearance& look = Appearance::shared());     // empty cover (no station)
QColor themeDisplayText(const Appearance& look = Appearance::shared());  // text of the now-playing display
// The accent (logo word, lit shuffle key, active title-bar symbols, tuning needle).
// Under the Custom theme it is the caller's colour: customAccent for the logo, the
// shuffle key and the title bar, themeInk for the needle.
QColor themeAccent(const QColor& customFallback, const Appearance& look = Appearance::shared());
// The player's background: the paper gradient, or the Custom gradient top to bottom.
Gradient panelGradient(const Appearance& look = Appearance::shared());

// ----- The Custom theme: everything derives from customColor, split by its
// relative luminance into dark (below 0.22) and light colours.

inline constexpr double darkCustomLuminance = 0.22;
// Whether a colour counts as dark for the Custom theme.
bool customColorIsDark(const RGB& colour);

QColor customInk(const Appearance& look = Appearance::shared());
// Dark colour: it mixed toward the grey `level` (0 black, 1 white) by `amount`;
// light colour: `otherwise`.
QColor customShade(const QColor& otherwise, double level, double amount,
                   const Appearance& look = Appearance::shared());
RGB customKeyFace(const Appearance& look = Appearance::shared());
RGB customKeyShadow(const Appearance& look = Appearance::shared());
RGB customKeyLit(const Appearance& look = Appearance::shared());
RGB customDisplayFace(const Appearance& look = Appearance::shared());
RGB customOffCover(const Appearance& look = Appearance::shared());
RGB customAccent(const Appearance& look = Appearance::shared());
// The custom colour made bright enough for a dark background (full screen's accent).
RGB customAccentOnDark(const Appearance& look = Appearance::shared());
// With the ramp: customColor at customRampStart and customRampColor at
// customRampEnd, positions as stored. Without: customColor as a flat colour.
Gradient customGradient(QPointF startPoint, QPointF endPoint, const Appearance& look = Appearance::shared());

// ----- The Glass accent. The default accent (FFB2C6 in all channels, however it
// was set) keeps its designed colours; a chosen one is adjusted for contrast.

bool isDefaultGlassAccent(const Appearance& look = Appearance::shared());
// FFB2C6 for the default accent, else the accent brightened for a dark background.
RGB glassAccentOnDark(const Appearance& look = Appearance::shared());
// The accent kept within a luminance band (darkened above 0.42, lightened below 0.1).
RGB tamedGlassAccent(const Appearance& look = Appearance::shared());
// FFB2C6 for the default accent, else tamedGlassAccent.
RGB glassKeyLit(const Appearance& look = Appearance::shared());
// The accent darkened until white text on it has at least `target` contrast.
RGB darkenAccentForContrast(double target, const Appearance& look = Appearance::shared());
// `colour` for the default accent, else darkenAccentForContrast(target).
RGB glassAccentOnLight(const RGB& colour, double target, const Appearance& look = Appearance::shared());
// The symbol colour on a Glass key lit with the accent.
QColor accentKeyInk(const Appearance& look = Appearance::shared());

// ----- The grain laid over the Custom background

// 128 x 128 premultiplied ARGB pixels shown as 64 x 64 points (device pixel ratio
// 2). Each pixel is by a fair draw a light speck (white at an alpha of 0...17 out
// of 255) or a dark one (black at 0...23). Made on first use and kept for the
// process, so each launch has its own pattern. Null only if the bitmap could not
// be allocated; views then draw no grain.
QImage makeGrainImage();

// The Custom background draws the grain tiled twice over panelGradient: the first
// layer at min(2n, 1), the second at max(2n - 1, 0), for n = customNoise. The
// result is kept within 0...1, whatever the setting holds.
struct GrainLayers {
    double first = 0;
    double second = 0;
};
GrainLayers grainLayerOpacities(double noise);

} // namespace Palette
