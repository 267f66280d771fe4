/*
 * Measures how long the main thread is kept away from a timer that should fire every tickSeconds.
 * Each tick reads four running totals: monotonic time, the thread's CPU time, its run-queue wait
 * from schedstat and LateWakeups' late seconds. It diffs them against the previous tick's and
 * splits the lateness into time waiting for a core, time woken late and the thread's own time. The
 * longest stall since the last report is kept, handed to report every reportSeconds, then cleared.
 */
#include "platform/process/StallProbe.h"

#include "platform/process/LateWakeups.h"
#include "platform/time/Clock.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include <fcntl.h>
#include <unistd.h>

StallProbe::StallProbe(double reportSeconds, std::function<void(Stall)> report, QObject* parent)
    : QObject(parent)
    , m_report(std::move(report))
    , m_reportSeconds(reportSeconds)
{
    LateWakeups::watch();
    // Opened once and read with pread at offset 0 on every tick; if the open fails, m_schedstat
    // stays negative and waitingSeconds returns 0.
    m_schedstat = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
    // The baseline, so the first tick measures from construction rather than from zero.
    m_lastTick = timesNow();
    m_lastReport = m_lastTick.at;
    m_timer = Scheduler::shared().every(tickSeconds, this, [this] { tick(); });
}

StallProbe::~StallProbe()
{
    // Cancelled first, so the timer's lambda, which captures this, cannot run on a destroyed
    // object.
    Scheduler::shared().cancel(m_timer);
    if (m_schedstat >= 0)
        ::close(m_schedstat);
}

double StallProbe::threadSeconds()
{
    timespec spent{};
    if (::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &spent) != 0)
        return 0;
    return double(spent.tv_sec) + double(spent.tv_nsec) / 1e9;
}

double StallProbe::waitingSeconds() const
{
    // "<ns on a core> <ns waiting on a run queue> <time slices>"
    char text[96];
    // One byte is left free for the terminator written below.
    const ssize_t length = m_schedstat < 0 ? -1 : ::pread(m_schedstat, text, sizeof text - 1, 0);
    if (length <= 0)
        return 0;
    text[length] = '\0';
    unsigned long long ran = 0;
    unsigned long long waited = 0;
    // The second field is the run-queue wait in nanoseconds; a line that does not parse gives 0.
    return std::sscanf(text, "%llu %llu", &ran, &waited) == 2 ? double(waited) / 1e9 : 0;
}

StallProbe::Times StallProbe::timesNow() const
{
    return Times{Clock::shared().monotonic(), threadSeconds(), waitingSeconds(), LateWakeups::seconds()};
}

void StallProbe::tick()
{
    const Times now = timesNow();
    Stall stall;
    // Lateness beyond the due time: a tick due 4 ms after the last that comes after 30 ms gives
    // 0.026.
    stall.longest = now.at - m_lastTick.at - tickSeconds;
    stall.running = stall.busiest = now.running - m_lastTick.running;
    const double away = std::max(stall.longest, 0.0);
    // Both parts are clipped to the lateness: with away 0.026, wait 0.010 and late 0.020,
    // waitingForCore is 0.010 and wokenLate is 0.016, so own() is 0.
    stall.waitingForCore = std::min(away, now.waiting - m_lastTick.waiting);
    stall.wokenLate = std::min(away - stall.waitingForCore, now.late - m_lastTick.late);
    // A new longest stall replaces the fields but keeps busiest and longestOwn, which are maxima
    // over every stall in the interval.
    if (stall.longest > m_longest.longest) {
        const Stall sofar = m_longest;
        m_longest = stall;
        m_longest.busiest = sofar.busiest;
        m_longest.longestOwn = sofar.longestOwn;
    }
    m_longest.busiest = std::max(m_longest.busiest, stall.running);
    m_longest.longestOwn = std::max(m_longest.longestOwn, stall.own());
    if (stall.longest >= longStall && onLongStall)
        onLongStall(stall);
    m_lastTick = now;
    // Reports no more often than once per reportSeconds; until then the maxima keep growing.
    if (now.at - m_lastReport < m_reportSeconds)
        return;
    m_lastReport = now.at;
    if (m_report)
        m_report(m_longest);
    m_longest = {};
}
