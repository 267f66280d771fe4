#include "platform/process/StallProbe.h"

#include "platform/time/Clock.h"

#include <algorithm>

StallProbe::StallProbe(double reportSeconds, std::function<void(double)> report, QObject* parent)
    : QObject(parent)
    , m_report(std::move(report))
    , m_reportSeconds(reportSeconds)
{
    m_lastTick = m_lastReport = Clock::shared().monotonic();
    m_timer = Scheduler::shared().every(tickSeconds, this, [this] { tick(); });
}

StallProbe::~StallProbe() { Scheduler::shared().cancel(m_timer); }

void StallProbe::tick()
{
    const double now = Clock::shared().monotonic();
    m_longest = std::max(m_longest, now - m_lastTick - tickSeconds);
    m_lastTick = now;
    if (now - m_lastReport < m_reportSeconds)
        return;
    m_lastReport = now;
    if (m_report)
        m_report(m_longest);
    m_longest = 0;
}
