#include "platform/process/StallProbe.h"

#include "platform/time/Clock.h"

#include <algorithm>
#include <ctime>

StallProbe::StallProbe(double reportSeconds, std::function<void(Stall)> report, QObject* parent)
    : QObject(parent)
    , m_report(std::move(report))
    , m_reportSeconds(reportSeconds)
{
    m_lastTick = m_lastReport = Clock::shared().monotonic();
    m_lastTickRunning = threadSeconds();
    m_timer = Scheduler::shared().every(tickSeconds, this, [this] { tick(); });
}

StallProbe::~StallProbe() { Scheduler::shared().cancel(m_timer); }

double StallProbe::threadSeconds()
{
    timespec spent{};
    if (::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &spent) != 0)
        return 0;
    return double(spent.tv_sec) + double(spent.tv_nsec) / 1e9;
}

void StallProbe::tick()
{
    const double now = Clock::shared().monotonic();
    const double running = threadSeconds();
    const double stall = now - m_lastTick - tickSeconds;
    const double ran = running - m_lastTickRunning;
    if (stall > m_longest.longest) {
        m_longest.longest = stall;
        m_longest.running = ran;
    }
    m_longest.busiest = std::max(m_longest.busiest, ran);
    if (stall >= longStall && onLongStall)
        onLongStall(Stall{stall, ran, ran});
    m_lastTick = now;
    m_lastTickRunning = running;
    if (now - m_lastReport < m_reportSeconds)
        return;
    m_lastReport = now;
    if (m_report)
        m_report(m_longest);
    m_longest = {};
}
