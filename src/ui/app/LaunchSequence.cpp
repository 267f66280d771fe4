#include "LaunchSequence.h"

#include "platform/time/Scheduler.h"

#include <algorithm>
#include <utility>

LaunchSequence::LaunchSequence(QObject* parent) : QObject(parent) {}

LaunchSequence::~LaunchSequence()
{
    if (m_frameWait != 0)
        Scheduler::shared().cancel(m_frameWait);
}

void LaunchSequence::add(const char* name, Phase phase, std::function<void()> run)
{
    Step step{name, phase, std::move(run)};
    if (phase == Phase::AfterFirstFrame) {
        m_steps.push_back(std::move(step));
        return;
    }
    // Before every step that waits for the frame, after the earlier ones that don't.
    const auto firstLater = std::find_if(m_steps.begin(), m_steps.end(),
                                         [](const Step& s) { return s.phase == Phase::AfterFirstFrame; });
    m_steps.insert(firstLater, std::move(step));
}

void LaunchSequence::runNext()
{
    // The step is counted as run before it runs: a step that calls finish() (a
    // command given while the launch is under way) must not run itself again.
    Step& step = m_steps[m_next++];
    m_ran << QString::fromLatin1(step.name);
    if (onStep)
        onStep(step.name);
    step.run();
}

void LaunchSequence::start()
{
    if (m_started)
        return;
    m_started = true;
    while (!finished() && m_steps[m_next].phase == Phase::BeforeFirstFrame)
        runNext();
    if (finished())
        return;
    m_frameWait = Scheduler::shared().after(frameWait, this, [this] {
        m_frameWait = 0;
        runRestSoon();
    });
}

void LaunchSequence::firstFrameShown()
{
    if (m_started)
        runRestSoon();
}

void LaunchSequence::runRestSoon()
{
    if (m_restStarted)
        return;
    m_restStarted = true;
    if (m_frameWait != 0)
        Scheduler::shared().cancel(std::exchange(m_frameWait, 0));
    // One step per turn: what the user does meanwhile is taken in between.
    postNext();
}

void LaunchSequence::postNext()
{
    Scheduler::shared().post(this, [this] {
        if (finished())
            return;
        runNext();
        if (!finished())
            postNext();
    });
}

void LaunchSequence::finish()
{
    m_started = true;
    if (m_frameWait != 0)
        Scheduler::shared().cancel(std::exchange(m_frameWait, 0));
    while (!finished())
        runNext();
}
