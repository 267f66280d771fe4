/*
 * Paints a tuning dial whose geometry, colours, needle position and animation state live in a
 * TuningScalePresenter owned by the item. The item forwards its width, height, colours and numbers
 * flag to the presenter and repaints on the presenter's needle, colour and geometry signals. A 16
 * ms timer drives the presenter's frame slot, and syncTimer runs it only while the item is visible
 * and the presenter animates. paint draws ticks, labels, a cached blurred glow and then the needle
 * from the presenter's values.
 */
#include "TuningScaleItem.h"

#include "look/ImageEffects.h"
#include "look/SystemFont.h"
#include "presenters/player/TuningScalePresenter.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

#include <cmath>

TuningScaleItem::TuningScaleItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
    , m_scale(new TuningScalePresenter(Appearance::shared(), this))
{
    // 16 ms is about one frame at 60 Hz.
    m_frames.setInterval(16);
    connect(&m_frames, &QTimer::timeout, m_scale, &TuningScalePresenter::frame);
    connect(m_scale, &TuningScalePresenter::needleChanged, this, [this] { update(); });
    connect(m_scale, &TuningScalePresenter::colorsChanged, this, [this] { update(); });
    connect(m_scale, &TuningScalePresenter::geometryChanged, this, [this] { update(); });
    // When reduced motion toggles, the timer is started or stopped to match.
    connect(m_scale, &TuningScalePresenter::reduceMotionChanged, this, &TuningScaleItem::syncTimer);
    connect(this, &QQuickItem::widthChanged, this, [this] { m_scale->setWidth(width()); });
    connect(this, &QQuickItem::heightChanged, this, [this] { m_scale->setHeight(height()); });
    // On becoming visible the presenter restarts before the timer is synced; on hiding only the
    // sync runs, which stops the timer.
    connect(this, &QQuickItem::visibleChanged, this, [this] {
        if (isVisible())
            m_scale->restart();
        syncTimer();
    });
    syncTimer();
}

TuningScaleItem::~TuningScaleItem() = default;

void TuningScaleItem::setInk(const QColor& ink)
{
    if (ink == m_ink)
        return;
    m_ink = ink;
    // Both colours go together, so either setter sends the current pair.
    m_scale->setColors(m_ink, m_needle);
    Q_EMIT colorsChanged();
}

void TuningScaleItem::setNeedle(const QColor& needle)
{
    if (needle == m_needle)
        return;
    m_needle = needle;
    m_scale->setColors(m_ink, m_needle);
    Q_EMIT colorsChanged();
}

// The flag is held by the presenter, so reads and the equality check in setNumbers go to it.
bool TuningScaleItem::numbers() const { return m_scale->numbers(); }

void TuningScaleItem::setNumbers(bool numbers)
{
    if (numbers == m_scale->numbers())
        return;
    m_scale->setNumbers(numbers);
    Q_EMIT numbersChanged();
}

void TuningScaleItem::syncTimer()
{
    if (isVisible() && m_scale->animates())
        m_frames.start();
    else
        m_frames.stop();
}

QImage TuningScaleItem::glowLayer(const Glow& glow)
{
    const QRectF shown(2 * glow.blur, 2 * glow.blur, glow.needle.width(), glow.needle.height());
    // The shown rect grown by 2 × blur on each side: a 4 by 30 needle with blur 3 gives a 16 by 42
    // layer in item units, times the ratio in pixels.
    const QRectF area = shown.adjusted(-2 * glow.blur, -2 * glow.blur, 2 * glow.blur, 2 * glow.blur);
    QImage layer((area.size() * glow.ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    // A zero size gives a null image; the caller then draws no glow.
    if (layer.isNull())
        return {};
    layer.fill(Qt::transparent);
    // Set after the fill so the painter works in item units while the pixels stay at device
    // resolution.
    layer.setDevicePixelRatio(glow.ratio);
    {
        // The painter lives in its own scope, so it has ended before the layer is blurred.
        QPainter painter(&layer);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(shown, glow.radius, glow.radius);
        painter.fillPath(shape, glow.colour);
    }
    return ImageEffects::blurred(layer, ImageEffects::blurSigma(glow.blur, glow.ratio), ImageEffects::Edge::Empty);
}

void TuningScaleItem::paint(QPainter* painter)
{
    const Tuning::Geometry g = m_scale->geometry();
    // Negated comparisons also skip NaN sizes.
    if (!(g.width > 0) || !(g.height > 0))
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    const QColor ink = m_scale->ink();
    for (const Tuning::Tick& tick : Tuning::ticks(g)) {
        QColor colour = ink;
        // Tick opacity scales the ink's own alpha, so a translucent ink stays translucent.
        colour.setAlphaF(colour.alphaF() * tick.opacity);
        painter->fillRect(tick.rect, colour);
    }
    for (const Tuning::Label& label : Tuning::labels(g, m_scale->numbers())) {
        QColor colour = ink;
        colour.setAlphaF(colour.alphaF() * Tuning::labelOpacity);
        // The system font's digits are of one width already.
        painter->setFont(SystemFont::font(label.size, SystemFont::Weight::Bold));
        painter->setPen(colour);
        // A box 4 × size wide and 2 × size tall centred on the label's point: a size of 10 at (50,
        // 20) gives the box from (30, 10) to (70, 30).
        const QRectF box(label.centre.x() - label.size * 2, label.centre.y() - label.size, label.size * 4, label.size * 2);
        painter->drawText(box, Qt::AlignCenter, label.text);
    }

    const QRectF needle = m_scale->needleRect();
    // The needle's corner radius is the geometry's stroke width.
    const double radius = g.stroke;
    QPainterPath shape;
    shape.addRoundedRect(needle, radius, radius);

    // The glow: the needle blurred on a layer of its own, a margin around it. Only
    // the needle's place changes from frame to frame: the layer is blurred once.
    const double blur = Tuning::glowBlurRadius(g);
    const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Where the layer goes: the needle grown by 2 × blur, the same margin glowLayer leaves around
    // it.
    const QRectF glowArea = needle.adjusted(-2 * blur, -2 * blur, 2 * blur, 2 * blur);
    QColor colour = m_scale->needle();
    colour.setAlphaF(colour.alphaF() * Tuning::glowOpacity);
    const Glow wanted{needle.size(), radius, blur, ratio, colour};
    // The key holds size, radius, blur, ratio and colour but not position, so a needle that only
    // moves reuses the layer; any other change rebuilds it.
    if (!(wanted == m_glow))
        m_glowImage = glowLayer(wanted);
    m_glow = wanted;
    if (!m_glowImage.isNull())
        painter->drawImage(glowArea.topLeft(), m_glowImage);
    // Filled after the glow so the solid needle sits on top of it.
    painter->fillPath(shape, m_scale->needle());
}
