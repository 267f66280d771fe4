/*
 * Works out the player panel's geometry: its animations' easing curves, the text form of the
 * stored top-right corner and its parser, the first frame on launch, and the mini-player resize.
 * It touches no window. PanelController feeds it sizes and screen areas and applies the frames it
 * returns.
 */
#include "PanelGeometry.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace PanelGeometry {

namespace {

QEasingCurve bezier(QPointF c1, QPointF c2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The single segment ends at (1, 1); c1 and c2 are its two control points.
    curve.addCubicBezierSegment(c1, c2, QPointF(1, 1));
    return curve;
}

QString numberText(double value)
{
    // %g with its default six significant digits; never "-0".
    return QString::number(value == 0 ? 0.0 : value, 'g', 6);
}

}  // namespace

QEasingCurve hideCurve() { return bezier({0.5, 0}, {0.9, 0.6}); }
QEasingCurve showCurve() { return bezier({0.2, 0.8}, {0.25, 1.0}); }
QEasingCurve miniMoveCurve() { return QEasingCurve(QEasingCurve::InOutQuad); }

QString topRightText(QPointF point)
{
    return QStringLiteral("{") + numberText(point.x()) + QStringLiteral(", ") + numberText(point.y())
        + QStringLiteral("}");
}

std::optional<QPointF> parseTopRight(const QString& text)
{
    // Accepts "{x, y}" with optional spaces, signs, decimals and exponents, the form topRightText
    // writes.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*\{\s*([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)\s*,\s*([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)\s*\}\s*$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool xOk = false;
    bool yOk = false;
    const double x = match.captured(1).toDouble(&xOk);
    const double y = match.captured(2).toDouble(&yOk);
    // The pattern admits exponents such as 1e999 that overflow to infinity; those are rejected.
    if (!xOk || !yOk || !std::isfinite(x) || !std::isfinite(y))
        return std::nullopt;
    return QPointF(x, y);
}

QRectF defaultFrame(QSizeF size, QRectF area)
{
    return QRectF(QPointF(area.right() - size.width() - defaultRightMargin, area.top() + defaultTopMargin), size);
}

QRectF initialFrame(QSizeF size, const std::optional<QString>& storedTopRight,
                    const std::optional<QRectF>& primaryArea, const QList<QRectF>& screenAreas, QRectF current)
{
    if (storedTopRight) {
        if (const std::optional<QPointF> corner = parseTopRight(*storedTopRight)) {
            // The stored point is the right edge, so the frame extends leftward by the current
            // size, and a panel whose width changed keeps its right edge.
            const QRectF stored(QPointF(corner->x() - size.width(), corner->y()), size);
            // A corner left on a monitor that is gone would put the panel out of reach.
            const bool reachable = std::any_of(screenAreas.begin(), screenAreas.end(),
                                               [&](const QRectF& area) { return area.intersects(stored); });
            // With no screen information at all, the stored frame is used as is.
            if (reachable || (screenAreas.isEmpty() && !primaryArea))
                return stored;
        }
    }
    if (primaryArea)
        return defaultFrame(size, *primaryArea);
    // With neither a usable stored corner nor a primary screen, the current position is kept with
    // the new size.
    return QRectF(current.topLeft(), size);
}

QRectF clampInto(QRectF rect, QRectF area)
{
    // Example: a rect of width 300 at x = -50 in an area from 0 to 1000 gives x = 0. If the rect
    // is wider than the area, the right-edge bound wins for x. For y the top bound wins, so the
    // top stays inside.
    const double x = std::min(std::max(rect.left(), area.left()), area.right() - rect.width());
    const double y = std::max(std::min(rect.top(), area.bottom() - rect.height()), area.top());
    return QRectF(QPointF(x, y), rect.size());
}

MiniResize resizeForMini(QRectF oldFrame, QSizeF newSize, bool entering, const std::optional<QRectF>& fullFrame,
                         const std::optional<QRectF>& area)
{
    const QRectF bounds = area.value_or(oldFrame);
    const double w = newSize.width();
    MiniResize result;
    // The right edge and top stay where they were while the size changes.
    result.immediate = clampInto(QRectF(QPointF(oldFrame.right() - w, oldFrame.top()), newSize), bounds);

    QPointF target(oldFrame.right() - w, oldFrame.top());
    if (entering)
        target.setX(bounds.right() - w - miniRightMargin);
    else if (fullFrame && fullFrame->intersects(bounds))
        target = fullFrame->topLeft();
    result.target = clampInto(QRectF(target, newSize), bounds);
    return result;
}

QRectF slidUp(QRectF home) { return home.translated(0, -slideDistance); }

}  // namespace PanelGeometry
