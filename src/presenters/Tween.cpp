/*
 * Works out a tween's value and whether it is done from the time alone: the time since start picks
 * a share of the way along the curve, and the value lies that share from `from` to `to`. The eases
 * are Qt Bezier curves built once; the spring is a closed formula.
 */
#include "Tween.h"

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
    // E.g. a response of 0.5 s gives ω ≈ 12.57; at t = 0.5 s the share is 1 − (1 + 6.28)·e^−6.28 ≈
    // 0.986.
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
    case Curve::EaseInOut:
        if (t < duration) {
            static const QEasingCurve easeIn = cubic(0.42, 0, 1, 1);
            static const QEasingCurve easeOut = cubic(0, 0, 0.58, 1);
            static const QEasingCurve easeInOut = cubic(0.42, 0, 0.58, 1);
            const QEasingCurve& ease = curve == Curve::EaseIn ? easeIn : curve == Curve::EaseOut ? easeOut : easeInOut;
            share = ease.valueForProgress(t / duration);
        }
        break;
    }
    // A full share returns `to` itself, so an ease ends exactly on its target.
    return share >= 1 ? to : from + (to - from) * share;
}

bool Tween::settledAt(double time) const
{
    const double t = time - start;
    switch (curve) {
    case Curve::Jump:
        return t >= 0;
    case Curve::Spring:
        // A spring only nears 1, so it counts as settled at 0.999; with a response of 0.5 s that
        // is about 0.73 s in.
        return spring(t, duration) >= springArrived;
    case Curve::EaseIn:
    case Curve::EaseOut:
    case Curve::EaseInOut:
        return t >= duration;
    }
    return true;
}
