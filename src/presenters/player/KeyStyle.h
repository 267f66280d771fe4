#pragma once

#include "look/Appearance.h"
#include "platform/process/SystemVersion.h"

#include <QColor>
#include <QString>

#include <functional>

// The printed key shared by the transport and other player keys: a face with an ink
// outline resting on a hard base 2 pt to the lower right. Classic and Custom keys
// drop onto the base when pressed; Glass keys shrink instead; under the system's
// glass the key is a clear glass capsule with neither outline nor base.
namespace KeyStyle {

inline constexpr double cornerRadius = 6;
inline constexpr double outlineWidth = 1.5;
inline constexpr double baseOffset = 2;
inline constexpr double pressedScale = 0.94;
inline constexpr double pressDownSeconds = 0.04;
inline constexpr double pressUpSeconds = 0.14;
// The darkening of the held half of the split key, in ink.
inline constexpr double halfKeyPressedOverlay = 0.14;

// The colour of a symbol on a lit key.
QColor litKeyInk(const Appearance& look = Appearance::shared());

struct Colours {
    QColor face;      // unlit key
    QColor lit;       // lit key
    QColor edge;      // outline
    QColor base;      // the base under the face
    QColor ink;       // symbol on an unlit key
    QColor litInk;    // symbol on a lit key
    bool drawsOutline = true;
    bool drawsBase = true;
};
Colours colours(const Appearance& look = Appearance::shared(),
                bool systemHasLiquidGlass = SystemVersion::hasLiquidGlass());

// How one key body is drawn for its pressed state.
struct Body {
    bool glassCapsule = false;  // the system's glass capsule in place of shape, outline and base
    double faceOffset = 0;      // the face and outline move right and down by this
    double baseOffset = KeyStyle::baseOffset;
    double scale = 1;           // about the centre
    bool operator==(const Body&) const = default;
};
Body body(bool pressed, ThemeStyle theme, bool usesLiquidGlass);

// The duration of the animation toward a new pressed state.
double pressSeconds(bool pressed);
// The white tint's opacity on the glass capsule.
double glassTintOpacity(double systemGlassTint);
double halfKeyOverlayOpacity(bool pressed);

} // namespace KeyStyle
