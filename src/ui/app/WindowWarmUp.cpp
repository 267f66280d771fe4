/*
 * Runs the window steps in turn after the player's first frame: whenDue asks dueAt for the start
 * time and either begins the next step or schedules itself again, and each step's done callback
 * posts whenDue anew, so every later step is timed afresh.
 */
#include "WindowWarmUp.h"

#include "WindowController.h"
#include "ui/windows/FullScreenWindow.h"

#include "platform/process/DebugLog.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"

#include <QPointer>

#include <algorithm>

WindowWarmUp::WindowWarmUp(std::vector<Step> steps, QObject* parent) : QObject(parent), m_steps(std::move(steps)) {}

WindowWarmUp::~WindowWarmUp() = default;

// The lambdas keep references, so fullScreen and windows must outlive the steps.
std::vector<WindowWarmUp::Step> WindowWarmUp::windowSteps(FullScreenWindows& fullScreen, WindowController& windows)
{
    std::vector<Step> steps{
        {QStringLiteral("fullScreen"), [&fullScreen] { return fullScreen.viewReady(); },
         [&fullScreen](std::function<void()> done) { fullScreen.prepare(std::move(done)); }},
    };
    if (settingsAhead)
        steps.push_back({QStringLiteral("settings"), [&windows] { return windows.settingsReady(); },
                         [&windows](std::function<void()> done) { windows.prepareSettings(std::move(done)); }});
    return steps;
}

void WindowWarmUp::firstFrameShown()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    m_frameAt = Clock::shared().monotonic();
    whenDue();
}

void WindowWarmUp::stirred()
{
    m_stirredAt = Clock::shared().monotonic();
}

double WindowWarmUp::dueAt(double now)
{
    if (busy && busy())
        m_quietAt.reset();
    else if (!m_quietAt)
        m_quietAt = now;
    // Once quiet, the start is the later of frame + 3 and, if quiet came after the frame, quiet +
    // 2; while still busy, it is the cap. With the frame at 10 and quiet found at 15, this gives
    // max(13, 17) = 17.
    double due = m_quietAt ? std::max(m_frameAt + secondsAfterFirstFrame, *m_quietAt + (*m_quietAt > m_frameAt ? secondsAfterBusy : 0))
                           : m_frameAt + longestWaitSeconds;
    if (m_stirredAt)
        due = std::max(due, *m_stirredAt + secondsAfterBusy);
    // A stir pushes the start to two seconds after it, but never beyond frame + 30.
    return std::min(due, m_frameAt + longestWaitSeconds);
}

void WindowWarmUp::whenDue()
{
    const double now = Clock::shared().monotonic();
    const double due = dueAt(now);
    if (now >= due) {
        beginNext();
        return;
    }
    // While busy it looks again every half second at most; once quiet it waits straight to the due
    // time.
    Scheduler::shared().after(m_quietAt ? due - now : std::min(due - now, busyCheckSeconds), this, [this] { whenDue(); });
}

void WindowWarmUp::beginNext()
{
    while (m_next < m_steps.size()) {
        const Step& step = m_steps[m_next++];
        if (step.ready())
            continue;
        m_begun << step.name;
        m_waiting = true;
        debugLog([&]() -> QString { return QStringLiteral("warm-up: ") + step.name + QStringLiteral(" begun"); });
        // A step made at once (or finished by an opening) reports before begin returns:
        // the next one still waits for its own turn.
        QPointer<WindowWarmUp> self(this);
        // m_next already points past this step, so the callback names it by index - 1.
        const size_t index = m_next;
        step.begin([self, index] {
            // Told once, for the step in hand only.
            if (!self || !self->m_waiting || self->m_next != index)
                return;
            self->m_waiting = false;
            debugLog([&]() -> QString {
                return QStringLiteral("warm-up: ") + self->m_steps[index - 1].name + QStringLiteral(" made");
            });
            // Posted rather than called, so a step done inside begin cannot start the next step
            // before begin returns.
            Scheduler::shared().post(self, [self] {
                if (self)
                    self->whenDue();
            });
        });
        return;
    }
}
