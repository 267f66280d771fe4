/*
 * Swaps the two covers on a repeating timer and by click, and tells the views how long each swap
 * should animate. restart cancels and re-arms the loop whenever running, the interval or the click
 * count changes. carry publishes a duration, and a zero-delay timer puts it back to 0 afterwards.
 */
#include "FullScreenCoverSwap.h"

#include "FullScreenSettings.h"
#include "FullScreenState.h"

#include <cmath>

FullScreenCoverSwap::FullScreenCoverSwap(FullScreenState& state, FullScreenSettings& settings, QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_settings(settings)
{
    // A new interval or a click restarts the loop, so the next automatic swap comes a full
    // interval later.
    connect(&m_settings, &FullScreenSettings::coverSwapSecondsChanged, this, &FullScreenCoverSwap::restart);
    connect(&m_state, &FullScreenState::coverClicksChanged, this, &FullScreenCoverSwap::restart);
}

QString FullScreenCoverSwap::identity() const
{
    return QString::number(m_settings.coverSwapSeconds()) + u'/' + QString::number(m_state.coverClicks());
}

void FullScreenCoverSwap::setRunning(bool running)
{
    if (m_running == running)
        return;
    m_running = running;
    restart();
    Q_EMIT runningChanged();
}

void FullScreenCoverSwap::restart()
{
    Scheduler::shared().cancel(m_timer);
    m_timer = 0;
    if (!m_running)
        return;
    // Read once per start: the interval the loop keeps.
    const double seconds = double(m_settings.coverSwapSeconds());
    // Below 1 second, for example 0 or 0.5, no timer is set, the covers never swap by themselves,
    // and pending() is false.
    if (seconds < 1)
        return;
    schedule(seconds);
}

void FullScreenCoverSwap::schedule(double seconds)
{
    // Each firing swaps the covers and re-arms with the same seconds, until restart cancels the
    // timer.
    m_timer = Scheduler::shared().after(seconds, this, [this, seconds] {
        m_timer = 0;
        carry(automaticSeconds);
        m_state.setCoversSwapped(!m_state.coversSwapped());
        schedule(seconds);
    });
}

void FullScreenCoverSwap::click()
{
    // The 500 ms is set before coverClick, so the duration is in place when the click's changes
    // take effect.
    carry(clickSeconds);
    m_state.coverClick();
}

void FullScreenCoverSwap::carry(double seconds)
{
    // 1.4 s rounds to 1400 ms and 0.5 s to 500 ms; an unchanged value sends no signal.
    const int milliseconds = int(std::lround(seconds * 1000));
    if (m_milliseconds != milliseconds) {
        m_milliseconds = milliseconds;
        Q_EMIT millisecondsChanged();
    }
    // The duration goes with this change only: on the next turn a change jumps again.
    Scheduler::shared().cancel(m_settle);
    // Cancelling an older settle timer lets a second carry in the same turn keep its value until
    // this timer runs.
    m_settle = Scheduler::shared().after(0, this, [this] {
        m_settle = 0;
        if (m_milliseconds == 0)
            return;
        m_milliseconds = 0;
        Q_EMIT millisecondsChanged();
    });
}
