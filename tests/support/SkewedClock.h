#pragma once

#include "platform/time/Clock.h"
#include "platform/time/VirtualTime.h"

// The virtual clock, moved by `skew`: a wall clock that jumps (set back, or a long
// gap between two ticks) while the timers keep their virtual schedule.
class SkewedClock final : public Clock {
public:
    explicit SkewedClock(VirtualTime& time) : m_time(time) {}
    EpochSeconds now() const override { return m_time.now() + skew; }
    double monotonic() const override { return m_time.monotonic(); }
    void sleepFor(double seconds) override { m_time.sleepFor(seconds); }
    void sleepUntil(double deadline) override { m_time.sleepUntil(deadline); }
    double skew = 0;

private:
    VirtualTime& m_time;
};
