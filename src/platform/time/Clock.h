#pragma once

#include "platform/SharedInstance.h"

// A moment on the wall clock: seconds since 1970-01-01 00:00:00 UTC, with fractions.
using EpochSeconds = double;

// 2001-01-01 00:00:00 UTC, the origin that stored dates and the blinking dots count from.
inline constexpr EpochSeconds referenceDate = 978307200;

// Time as the application sees it. Nothing else reads the system clock, so that
// tests can run every timer, fade and wait on virtual time.
class Clock {
public:
    virtual ~Clock() = default;

    // The wall clock. Safe from any thread.
    virtual EpochSeconds now() const = 0;
    // Seconds on a clock that never jumps, from an arbitrary origin. Safe from any thread.
    virtual double monotonic() const = 0;

    // Blocking waits for worker threads (the Music queue); never called on the main thread.
    virtual void sleepFor(double seconds) = 0;
    virtual void sleepUntil(double monotonicDeadline) = 0;

    // The process-wide clock: the real one unless a test installed another.
    static Clock& shared() { return SharedInstance<Clock>::current(); }
};

template <>
Clock& SharedInstance<Clock>::fallback();
