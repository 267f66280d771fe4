/*
 * Holds the pill's reveal and song-opacity tweens plus two plain layout values. Every setter emits
 * changed only when something actually changed. Tweens restart from their value at the given time,
 * so a retarget mid-motion continues smoothly.
 */
#include "PillMotion.h"

PillMotion::PillMotion(QObject* parent)
    : QObject(parent)
{
}

bool PillMotion::retarget(Tween& tween, double target, double start, Tween::Curve curve, double duration)
{
    // Already heading there: a jump only changes what has not arrived yet.
    if (tween.to == target && (curve != Tween::Curve::Jump || tween.settledAt(start)))
        return false;
    // The new motion starts from where the old one stands at start, so nothing jumps back.
    tween = Tween{tween.valueAt(start), target, start, duration, curve};
    // The return value tells callers whether to emit changed.
    return true;
}

void PillMotion::setReveal(double target, double time, Tween::Curve curve, double duration)
{
    if (retarget(m_reveal, target, time, curve, duration))
        Q_EMIT changed();
}

void PillMotion::setSongShown(bool shown, double time, Tween::Curve curve, double duration, double delay)
{
    // The delay postpones the motion's start; shown maps to opacity 1, hidden to 0.
    if (retarget(m_song, shown ? 1 : 0, time + delay, curve, duration))
        Q_EMIT changed();
}

void PillMotion::setRolled(double width)
{
    // Exact comparison: any different width, however small the difference, notifies.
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
