/*
 * Moves progress toward a target by sampling a Tween on the shared clock from a repeating frame
 * timer, while a one-shot timer lands exactly on the target and ends the run. stop() cancels both
 * and zeroes their ids, which moving() reads.
 */
#include "Transition.h"

#include "platform/time/Clock.h"

Transition::Transition(Tween::Curve curve, double progress, QObject* parent)
    : QObject(parent)
    , m_curve(curve)
    , m_tween{progress, progress}
    , m_progress(progress)
{
}

Transition::Transition(Tween::Curve curve, double progress, double steps, QObject* parent)
    : Transition(curve, progress, parent)
{
    // A non-positive steps count would give a frame interval that is not a positive number, so it
    // falls back to 60 a second.
    m_steps = steps > 0 ? steps : framesPerSecond;
}

void Transition::moveTo(double target, double seconds)
{
    if (target == m_tween.to && (moving() || m_progress == target))
        return;
    run(m_progress, target, seconds);
}

void Transition::run(double from, double to, double seconds)
{
    stop();
    // Zero, negative or NaN seconds set the target at once, with no timers and no arrived().
    if (!(seconds > 0)) {
        m_tween = Tween{to, to};
        setProgress(to);
        return;
    }
    m_tween = Tween{from, to, Clock::shared().monotonic(), seconds, m_curve};
    setProgress(from);
    m_frames = Scheduler::shared().every(1 / m_steps, this, [this] { frame(); });
    // The last frame comes on the dot, not up to a frame late.
    m_end = Scheduler::shared().after(seconds, this, [this] {
        // Cancels the frame timer first so no later frame overwrites the exact target.
        stop();
        setProgress(m_tween.to);
        Q_EMIT arrived();
    });
}

void Transition::frame()
{
    setProgress(m_tween.valueAt(Clock::shared().monotonic()));
}

void Transition::stop()
{
    Scheduler::shared().cancel(m_frames);
    Scheduler::shared().cancel(m_end);
    m_frames = 0;
    m_end = 0;
}

void Transition::setProgress(double progress)
{
    if (progress == m_progress)
        return;
    m_progress = progress;
    Q_EMIT progressChanged();
}
