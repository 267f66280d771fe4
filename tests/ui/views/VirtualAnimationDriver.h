#pragma once

#include "platform/time/VirtualTime.h"

#include <QAnimationDriver>
#include <QCoreApplication>

#include <cmath>

// Qt Quick's own animations (Behaviors, NumberAnimations) on the virtual clock: while
// installed they move only when stepped, to where the clock says, so a test catches
// them at any point of their course whatever the machine's speed.
class VirtualAnimationDriver final : public QAnimationDriver {
public:
    explicit VirtualAnimationDriver(VirtualTime& time) : m_time(time) { install(); }
    ~VirtualAnimationDriver() override { uninstall(); }

    // Moves the clock on by seconds, and every running animation with it.
    void step(double seconds)
    {
        // Animations start and stop through queued calls.
        QCoreApplication::sendPostedEvents();
        m_time.advance(seconds);
        if (isRunning())
            advance();
        QCoreApplication::sendPostedEvents();
    }

    qint64 elapsed() const override
    {
        return isRunning() ? std::llround((m_time.monotonic() - m_started) * 1000) : 0;
    }

protected:
    void start() override
    {
        m_started = m_time.monotonic();
        QAnimationDriver::start();
    }

private:
    VirtualTime& m_time;
    double m_started = 0;
};
