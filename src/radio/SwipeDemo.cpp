#include "SwipeDemo.h"

#include "platform/Defaults.h"
#include "platform/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace {

// The smoothstep of x, clamped to 0...1.
double smoothstep(double x)
{
    const double c = std::clamp(x, 0.0, 1.0);
    return c * c * (3 - 2 * c);
}

} // namespace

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
    setWanted(false);
    Defaults::standard().setBool(learnedKey, true);
}

void SwipeDemo::replay()
{
    Defaults::standard().setBool(learnedKey, false);
    ++m_restTurn;  // a pending end of rest finds its turn gone
    setResting(false);
    setStartedAt(Clock::shared().now());
    setWanted(true);
}

SwipeDemo::Moment SwipeDemo::moment(EpochSeconds date) const
{
    const double t = std::fmod(std::max(0.0, date - m_startedAt), loopSeconds);
    Moment m;
    // The fingers travel from 0.9 s to 1.7 s; the strip eases back from 1.95 s to 2.45 s.
    m.swipe = smoothstep((t - 0.9) / 0.8);
    const double back = smoothstep((t - 1.95) / 0.5);
    // Down from 0.6 s to 0.85 s, lifted from 1.85 s to 2.1 s.
    m.fingers = smoothstep((t - 0.6) * 4) - smoothstep((t - 1.85) * 4);
    m.lean = 0.34 * (m.swipe - back);
    return m;
}

SwipeDemo::Fingertips SwipeDemo::fingertips(const Moment& moment, bool naturalScrolling)
{
    Fingertips f;
    // Coming down they shrink from 1.25 times their size to their size.
    f.scale = 1.25 - 0.25 * moment.fingers;
    f.opacity = moment.fingers;
    const double x = (0.5 - moment.swipe) * 37.4;
    f.x = naturalScrolling ? x : -x;
    f.y = 14;
    return f;
}

bool SwipeDemo::naturalScrolling()
{
    return Defaults::standard().boolValue(scrollDirectionKey).value_or(true);
}

void SwipeDemo::setResting(bool resting)
{
    if (m_resting == resting)
        return;
    m_resting = resting;
    Q_EMIT restingChanged(resting);
}

void SwipeDemo::setWanted(bool wanted)
{
    if (m_wanted == wanted)
        return;
    m_wanted = wanted;
    Q_EMIT wantedChanged(wanted);
}

void SwipeDemo::setStartedAt(EpochSeconds startedAt)
{
    if (m_startedAt == startedAt)
        return;
    m_startedAt = startedAt;
    Q_EMIT startedAtChanged(startedAt);
}
