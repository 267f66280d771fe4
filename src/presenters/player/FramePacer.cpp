/*
 * Coalesces update requests into at most one waiting timer: `request` either runs the update at
 * once or schedules it for the end of the current frame period, and `runNow` cancels any waiting
 * timer, stamps the run time and calls the update.
 */
#include "FramePacer.h"

#include "platform/time/Clock.h"

#include <cmath>

FramePacer::FramePacer(std::function<void()> update, QObject* parent)
    : QObject(parent)
    , m_update(std::move(update))
{
}

FramePacer::~FramePacer()
{
    Scheduler::shared().cancel(m_pending);
}

void FramePacer::setRate(double framesPerSecond)
{
    // NaN, infinities, zero and negatives all mean unpaced; turning pacing off flushes a waiting
    // frame at once rather than leaving it on the timer.
    m_rate = std::isfinite(framesPerSecond) && framesPerSecond > 0 ? framesPerSecond : 0;
    if (m_rate == 0 && m_pending)
        runNow();
}

void FramePacer::request()
{
    if (m_pending)
        return;
    if (m_rate == 0) {
        runNow();
        return;
    }
    const double period = 1 / m_rate;
    const double since = Clock::shared().monotonic() - m_lastRun;
    // At 60 fps the period is about 16.7 ms: a request 5 ms after the last run waits about 11.7
    // ms; the first request, or a negative gap, runs at once.
    if (!m_ran || since >= period || since < 0) {
        runNow();
        return;
    }
    m_pending = Scheduler::shared().after(period - since, this, [this] {
        m_pending = 0;
        runNow();
    });
}

void FramePacer::runNow()
{
    // A direct call while a frame waits drops that frame, so the update never runs twice for one
    // period.
    Scheduler::shared().cancel(m_pending);
    m_pending = 0;
    m_ran = true;
    m_lastRun = Clock::shared().monotonic();
    m_update();
}
