/*
 * Holds the swipe tip's shared state: whether it is wanted (read once from user defaults), when
 * its loop started, and whether it rests. Each rest call bumps a turn counter and schedules an end
 * of rest, and only the latest one restarts the loop and clears resting. Setters emit only on a
 * real change.
 */
#include "SwipeDemo.h"

#include "platform/Defaults.h"
#include "platform/Scheduler.h"

SwipeDemo::SwipeDemo(QObject* parent)
    : QObject(parent)
    , m_wanted(!Defaults::standard().boolValue(learnedKey).value_or(false))
    , m_startedAt(Clock::shared().now())
{
}

SwipeDemo& SwipeDemo::shared()
{
    // Never destroyed: views may read it until the very end.
    static SwipeDemo* const demo = new SwipeDemo;
    return *demo;
}

void SwipeDemo::rest()
{
    if (!m_wanted)
        return;
    setResting(true);
    const qint64 turn = ++m_restTurn;
    Scheduler::shared().after(restSeconds, this, [this, turn] {
        if (m_restTurn != turn)
            return;  // a later scroll waits for its own end of rest
        setStartedAt(Clock::shared().now());
        setResting(false);
    });
}

void SwipeDemo::learned()
{
    if (!m_wanted)
        return;
    m_wanted = false;
    // Stored so that the constructor starts unwanted after a relaunch.
    Defaults::standard().setBool(learnedKey, true);
    Q_EMIT wantedChanged(false);
}

void SwipeDemo::setResting(bool resting)
{
    if (m_resting == resting)
        return;
    m_resting = resting;
    Q_EMIT restingChanged(resting);
}

void SwipeDemo::setStartedAt(EpochSeconds startedAt)
{
    if (m_startedAt == startedAt)
        return;
    m_startedAt = startedAt;
    Q_EMIT startedAtChanged(startedAt);
}
