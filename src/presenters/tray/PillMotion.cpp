#include "PillMotion.h"

#include <QEasingCurve>
#include <QPointF>

#include <cmath>
#include <numbers>

namespace {

QEasingCurve cubic(double x1, double y1, double x2, double y2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

// A spring's share of the way counts as arrived from here on.
constexpr double springArrived = 0.999;

} // namespace

double Tween::spring(double t, double response)
{
    if (t <= 0)
        return 0;
    if (response <= 0)
        return 1;
    const double omega = 2 * std::numbers::pi / response;
    return 1 - (1 + omega * t) * std::exp(-omega * t);
}

double Tween::valueAt(double time) const
{
    const double t = time - start;
    if (t < 0)
        return from;
    double share = 1;
    switch (curve) {
    case Curve::Jump:
        break;
    case Curve::Spring:
        share = spring(t, duration);
        break;
    case Curve::EaseIn:
    case Curve::EaseOut:
        if (t < duration) {
            static const QEasingCurve easeIn = cubic(0.42, 0, 1, 1);
            static const QEasingCurve easeOut = cubic(0, 0, 0.58, 1);
            share = (curve == Curve::EaseIn ? easeIn : easeOut).valueForProgress(t / duration);
        }
        break;
    }
    return share >= 1 ? to : from + (to - from) * share;
}

bool Tween::settledAt(double time) const
{
    const double t = time - start;
    switch (curve) {
    case Curve::Jump:
        return t >= 0;
    case Curve::Spring:
        return spring(t, duration) >= springArrived;
    case Curve::EaseIn:
    case Curve::EaseOut:
        return t >= duration;
    }
    return true;
}

PillMotion::PillMotion(QObject* parent)
    : QObject(parent)
{
}

bool PillMotion::retarget(Tween& tween, double target, double start, Tween::Curve curve, double duration)
{
    // Already heading there: a jump only changes what has not arrived yet.
    if (tween.to == target && (curve != Tween::Curve::Jump || tween.settledAt(start)))
        return false;
    tween = Tween{tween.valueAt(start), target, start, duration, curve};
    return true;
}

void PillMotion::setReveal(double target, double time, Tween::Curve curve, double duration)
{
    if (retarget(m_reveal, target, time, curve, duration))
        Q_EMIT changed();
}

void PillMotion::setSongShown(bool shown, double time, Tween::Curve curve, double duration, double delay)
{
    if (retarget(m_song, shown ? 1 : 0, time + delay, curve, duration))
        Q_EMIT changed();
}

void PillMotion::setRolled(double width)
{
    if (m_rolled == width)
        return;
    m_rolled = width;
    Q_EMIT changed();
}

void PillMotion::setFromLeft(bool fromLeft)
{
    if (m_fromLeft == fromLeft)
        return;
    m_fromLeft = fromLeft;
    Q_EMIT changed();
}
