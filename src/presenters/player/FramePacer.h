#pragma once

#include "platform/time/Scheduler.h"

#include <QObject>

#include <functional>

// Runs a view's update at most once per display frame, for a model that changes
// more often than the display shows (the dial steps at 120 Hz): a change asks for
// a frame; the update runs at once when none ran within the last frame period,
// else once at the period's end, with whatever the model says then. Without a
// rate, every change runs the update at once. Main thread only; timed by the
// shared clock and scheduler.
class FramePacer : public QObject {
    Q_OBJECT

public:
    explicit FramePacer(std::function<void()> update, QObject* parent = nullptr);
    ~FramePacer() override;

    double rate() const { return m_rate; }
    // Frames per second; 0 (or not finite, or negative): no pacing.
    void setRate(double framesPerSecond);
    // The model changed.
    void request();
    // An update runs now, paced or not; a frame asked for in this period is dropped.
    void runNow();

private:
    std::function<void()> m_update;
    double m_rate = 0;
    double m_lastRun = 0;  // monotonic seconds
    bool m_ran = false;
    TimerId m_pending = 0;
};
