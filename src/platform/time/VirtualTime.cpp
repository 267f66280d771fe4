/*
 * Drives a test's clock and scheduler from one object: time moves only when the main thread calls
 * advance(), which fires timers in due order and wakes worker threads sleeping on the clock.
 * m_timers is ordered by due time and then sequence, and m_timerKeys maps ids to those keys for
 * cancel. Posted tasks queue in m_posted and run in settle(), which first waits until every piece
 * of work in hand has finished or is asleep. One mutex guards all this state, and no task runs
 * while it is held.
 */
#include "platform/time/VirtualTime.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace {

// Background work that does not settle within this much real time has deadlocked.
constexpr auto settleLimit = std::chrono::seconds(60);
// A repeating timer needs some interval, or advance() would never get past it.
constexpr double shortestInterval = 1e-6;

bool onMainThread()
{
    // Without an application object, any thread counts as the main one.
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

} // namespace

VirtualTime::VirtualTime(EpochSeconds start)
    : m_start(start)
{
}

VirtualTime::~VirtualTime()
{
    // Uninstalling first keeps shared() from handing out this object; then clearing the sleepers
    // with m_finished set releases every waiting thread, and none waits again.
    if (m_installed) {
        SharedInstance<Clock>::uninstall(*this);
        SharedInstance<Scheduler>::uninstall(*this);
    }
    std::lock_guard lock(m_mutex);
    m_finished = true;
    m_sleepers.clear();
    m_wake.notify_all();
}

void VirtualTime::install()
{
    SharedInstance<Clock>::install(this);
    SharedInstance<Scheduler>::install(this);
    m_installed = true;
}

EpochSeconds VirtualTime::now() const
{
    std::lock_guard lock(m_mutex);
    return m_start + m_elapsed;
}

double VirtualTime::monotonic() const
{
    std::lock_guard lock(m_mutex);
    return m_elapsed;
}

void VirtualTime::sleepFor(double seconds)
{
    sleepUntil(monotonic() + std::max(seconds, 0.0));
}

void VirtualTime::sleepUntil(double monotonicDeadline)
{
    if (onMainThread())
        qFatal("VirtualTime: the main thread must not sleep; only advance() moves time");
    std::unique_lock lock(m_mutex);
    // A deadline at or before now, or NaN, returns at once without a ticket.
    if (m_finished || !(monotonicDeadline > m_elapsed))
        return;
    const quint64 ticket = ++m_sequence;
    m_sleepers.emplace(ticket, monotonicDeadline);
    // The new sleeper counts toward settling, so a settle() waiting on it can go on.
    m_settled.notify_all();
    // advance() takes the ticket out when the deadline comes, and counts the sleeper
    // as running from that moment on.
    m_wake.wait(lock, [&] { return !m_sleepers.contains(ticket); });
}

TimerId VirtualTime::after(double seconds, QObject* context, Task task)
{
    return addTimer(seconds, 0, context, std::move(task));
}

TimerId VirtualTime::every(double interval, QObject* context, Task task)
{
    return addTimer(interval, std::max(interval, shortestInterval), context, std::move(task));
}

TimerId VirtualTime::addTimer(double seconds, double interval, QObject* context, Task task)
{
    std::lock_guard lock(m_mutex);
    const TimerId id = ++m_lastTimer;
    // The sequence breaks ties, so timers due at the same moment fire in the order they were
    // added.
    const TimerKey key{m_elapsed + (seconds > 0 ? seconds : 0), ++m_sequence};
    m_timers.emplace(key, TimerEntry{id, interval, Guarded{context, context != nullptr, std::move(task)}});
    m_timerKeys.emplace(id, key);
    return id;
}

void VirtualTime::cancel(TimerId timer)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_timerKeys.find(timer);
    // An unknown, fired or cancelled id is not in m_timerKeys.
    if (found == m_timerKeys.end())
        return;
    m_timers.erase(found->second);
    m_timerKeys.erase(found);
}

int VirtualTime::pendingTimers() const
{
    std::lock_guard lock(m_mutex);
    return int(m_timers.size());
}

void VirtualTime::post(QObject* context, Task task)
{
    std::lock_guard lock(m_mutex);
    m_posted.push_back(Guarded{context, context != nullptr, std::move(task)});
}

void VirtualTime::workBegan()
{
    std::lock_guard lock(m_mutex);
    ++m_workInHand;
}

void VirtualTime::workEnded()
{
    std::lock_guard lock(m_mutex);
    // Wakes settle() to see whether the work still in hand is now all asleep.
    --m_workInHand;
    m_settled.notify_all();
}

double VirtualTime::nextSleeperWake() const
{
    double next = std::numeric_limits<double>::infinity();
    for (const auto& [ticket, deadline] : m_sleepers)
        next = std::min(next, deadline);
    return next;
}

void VirtualTime::wakeDueSleepers()
{
    // Each removed ticket ends its sleeper's wait; from then on that thread counts as running
    // until it sleeps again or its work ends.
    std::erase_if(m_sleepers, [this](const auto& sleeper) { return sleeper.second <= m_elapsed; });
    m_wake.notify_all();
}

void VirtualTime::waitUntilSettled(std::unique_lock<std::mutex>& lock)
{
    // Work in hand is settled when each piece of it is asleep on this clock.
    const bool settled = m_settled.wait_for(lock, settleLimit, [this] {
        // Two jobs in hand with one asleep is not settled; with both asleep it is.
        return m_workInHand <= int(m_sleepers.size());
    });
    if (!settled)
        qFatal("VirtualTime: background work neither finished nor slept on the clock");
}

void VirtualTime::settle()
{
    for (;;) {
        std::unique_lock lock(m_mutex);
        waitUntilSettled(lock);
        // Tasks run in batches: a task posted while a batch runs waits for the next pass, after
        // the work has settled again.
        if (m_posted.empty())
            return;
        std::deque<Guarded> posted;
        posted.swap(m_posted);
        lock.unlock();
        for (Guarded& call : posted) {
            if (call.alive())
                call.task();
        }
    }
}

void VirtualTime::advance(double seconds)
{
    if (!onMainThread())
        qFatal("VirtualTime: advance() belongs to the main thread");
    double target;
    {
        std::lock_guard lock(m_mutex);
        // A negative or NaN step moves no time but still runs what is due now.
        target = m_elapsed + (seconds > 0 ? seconds : 0);
    }
    for (;;) {
        settle();
        std::unique_lock lock(m_mutex);
        const double nextTimer = m_timers.empty() ? std::numeric_limits<double>::infinity()
                                                  : m_timers.begin()->first.due;
        const double nextWake = nextSleeperWake();
        const double next = std::min(nextTimer, nextWake);
        // A timer due exactly at the target still fires.
        if (next > target)
            break;
        m_elapsed = std::max(m_elapsed, next);
        if (nextWake <= m_elapsed) {
            // Sleepers first: what they do at this moment comes before the timers due now.
            wakeDueSleepers();
            continue;
        }
        auto first = m_timers.begin();
        TimerEntry entry = std::move(first->second);
        m_timers.erase(first);
        m_timerKeys.erase(entry.id);
        // A repeating timer is rescheduled from this moment before its task runs, so the task can
        // cancel it, and a dead context ends it. For example, every(0.5) at elapsed 0 fires at 0.5
        // and 1.0 during advance(1.2), then waits at 1.5.
        if (entry.interval > 0 && entry.call.alive()) {
            const TimerKey key{m_elapsed + entry.interval, ++m_sequence};
            m_timers.emplace(key, TimerEntry{entry.id, entry.interval, entry.call});
            m_timerKeys.emplace(entry.id, key);
        }
        lock.unlock();
        if (entry.call.alive())
            entry.call.task();
    }
    {
        std::lock_guard lock(m_mutex);
        // Time ends at the target even when nothing was due, and a last settle runs whatever the
        // fired tasks posted.
        m_elapsed = std::max(m_elapsed, target);
    }
    settle();
}
