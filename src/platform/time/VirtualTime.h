#pragma once

#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"

#include <QPointer>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <unordered_map>

// Time that moves only when a test says so. It is both the clock and the scheduler:
// advance() walks to each due point in order (main-thread timers and sleeping
// workers alike), lets background work run until it is idle or asleep on this
// clock, fires what is due and delivers what was posted to the main thread.
// Nothing waits in real time.
class VirtualTime final : public Clock, public Scheduler {
public:
    explicit VirtualTime(EpochSeconds start = 1'700'000'000.0);
    ~VirtualTime() override;  // wakes every sleeper for good, uninstalls itself
    VirtualTime(const VirtualTime&) = delete;
    VirtualTime& operator=(const VirtualTime&) = delete;

    // Becomes the shared clock and scheduler until destroyed.
    void install();

    // Moves time on by seconds (0 only lets work settle and delivers what was posted).
    // Main thread only.
    void advance(double seconds);

    // Timers not yet fired or cancelled.
    int pendingTimers() const;

    EpochSeconds now() const override;
    double monotonic() const override;
    void sleepFor(double seconds) override;
    void sleepUntil(double monotonicDeadline) override;

    TimerId after(double seconds, QObject* context, Task task) override;
    TimerId every(double interval, QObject* context, Task task) override;
    void cancel(TimerId timer) override;
    void post(QObject* context, Task task) override;
    void workBegan() override;
    void workEnded() override;

private:
    struct Guarded {
        QPointer<QObject> context;
        bool hasContext = false;
        Task task;
        bool alive() const { return !hasContext || context; }
    };
    struct TimerKey {
        double due;
        quint64 sequence;  // keeps timers due at the same moment in the order they were set
        bool operator<(const TimerKey& other) const
        {
            return due != other.due ? due < other.due : sequence < other.sequence;
        }
    };
    struct TimerEntry {
        TimerId id;
        double interval;  // 0 for a one-shot timer
        Guarded call;
    };

    TimerId addTimer(double seconds, double interval, QObject* context, Task task);
    // Lets background work settle and runs what was posted, until neither is left.
    void settle();
    void waitUntilSettled(std::unique_lock<std::mutex>& lock);
    void wakeDueSleepers();
    double nextSleeperWake() const;

    const EpochSeconds m_start;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;     // sleepers wait on this
    std::condition_variable m_settled;  // advance() waits on this
    double m_elapsed = 0;
    bool m_finished = false;
    bool m_installed = false;
    int m_workInHand = 0;
    quint64 m_sequence = 0;
    TimerId m_lastTimer = 0;
    std::map<TimerKey, TimerEntry> m_timers;
    std::unordered_map<TimerId, TimerKey> m_timerKeys;
    std::map<quint64, double> m_sleepers;  // sleeper ticket -> monotonic deadline
    std::deque<Guarded> m_posted;
};
