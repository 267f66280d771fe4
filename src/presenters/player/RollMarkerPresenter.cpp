/*
 * Builds the roll marker's outline and exposes its fixed size, depth, fade time and colours to
 * QML. Only shown changes, and it follows the dial's rolling state. shape centres the marker
 * across the item and stacks a down pointer, a stem and an up pointer from top to bottom.
 */
#include "presenters/player/RollMarkerPresenter.h"

#include "look/ThemePalette.h"
#include "radio/DialMotion.h"

#include <cmath>

QPolygonF RollMarkerPresenter::pointerShape(const QRectF& rect)
{
    return QPolygonF({rect.topLeft(), rect.topRight(), QPointF(rect.center().x(), rect.bottom()), rect.topLeft()});
}

QPainterPath RollMarkerPresenter::shape(QSizeF size)
{
    const double left = (size.width() - markerWidth) / 2;
    const double bottom = size.height();
    QPainterPath path;
    path.addPolygon(pointerShape(QRectF(left, 0, markerWidth, pointerHeight)));
    path.closeSubpath();
    // The stem starts 1 pt inside the top pointer and is 2 pt longer than the space between the
    // pointers, so it overlaps each pointer by 1 pt. At the 104 pt height it runs from 7 to 97.
    path.addRect(QRectF(size.width() / 2 - stemWidth / 2, pointerHeight - 1, stemWidth,
                        bottom - 2 * pointerHeight + 2));
    // The lower pointer: the upper one turned upside down.
    path.addPolygon(QPolygonF({QPointF(left, bottom), QPointF(left + markerWidth, bottom),
                               QPointF(left + markerWidth / 2, bottom - pointerHeight), QPointF(left, bottom)}));
    path.closeSubpath();
    // Non-zero winding, as the marker has always been filled.
    path.setFillRule(Qt::WindingFill);
    return path;
}

RollMarkerPresenter::RollMarkerPresenter(const DialMotion& dial, QObject* parent)
    : QObject(parent), m_dial(dial)
{
    connect(&m_dial, &DialMotion::isRollingChanged, this, &RollMarkerPresenter::shownChanged);
}

bool RollMarkerPresenter::shown() const { return m_dial.isRolling(); }

int RollMarkerPresenter::fadeMilliseconds() { return int(std::lround(fadeSeconds * 1000)); }

QColor RollMarkerPresenter::fill() { return Palette::markerPink().color(); }

QColor RollMarkerPresenter::edge() { return Palette::classicInk().color(0.9); }
