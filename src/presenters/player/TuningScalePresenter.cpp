/*
 * Lays out a small radio dial from its size and whether frequency numbers show, and moves its
 * needle over time. The free Tuning functions turn width, height and numbers into a Geometry, and
 * ticks, labels and the needle's rectangle are all placed from that Geometry. The presenter stores
 * the size and colours, keeps the elapsed time since it was made or last restarted, and emits
 * needleChanged when a frame, size or Reduce Motion change moves the needle.
 */
#include "presenters/player/TuningScalePresenter.h"

#include "look/ThemePalette.h"
#include "platform/screen/ReduceMotion.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace Tuning {

Geometry geometry(double width, double height, bool numbers)
{
    Geometry g;
    g.width = width;
    g.height = height;
    // With height 20 and numbers, the labels are 6, the ticks get 20 − 6 − 1.5 = 12.5, the stroke
    // is round(0.625) = 1, and the inset is 5.4. Width 100 then leaves 89.2 usable. The stroke is
    // never under 1.
    g.labelSize = 0.3 * height;
    g.tickZone = numbers ? height - g.labelSize - 0.25 * g.labelSize : height;
    // std::round rounds halves away from zero.
    g.stroke = std::max(std::round(g.tickZone / 20), 1.0);
    g.inset = numbers ? 0.9 * g.labelSize : g.stroke;
    g.usable = width - 2 * g.inset;
    return g;
}

QList<Tick> ticks(const Geometry& g)
{
    QList<Tick> result;
    result.reserve(tickCount);
    // Ticks are spread over last = 40 gaps, so tick 0 sits at the inset and tick 40 at the far
    // end.
    const int last = tickCount - 1;
    for (int i = 0; i < tickCount; ++i) {
        // Long ticks fall at 0, 8, 16, 24, 32 and 40: six in all, one under each of the six
        // labels.
        const bool isLong = i % longTickEvery == 0;
        const double tall = (isLong ? 0.62 : 0.34) * g.tickZone;
        // Subtracting half the stroke centres the tick on its position. Every tick's bottom sits
        // on y = tickZone.
        const double left = g.inset + g.usable * i / last - g.stroke / 2;
        result.append({QRectF(left, g.tickZone - tall, g.stroke, tall), isLong, isLong ? 0.9 : 0.4});
    }
    return result;
}

QList<Label> labels(const Geometry& g, bool numbers)
{
    QList<Label> result;
    if (!numbers)
        return result;
    const int count = int(std::size(frequencyLabels));
    for (int k = 0; k < count; ++k) {
        // Label k sits at usable·k/5, the same x as long tick 8k, centred half a label above the
        // bottom.
        const QPointF centre(g.inset + g.usable * k / (count - 1), g.height - 0.5 * g.labelSize);
        result.append({QString::number(frequencyLabels[k]), centre, g.labelSize});
    }
    return result;
}

double needlePosition(double t, bool reduceMotion)
{
    if (reduceMotion)
        return 0.5;
    // At t = 0 this gives about 0.5 + 0.1·sin 1.1 ≈ 0.59. The result is then held within
    // 0.04…0.96, so the needle never reaches an end tick.
    const double g = 0.5 + 0.31 * std::sin(0.95 * t) + 0.1 * std::sin(2.35 * t + 1.1) + 0.012 * std::sin(11 * t);
    // Written so that a NaN time lands on the low clamp rather than escaping it.
    if (!(g >= 0.04))
        return 0.04;
    return std::min(g, 0.96);
}

QRectF needleRect(const Geometry& g, double position)
{
    // Two strokes wide, centred on the position, running from the top down to the ticks' baseline.
    return QRectF(g.inset + g.usable * position - g.stroke, 0, 2 * g.stroke, g.tickZone);
}

}  // namespace Tuning

TuningScalePresenter::TuningScalePresenter(Appearance& look, QObject* parent)
    : QObject(parent)
    , m_look(look)
    , m_motion(new ReduceMotion(nullptr, this))
    , m_reduceMotion(m_motion->enabled())
    , m_start(Clock::shared().now())
{
    // Only a real change is passed on. The needle is told too, because needlePosition reads the
    // reduce-motion flag.
    connect(m_motion, &ReduceMotion::changed, this, [this](bool on) {
        if (on == m_reduceMotion)
            return;
        m_reduceMotion = on;
        Q_EMIT reduceMotionChanged();
        Q_EMIT needleChanged();
    });
    // With no colours of its own, ink and needle follow the theme, so any appearance change may
    // recolour them.
    connect(&m_look, &Appearance::changed, this, &TuningScalePresenter::colorsChanged);
}

void TuningScalePresenter::setWidth(double width)
{
    if (width == m_width)
        return;
    m_width = width;
    Q_EMIT geometryChanged();
    // The needle's rectangle is built from the geometry, so it moves with any size change.
    Q_EMIT needleChanged();
}

void TuningScalePresenter::setHeight(double height)
{
    if (height == m_height)
        return;
    m_height = height;
    Q_EMIT geometryChanged();
    Q_EMIT needleChanged();
}

void TuningScalePresenter::setNumbers(bool numbers)
{
    if (numbers == m_numbers)
        return;
    m_numbers = numbers;
    Q_EMIT geometryChanged();
    Q_EMIT needleChanged();
}

QVariantList TuningScalePresenter::tickList() const
{
    QVariantList list;
    for (const Tuning::Tick& tick : Tuning::ticks(geometry()))
        list.append(QVariantMap{{QStringLiteral("rect"), tick.rect},
                                {QStringLiteral("long"), tick.isLong},
                                {QStringLiteral("opacity"), tick.opacity}});
    return list;
}

QVariantList TuningScalePresenter::labelList() const
{
    QVariantList list;
    for (const Tuning::Label& label : Tuning::labels(geometry(), m_numbers))
        list.append(QVariantMap{{QStringLiteral("text"), label.text},
                                {QStringLiteral("centre"), label.centre},
                                {QStringLiteral("size"), label.size}});
    return list;
}

QColor TuningScalePresenter::ink() const
{
    return m_ink.isValid() ? m_ink : Palette::themeInk(m_look);
}

QColor TuningScalePresenter::needle() const
{
    // With no needle colour of its own, the needle uses the theme's accent for the theme's ink.
    return m_needle.isValid() ? m_needle : Palette::themeAccent(Palette::themeInk(m_look), m_look);
}

void TuningScalePresenter::setColors(const QColor& ink, const QColor& needle)
{
    // An invalid colour is stored as is and makes the getter fall back to the theme's.
    if (ink == m_ink && needle == m_needle)
        return;
    m_ink = ink;
    m_needle = needle;
    Q_EMIT colorsChanged();
}

void TuningScalePresenter::frame()
{
    // While motion is reduced the needle stays in the middle, so a frame has nothing to move.
    if (m_reduceMotion)
        return;
    const double elapsed = Clock::shared().now() - m_start;
    // A frame at the same clock reading emits nothing.
    if (elapsed == m_elapsed)
        return;
    m_elapsed = elapsed;
    Q_EMIT needleChanged();
}

void TuningScalePresenter::restart()
{
    m_start = Clock::shared().now();
    // The new start always takes effect, but the needle is only told if it had moved.
    if (m_elapsed == 0)
        return;
    m_elapsed = 0;
    Q_EMIT needleChanged();
}
