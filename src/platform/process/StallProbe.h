#pragma once

#include "platform/time/Scheduler.h"

#include <QObject>

#include <functional>

// A measuring aid: ticks on the main thread every few milliseconds and tells, once
// per report interval, the longest time the event loop kept a tick waiting beyond
// its due time, which is how long the main thread was away. Started only when asked
// for (MIVARO_STALL_PROBE), as it wakes the thread constantly.
class StallProbe : public QObject {
    Q_OBJECT
public:
    static constexpr double tickSeconds = 0.004;

    // report(longest stall in seconds) runs every reportSeconds.
    StallProbe(double reportSeconds, std::function<void(double)> report, QObject* parent = nullptr);
    ~StallProbe() override;

    // The longest stall since the last report.
    double longest() const { return m_longest; }

private:
    void tick();

    std::function<void(double)> m_report;
    double m_reportSeconds;
    double m_lastTick = 0;
    double m_lastReport = 0;
    double m_longest = 0;
    TimerId m_timer = 0;
};
