#pragma once

#include "platform/time/Scheduler.h"

#include <QObject>

#include <algorithm>
#include <functional>

// A measuring aid: ticks on the main thread every few milliseconds and tells, once
// per report interval, the longest time the event loop kept a tick waiting beyond
// its due time, which is how long the main thread was away. Started only when asked
// for (MIVARO_STALL_PROBE), as it wakes the thread constantly. On a loaded machine a
// stall is also the time the thread waited for a core: the time the thread itself ran
// during the longest stall, and the time it waited for one, tell the two apart. On a
// virtual machine a sleeping thread can also be woken late: the time it slept past its
// wake-up is told apart too. What is left is the thread's own: work, or a wait on a
// lock, a file or another thread.
class StallProbe : public QObject {
    Q_OBJECT
public:
    static constexpr double tickSeconds = 0.004;

    // In seconds: the longest stall, and how much of it the thread spent running;
    // the most the thread ran between two ticks, however long they lay apart (its
    // own longest stretch of work, which a loaded machine does not lengthen); and how
    // much of the longest stall the thread, ready to run, waited for a core, and slept
    // past its wake-up (LateWakeups): both the machine's, not ours.
    struct Stall {
        double longest = 0;
        double running = 0;
        double busiest = 0;
        double waitingForCore = 0;
        double wokenLate = 0;
        // In a report: the longest part of a stall that was the thread's own, whichever
        // stall it was in.
        double longestOwn = 0;
        // The part of the stall that is the thread's own.
        double own() const { return std::max(0.0, longest - waitingForCore - wokenLate); }
    };

    // Stalls at least this long are told one by one as they end (`onLongStall`),
    // unless `longStall` is set otherwise.
    static constexpr double longStallSeconds = 0.016;

    // report(the longest stall since the last report, with the busiest stretch and the
    // longest own part of any) runs every reportSeconds.
    StallProbe(double reportSeconds, std::function<void(Stall)> report, QObject* parent = nullptr);
    ~StallProbe() override;

    // The longest stall since the last report.
    double longest() const { return m_longest.longest; }

    // The calling thread's own CPU time in seconds.
    static double threadSeconds();

    // Told at the first tick after each stall of `longStall` seconds or more, so that a
    // trace shows it right after what the thread did in it.
    std::function<void(Stall)> onLongStall;
    double longStall = longStallSeconds;

private:
    void tick();

    std::function<void(Stall)> m_report;
    double m_reportSeconds;
    // The thread's times at the last tick.
    struct Times {
        double at = 0;
        double running = 0;
        double waiting = 0;
        double late = 0;
    };
    Times timesNow() const;
    // The seconds the thread has waited, ready to run, for a core (0 where the kernel
    // doesn't tell).
    double waitingSeconds() const;

    int m_schedstat = -1;  // the thread's scheduling counters, kept open: read every tick
    Times m_lastTick;
    double m_lastReport = 0;
    Stall m_longest;
    TimerId m_timer = 0;
};
