/*
 * Builds the picker's control descriptions and shapes. With Liquid Glass each builder sets only
 * its glass fields and returns early; without it, only the drawn ones (fill, border, radius), so
 * the two sets never mix.
 */
#include "PickerControls.h"

#include "look/ThemePalette.h"

namespace PickerControls {

QColor white(double alpha)
{
    QColor c(Qt::white);
    c.setAlphaF(float(alpha));
    return c;
}

QPolygonF rampStop(const QRectF& r)
{
    // The shoulders sit 0.45 of the width below the top: a 12-point-wide marker gets its point and
    // sloped sides in the top 5.4 points and square sides below.
    const double shoulder = r.top() + 0.45 * r.width();
    return QPolygonF({QPointF(r.center().x(), r.top()), QPointF(r.right(), shoulder), QPointF(r.right(), r.bottom()),
                      QPointF(r.left(), r.bottom()), QPointF(r.left(), shoulder)});
}

QPolygonF arrow(const QRectF& r, bool mirrored)
{
    // Mirrored, the arrow points left: its tip sits at the left edge's middle and its base on the
    // right edge.
    if (mirrored)
        return QPolygonF({QPointF(r.right(), r.top()), QPointF(r.left(), r.center().y()),
                          QPointF(r.right(), r.bottom())});
    return QPolygonF({QPointF(r.left(), r.top()), QPointF(r.right(), r.center().y()), QPointF(r.left(), r.bottom())});
}

Surface surface(bool hasLiquidGlass)
{
    Surface s;
    s.liquidGlass = hasLiquidGlass;
    if (hasLiquidGlass) {
        s.glassCornerRadius = 26;
        s.glassTint = QColor(0, 0, 0);
        s.glassTint.setAlphaF(0.12f);
        s.outerPadding = 20;
        return s;
    }
    // Without glass, a smoke backdrop with 10-point corners and a 1-point white border at 0.17.
    s.backdrop = Backdrop::glassBackdrop(surfaceSmoke, false, false, false, 0);
    s.cornerRadius = 10;
    s.border = white(0.17);
    s.borderWidth = 1;
    return s;
}

Well well(const QColor& edge, bool dim, bool hasLiquidGlass)
{
    Well w;
    if (hasLiquidGlass) {
        w.capsule = true;
        // Glass wells dim by opacity, down to 0.45, rather than by fill.
        w.opacity = dim ? 0.45 : 1;
        return w;
    }
    w.cornerRadius = 4;
    w.fill = white(dim ? 0.04 : 0.1);
    w.outline = edge;
    w.outlineWidth = 1;
    return w;
}

Button button(bool prominent, bool hasLiquidGlass)
{
    Button b;
    const QColor pink = Palette::accentPink().color();
    if (hasLiquidGlass) {
        b.systemGlass = true;
        b.tint = prominent ? pink : QColor(Qt::transparent);
        return b;
    }
    // Prominent plain buttons take the accent pink at 0.8; the others a faint white.
    b.fill = prominent ? Palette::accentPink().color(0.8) : white(0.12);
    b.border = white(0.17);
    b.text = QColor(Qt::white);
    return b;
}

} // namespace PickerControls
