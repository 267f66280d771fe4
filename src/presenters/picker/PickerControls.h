#pragma once

#include "presenters/player/BackdropPresenter.h"

#include <QColor>
#include <QPolygonF>
#include <QRectF>

// The colour picker's building blocks: the stop and arrow shapes, the panel's
// surface, the well around small controls and the footer's buttons. Each look
// depends on whether the system has Liquid Glass; only the look without it is
// drawn here, but both are answered.
namespace PickerControls {

// White at this opacity: the picker's inks and edges on its dark surface.
QColor white(double alpha);

// A five-sided marker pointing up; its shoulders lie 0.45 of the width below the top.
QPolygonF rampStop(const QRectF& rect);
// A triangle pointing right (left when mirrored), its tip at the vertical middle.
QPolygonF arrow(const QRectF& rect, bool mirrored);

struct Surface {
    bool liquidGlass = false;
    // Liquid Glass: the system view behind the content, and clear room around it.
    double glassCornerRadius = 0;
    QColor glassTint;
    double outerPadding = 0;
    // Before: the dark glass backdrop, cut to a rounded rectangle, with a border inside it.
    GlassBackdropLook backdrop;
    double cornerRadius = 0;
    QColor border;
    double borderWidth = 0;
    bool operator==(const Surface&) const = default;
};
inline constexpr double surfaceSmoke = 0.32;
Surface surface(bool hasLiquidGlass);

struct Well {
    bool capsule = false;     // Liquid Glass: the clear glass in a capsule
    double opacity = 1;       // of the whole well
    double cornerRadius = 0;  // before: a rounded rectangle
    QColor fill;
    QColor outline;
    double outlineWidth = 0;
    bool operator==(const Well&) const = default;
};
Well well(const QColor& edge, bool dim, bool hasLiquidGlass);

struct Button {
    bool systemGlass = false;  // Liquid Glass: the system's glass button, tinted when prominent
    QColor tint;
    // Before: a rounded key.
    QColor fill;
    QColor border;
    QColor text;
    double fontSize = 11;
    double minimumWidth = 58;
    double verticalPadding = 4;
    double cornerRadius = 5;
    double pressedOpacity = 0.7;
    bool operator==(const Button&) const = default;
};
Button button(bool prominent, bool hasLiquidGlass);

} // namespace PickerControls
