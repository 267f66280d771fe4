/*
 * Runs the Scheduler contract on Qt. Each timer is a QTimer parented to its context, so it dies
 * with that object, and m_timers keeps it by id through a QPointer, so cancel and the destructor
 * see it only while it lives. A wait longer than m_longestWait runs as a chain of single-shot legs
 * that share a remaining-time counter. A single-shot timer removes itself before its task runs.
 * post queues the task on the event loop of its context or of the application object.
 */
#include "platform/time/QtScheduler.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

std::chrono::milliseconds toInterval(double seconds)
{
    // Zero, negative and NaN waits all fail this test and become immediate timers; the cap keeps
    // the millisecond count well inside what llround returns.
    if (!(seconds > 0))
        return std::chrono::milliseconds(0);
    return std::chrono::milliseconds(std::llround(std::min(seconds, 1e9) * 1000.0));
}

} // namespace

template <>
Scheduler& SharedInstance<Scheduler>::fallback()
{
    static QtScheduler qtScheduler;
    return qtScheduler;
}

QtScheduler::QtScheduler(std::chrono::milliseconds longestWait)
    : m_longestWait(std::clamp(longestWait, std::chrono::milliseconds(1), longestTimerWait))
{
}

QtScheduler::~QtScheduler()
{
    for (const QPointer<QTimer>& timer : std::as_const(m_timers))
        delete timer.data();
}

TimerId QtScheduler::after(double seconds, QObject* context, Task task)
{
    return start(seconds, false, context, std::move(task));
}

TimerId QtScheduler::every(double interval, QObject* context, Task task)
{
    return start(interval, true, context, std::move(task));
}

TimerId QtScheduler::start(double seconds, bool repeating, QObject* context, Task task)
{
    Q_ASSERT(!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread());
    // Dropping entries whose timers died with their context keeps the table from growing without
    // bound.
    if (m_timers.size() > 64)
        m_timers.removeIf([](const auto& entry) { return entry.value().isNull(); });
    const TimerId id = ++m_lastId;
    const std::chrono::milliseconds interval = toInterval(seconds);
    // A wait longer than one QTimer can hold runs as single shots of at most the
    // longest wait until the whole interval has passed.
    const bool chained = interval > m_longestWait;
    auto* timer = new QTimer(context);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setSingleShot(!repeating || chained);
    auto left = std::make_shared<std::chrono::milliseconds>(interval);
    // With a 10 ms longest wait, a 25 ms timer runs legs of 10, 10 and 5 ms, and its task runs
    // when the third leg ends.
    const auto startLeg = [this, timer, left] { timer->start(std::min(*left, m_longestWait)); };
    QObject::connect(timer, &QTimer::timeout, timer,
                     [this, id, repeating, chained, interval, timer, left, startLeg, task = std::move(task)] {
                         if (chained) {
                             *left -= std::min(*left, m_longestWait);
                             if (left->count() > 0) {
                                 startLeg();
                                 return;
                             }
                             *left = interval;
                         }
                         if (!repeating) {
                             m_timers.remove(id);
                             timer->deleteLater();
                             // The task may outlive the timer's deletion only as a copy.
                             Task once = task;
                             once();
                             return;
                         }
                         if (chained)
                             startLeg();
                         task();
                     });
    m_timers.insert(id, timer);
    startLeg();
    return id;
}

void QtScheduler::cancel(TimerId timer)
{
    // take removes the id even when its QTimer is already gone, so a second cancel finds nothing.
    const QPointer<QTimer> found = m_timers.take(timer);
    if (found) {
        found->stop();
        found->deleteLater();
    }
}

void QtScheduler::post(QObject* context, Task task)
{
    QObject* receiver = context ? context : QCoreApplication::instance();
    if (!receiver)
        return;  // the application has ended: nothing runs any more
    QMetaObject::invokeMethod(receiver, std::move(task), Qt::QueuedConnection);
}
