#pragma once

#include "platform/time/Scheduler.h"

#include <QObject>

#include <functional>

// A measuring aid: ticks on the main thread every few milliseconds and tells, once
// per report interval, the longest time the event loop kept a tick waiting beyond
// its due time, which is how long the main thread was away. Started only when asked
// for (MIVARO_STALL_PROBE), as it wakes the thread constantly. On a loaded machine a
// stall is also the time the thread waited for a core: the time the thread itself ran
// during the longest stall tells the two apart.
class StallProbe : public QObject {
    Q_OBJECT
public:
    static constexpr double tickSeconds = 0.004;

    // In seconds: the longest stall, and how much of it the thread spent running;
    // the most the thread ran between two ticks, however long they lay apart (its
    // own longest stretch of work, which a loaded machine does not lengthen).
    struct Stall {
        double longest = 0;
        double running = 0;
        double busiest = 0;
    };

    // Stalls at least this long are told one by one as they end (`onLongStall`),
    // unless `longStall` is set otherwise.
    static constexpr double longStallSeconds = 0.016;

    // report(the longest stall since the last report) runs every reportSeconds.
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
    double m_lastTick = 0;
    double m_lastTickRunning = 0;
    double m_lastReport = 0;
    Stall m_longest;
    TimerId m_timer = 0;
};
