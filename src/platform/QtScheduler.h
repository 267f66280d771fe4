#pragma once

#include "Scheduler.h"

#include <QHash>
#include <QPointer>

class QTimer;

// The scheduler of a running application: Qt's precise timers and queued calls.
class QtScheduler final : public Scheduler {
public:
    QtScheduler() = default;
    ~QtScheduler() override;

    TimerId after(double seconds, QObject* context, Task task) override;
    TimerId every(double interval, QObject* context, Task task) override;
    void cancel(TimerId timer) override;
    void post(QObject* context, Task task) override;

private:
    TimerId start(double seconds, bool repeating, QObject* context, Task task);

    TimerId m_lastId = 0;
    // Timers are children of their context, so they may be gone already.
    QHash<TimerId, QPointer<QTimer>> m_timers;
};
