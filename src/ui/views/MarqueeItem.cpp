#include "MarqueeItem.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QQuickWindow>

#include <cmath>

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
    connect(&m_reduceMotion, &ReduceMotion::changed, this, [this] {
        Q_EMIT stillChanged();
        relayout();
    });
    relayout();
}

MarqueeItem::~MarqueeItem()
{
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
    const QSizeF area(width(), height());
    if (area.isEmpty() || m_layout.line().isEmpty())
        return;
    painter->setFont(m_layout.font());
    painter->setPen(m_color);
    painter->setClipRect(QRectF(QPointF(0, 0), area));
    const Qt::Alignment vertical = Qt::AlignVCenter;
    if (!scrolls()) {
        // Centred when it fits; under Reduce Motion cut at its end.
        const double x = m_layout.width() <= area.width() ? (area.width() - m_layout.width()) / 2 : 0;
        painter->drawText(QRectF(x, 0, m_layout.width(), area.height()), vertical | Qt::AlignLeft | Qt::TextSingleLine,
                          m_layout.line());
        return;
    }
    // The copies and the fade on a layer of their own, so the fade takes only the text.
    const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    QImage layer(QSize(int(std::ceil(area.width() * ratio)), int(std::ceil(area.height() * ratio))),
                 QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull())
        return;
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        QPainter copies(&layer);
        copies.setRenderHint(QPainter::TextAntialiasing);
        copies.setFont(m_layout.font());
        copies.setPen(m_color);
        const double d = m_layout.offsetAt(Clock::shared().now(), m_speed, m_gap);
        const double step = m_layout.width() + m_gap;
        for (const double x : {-d, step - d})
            copies.drawText(QRectF(x, 0, m_layout.width() + 1, area.height()),
                            vertical | Qt::AlignLeft | Qt::TextSingleLine, m_layout.line());
        QLinearGradient fade(0, 0, area.width(), 0);
        fade.setColorAt(0, Qt::transparent);
        fade.setColorAt(MarqueeLayout::fadeShare, Qt::black);
        fade.setColorAt(1 - MarqueeLayout::fadeShare, Qt::black);
        fade.setColorAt(1, Qt::transparent);
        copies.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        copies.fillRect(QRectF(QPointF(0, 0), area), fade);
    }
    painter->drawImage(QRectF(QPointF(0, 0), area), layer);
}
