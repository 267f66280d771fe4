#pragma once

#include "platform/SharedInstance.h"

#include <QtGlobal>

#include <functional>

class QObject;

// Identifies a timer for cancel(); 0 is never a timer.
using TimerId = quint64;

// Timers and hand-offs to the main thread. Every callback runs on the main thread,
// and not at all once its context object is destroyed (that is how callers hold
// their owner weakly).
class Scheduler {
public:
    using Task = std::function<void()>;

    virtual ~Scheduler() = default;

    // Main thread only.
    virtual TimerId after(double seconds, QObject* context, Task task) = 0;
    virtual TimerId every(double interval, QObject* context, Task task) = 0;
    // Cancelling an unknown, fired or cancelled timer does nothing; a timer may cancel itself.
    virtual void cancel(TimerId timer) = 0;

    // From any thread: runs task on the main thread soon, after what was posted before it.
    virtual void post(QObject* context, Task task) = 0;

    // Background work tells the scheduler when it has work in hand and when that work is
    // done, so that a virtual clock can let it settle before it moves time on.
    virtual void workBegan() {}
    virtual void workEnded() {}

    // The process-wide scheduler: the Qt one unless a test installed another.
    static Scheduler& shared() { return SharedInstance<Scheduler>::current(); }
};

template <>
Scheduler& SharedInstance<Scheduler>::fallback();
