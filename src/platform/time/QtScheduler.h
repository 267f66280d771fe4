#pragma once

#include "platform/time/Scheduler.h"

#include <QHash>
#include <QPointer>

#include <chrono>
#include <limits>

class QTimer;

// The scheduler of a running application: Qt's precise timers and queued calls.
//
// QTimer keeps its interval in int milliseconds, so a wait longer than about 24.8
// days would wrap and fire early: longer waits run as a chain of shorter ones.
class QtScheduler final : public Scheduler {
public:
    // The longest single QTimer wait; tests pass a short one to see the chain.
    static constexpr std::chrono::milliseconds longestTimerWait{std::numeric_limits<int>::max()};

    explicit QtScheduler(std::chrono::milliseconds longestWait = longestTimerWait);
    ~QtScheduler() override;

    TimerId after(double seconds, QObject* context, Task task) override;
    TimerId every(double interval, QObject* context, Task task) override;
    void cancel(TimerId timer) override;
    void post(QObject* context, Task task) override;

private:
    TimerId start(double seconds, bool repeating, QObject* context, Task task);

    std::chrono::milliseconds m_longestWait;

    TimerId m_lastId = 0;
    // Timers are children of their context, so they may be gone already.
    QHash<TimerId, QPointer<QTimer>> m_timers;
};
