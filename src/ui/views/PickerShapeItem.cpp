/*
 * Paints a closed polygon from PickerControls, either a ramp stop or an arrow, filled and then
 * outlined. Each setter repaints and emits the shared changed() signal only when the value really
 * differs.
 */
#include "PickerShapeItem.h"

#include "presenters/picker/PickerControls.h"

#include <QPainter>
#include <QPainterPath>

PickerShapeItem::PickerShapeItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

template <typename T>
void PickerShapeItem::assign(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    update();
    Q_EMIT changed();
}

void PickerShapeItem::setKind(Kind kind) { assign(m_kind, kind); }
void PickerShapeItem::setMirrored(bool mirrored) { assign(m_mirrored, mirrored); }
void PickerShapeItem::setFill(const QColor& fill) { assign(m_fill, fill); }
void PickerShapeItem::setStroke(const QColor& stroke) { assign(m_stroke, stroke); }
void PickerShapeItem::setStrokeWidth(double width) { assign(m_strokeWidth, width); }

void PickerShapeItem::paint(QPainter* painter)
{
    // The outline is drawn centred on the edge: the shape is inset by half of it.
    const double inset = m_strokeWidth / 2;
    // For example, with strokeWidth 2 on a 20 by 20 item, the polygon fits the rectangle from 1 to
    // 19, so the pen reaches exactly the item's edge.
    const QRectF rect = QRectF(0, 0, width(), height()).adjusted(inset, inset, -inset, -inset);
    const QPolygonF shape =
        m_kind == Kind::RampStop ? PickerControls::rampStop(rect) : PickerControls::arrow(rect, m_mirrored);
    QPainterPath path;
    path.addPolygon(shape);
    path.closeSubpath();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(path, m_fill);
    // A zero width or a fully transparent stroke skips the outline. The miter join keeps the
    // corners pointed.
    if (m_strokeWidth > 0 && m_stroke.alpha() > 0)
        painter->strokePath(path, QPen(m_stroke, m_strokeWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
}
