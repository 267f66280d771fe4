#include "SwipeDemo.h"

#include "platform/files/Defaults.h"
#include "platform/time/Scheduler.h"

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

double SwipeDemo::loopTime(EpochSeconds date) const
{
    return std::fmod(std::max(0.0, date - m_startedAt), loopSeconds);
}

SwipeDemo::Moment SwipeDemo::moment(EpochSeconds date) const
{
    const double t = loopTime(date);
    Moment m;
    m.swipe = smoothstep((t - swipeFrom) / (swipeTo - swipeFrom));
    const double back = smoothstep((t - backFrom) / (backTo - backFrom));
    m.fingers = smoothstep((t - downFrom) / (downTo - downFrom)) - smoothstep((t - liftFrom) / (liftTo - liftFrom));
    m.lean = 0.34 * (m.swipe - back);
    return m;
}

EpochSeconds SwipeDemo::stillUntil(EpochSeconds date) const
{
    if (date < m_startedAt)
        return m_startedAt + downFrom;
    const double t = loopTime(date);
    const EpochSeconds loopStart = date - t;
    // Nothing moves before the fingers come down, between the end of the swipe and
    // the lift, and after the strip has eased back.
    if (t < downFrom)
        return loopStart + downFrom;
    if (t >= swipeTo && t < liftFrom)
        return loopStart + liftFrom;
    if (t >= std::max(backTo, liftTo))
        return loopStart + loopSeconds + downFrom;
    return date;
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

SwipeDemo::Frame SwipeDemo::frame(const Moment& moment, bool naturalScrolling, double leanPoints, const Frame& last)
{
    constexpr double opacitySteps = 32;
    const Fingertips exact = fingertips(moment, naturalScrolling);
    Frame f;
    f.tips.opacity = std::round(exact.opacity * opacitySteps) / opacitySteps;
    if (f.tips.opacity > 0) {
        f.tips.scale = std::round(exact.scale * pairWidth) / pairWidth;
        f.tips.x = std::round(exact.x);
        f.tips.y = std::round(exact.y);
    } else {
        // Unseen: moving them would only draw nothing again.
        f.tips.scale = last.tips.scale;
        f.tips.x = last.tips.x;
        f.tips.y = last.tips.y;
    }
    f.lean = leanPoints > 0 ? std::round(moment.lean * leanPoints) / leanPoints : moment.lean;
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
