#pragma once

#include <QEasingCurve>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

// Where the player panel goes and how it moves. Every rectangle is in Qt's global
// coordinates (y grows downward); the panel's "top" is the smaller y.
namespace PanelGeometry {

// The default place: this far left of the right edge and below the top of the
// primary screen's available area.
inline constexpr double defaultRightMargin = 12;
inline constexpr double defaultTopMargin = 8;
// Show and hide slide the panel this far up (out of the way of the content below).
inline constexpr double slideDistance = 14;
// Entering mini snaps the panel to the right edge, this far in.
inline constexpr double miniRightMargin = 10;

inline constexpr double hideSeconds = 0.2;
inline constexpr double hideReducedSeconds = 0.12;
inline constexpr double showSeconds = 0.28;
inline constexpr double showReducedSeconds = 0.15;
// The mini resize's animated move.
inline constexpr double miniMoveSeconds = 0.2;
// The hidden-icon tip is offered once a hide and a show's reduced fade could be over.
inline constexpr double tipOfferSeconds = 0.35;

inline double hideDuration(bool reduceMotion) { return reduceMotion ? hideReducedSeconds : hideSeconds; }
inline double showDuration(bool reduceMotion) { return reduceMotion ? showReducedSeconds : showSeconds; }
// Hide: eases in, leaves quickly. Show: arrives fast and settles gently.
QEasingCurve hideCurve();
QEasingCurve showCurve();
QEasingCurve miniMoveCurve();

// A point as the text "{x, y}", each number written like %g.
QString topRightText(QPointF point);
// Reads that text back: braces around two numbers (integers or reals, optional
// sign and exponent) separated by a comma, spaces allowed anywhere between the
// parts. Anything else gives none.
std::optional<QPointF> parseTopRight(const QString& text);

// The panel of `size` at the default place in `area`.
QRectF defaultFrame(QSizeF size, QRectF area);

// The panel's first frame, of `size`: its top-right corner at the stored point
// when that parses and the frame meets some screen's available area (with no
// screens at all, the point is taken as it is); otherwise the default place on
// the primary screen; with neither, `current` keeps its place.
QRectF initialFrame(QSizeF size, const std::optional<QString>& storedTopRight,
                    const std::optional<QRectF>& primaryArea, const QList<QRectF>& screenAreas, QRectF current);

// Moves `rect` (keeping its size) into `area`. When it is too big, its left and top
// edges go to the area's right edge minus its width and the area's top: the top
// edge stays reachable.
QRectF clampInto(QRectF rect, QRectF area);

struct MiniResize {
    QRectF immediate;  // the new size at the old top-right corner, set at once
    QRectF target;     // where the panel then moves
};

// The panel after a change of mini mode to a form of `newSize`. `area` is the
// available area of the panel's screen (none without screens: the old frame serves).
// Entering snaps to the area's right edge at the old top; leaving returns to the
// full frame's top-left when that still meets the area, else grows from the old
// top-right corner. Both frames are clamped into the area.
MiniResize resizeForMini(QRectF oldFrame, QSizeF newSize, bool entering, const std::optional<QRectF>& fullFrame,
                         const std::optional<QRectF>& area);

// The frame a show starts from and a hide ends at.
QRectF slidUp(QRectF home);

}  // namespace PanelGeometry
