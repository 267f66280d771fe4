/*
 * Strokes a rounded rectangle with QPainter. Every setter goes through assign, which ignores an
 * equal value and otherwise repaints and emits the one shared changed signal.
 */
#include "RoundedOutlineItem.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

RoundedOutlineItem::RoundedOutlineItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

template <typename T>
void RoundedOutlineItem::assign(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    update();
    Q_EMIT changed();
}

void RoundedOutlineItem::setRadius(double radius) { assign(m_radius, radius); }
void RoundedOutlineItem::setColor(const QColor& color) { assign(m_color, color); }
void RoundedOutlineItem::setLineWidth(double width) { assign(m_lineWidth, width); }
void RoundedOutlineItem::setDash(double dash) { assign(m_dash, dash); }
void RoundedOutlineItem::setGap(double gap) { assign(m_gap, gap); }

void RoundedOutlineItem::paint(QPainter* painter)
{
    if (!(m_lineWidth > 0) || m_color.alpha() == 0)
        return;
    // The pen is centred on the path, so insetting by half its width keeps the stroke inside the
    // item.
    const double inset = m_lineWidth / 2;
    const QRectF rect = QRectF(0, 0, width(), height()).adjusted(inset, inset, -inset, -inset);
    if (rect.isEmpty())
        return;
    QPen pen(m_color, m_lineWidth);
    pen.setCapStyle(Qt::FlatCap);
    if (m_dash > 0)
        pen.setDashPattern({m_dash / m_lineWidth, std::max(m_gap, 0.0) / m_lineWidth});
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // The centre line runs inset from the outer edge, so its radius shrinks by the inset to stay
    // concentric, kept between 0 and half the shorter side.
    const double radius = std::clamp(m_radius - inset, 0.0, std::min(rect.width(), rect.height()) / 2);
    painter->drawRoundedRect(rect, radius, radius);
}
