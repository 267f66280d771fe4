/*
 * Supplies the real clock that Clock::shared() falls back on: system-clock wall time, steady-clock
 * monotonic seconds, and sleeps that block the calling thread.
 */
#include "platform/time/Clock.h"

#include <chrono>
#include <thread>

namespace {

class SystemClock final : public Clock {
public:
    EpochSeconds now() const override
    {
        using namespace std::chrono;
        return duration<double>(system_clock::now().time_since_epoch()).count();
    }

    double monotonic() const override
    {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }

    void sleepFor(double seconds) override
    {
        // A deadline already past in sleepUntil gives a negative wait, which returns at once, as
        // NaN does.
        if (seconds > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }

    void sleepUntil(double monotonicDeadline) override { sleepFor(monotonicDeadline - monotonic()); }
};

} // namespace

template <>
Clock& SharedInstance<Clock>::fallback()
{
    static SystemClock system;
    return system;
}
