/*
 * Drives a MarqueeLayout from the item's properties. Setters for text, font, motion and running
 * call relayout(). relayout() measures again only on a real change, then starts or cancels a
 * Scheduler timer so the item repaints only while it scrolls, runs and is visible. A colour change
 * only repaints.
 */
#include "MarqueeItem.h"

#include <QPainter>
#include <QQuickWindow>

namespace {

// Sets the field; false when it held the value already.
template <typename T>
bool assign(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

MarqueeItem::MarqueeItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    // Reduce Motion decides whether the line may scroll, so the timer is reconsidered.
    connect(&m_reduceMotion, &ReduceMotion::changed, this, [this] {
        Q_EMIT stillChanged();
        relayout();
    });
    relayout();
}

MarqueeItem::~MarqueeItem()
{
    // The timer's lambda captures this, so it is cancelled before the item goes.
    if (m_timer != 0)
        Scheduler::shared().cancel(m_timer);
}

void MarqueeItem::setText(const QString& text)
{
    if (!assign(m_text, text))
        return;
    Q_EMIT textChanged();
    relayout();
}

void MarqueeItem::setRunning(bool running)
{
    if (!assign(m_running, running))
        return;
    Q_EMIT runningChanged();
    relayout();
}

void MarqueeItem::setSize(double size)
{
    if (!assign(m_size, size))
        return;
    Q_EMIT fontChanged();
    relayout();
}

void MarqueeItem::setWeight(SystemFont::Weight weight)
{
    if (!assign(m_weight, weight))
        return;
    Q_EMIT fontChanged();
    relayout();
}

void MarqueeItem::setGap(double gap)
{
    if (!assign(m_gap, gap))
        return;
    Q_EMIT motionChanged();
    relayout();
}

void MarqueeItem::setSpeed(double speed)
{
    if (!assign(m_speed, speed))
        return;
    Q_EMIT motionChanged();
    relayout();
}

void MarqueeItem::setColor(const QColor& color)
{
    if (!assign(m_color, color))
        return;
    Q_EMIT colorChanged();
    update();
}

bool MarqueeItem::scrolls() const
{
    return m_layout.scrolls(width(), still());
}

void MarqueeItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // Only a size change can alter whether the line fits; a move alone keeps the timer as it is.
    if (newGeometry.size() != oldGeometry.size())
        relayout();
}

void MarqueeItem::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged)
        relayout();
}

void MarqueeItem::relayout()
{
    m_layout.set(m_text, SystemFont::font(m_size, m_weight));
    const bool tick = scrolls() && m_running && isVisible();
    // m_timer 0 means no timer. The timer is started or cancelled, and tickingChanged fires, only
    // when the wanted state differs from the current one.
    if (tick != (m_timer != 0)) {
        if (tick) {
            m_timer = Scheduler::shared().every(1 / MarqueeLayout::framesPerSecond, this, [this] { update(); });
        } else {
            Scheduler::shared().cancel(m_timer);
            m_timer = 0;
        }
        Q_EMIT tickingChanged();
    }
    update();
}

void MarqueeItem::paint(QPainter* painter)
{
    // Without a window, the scrolling layer is drawn at one pixel per point.
    const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    m_layout.paint(*painter, QRectF(0, 0, width(), height()), m_color, scrolls(),
                   m_layout.offsetAt(Clock::shared().now(), m_speed, m_gap), m_gap, ratio);
}
