// The dial's motion: a position in stations that a spring pulls to a whole station,
// trackpad swipes that move it directly, and single steps. A 120-Hz frame timer
// animates it and runs only while the dial moves. A moving dial tunes early, while
// the spring settles, or at arrival.
//
// The dice roll: several laps of the dial that slow down onto a random station, a
// tick for each station passing the needle, then the dial's spring and arrival.
// Rolling again while it spins spins faster.

#include "DialMotion.h"

#include "Changed.h"
#include "platform/process/DebugLog.h"
#include "TickSound.h"

#include "platform/time/Clock.h"
#include "platform/screen/ReduceMotion.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

constexpr double frameInterval = 1.0 / 120;
// Points of trackpad scrolling per station.
constexpr double pointsPerStation = 110;
// A vertical swipe turns the dial less than a horizontal one.
constexpr double verticalShare = 0.6;
// A swipe without phases (X11) or after lifting has ended once scrolling paused this long.
constexpr double scrollIdle = 0.12;
// Stiffness and damping: slightly under-damped (ratio about 0.81), so the needle
// settles with a small overshoot.
constexpr double stiffness = 260;
constexpr double damping = 26;
// However late a frame comes, the spring never takes a bigger step.
constexpr double maxSpringStep = 1.0 / 30;
constexpr double arrivedDistance = 0.0015;
constexpr double arrivedSpeed = 0.02;
// Within this of the target the switch sound plays; the tune follows after the delay.
constexpr double earlyTuneDistance = 0.08;
constexpr double earlyTuneDelay = 0.15;

// Halves away from zero, as std::round does.
qint64 roundStation(double x) { return qint64(std::llround(x)); }

constexpr double maxRollSpeed = 16;
// The roll ends up to this far off the station; the spring takes it the rest of the way.
constexpr double rollJitter = 0.38;
constexpr double rollBaseSeconds = 4.3;
// Enough laps that a short dial still spins about this many stations.
constexpr double rollStations = 30;

} // namespace

DialMotion::DialMotion(Lineup& lineup, Hooks hooks, QObject* parent)
    : QObject(parent)
    , m_lineup(lineup)
    , m_hooks(std::move(hooks))
{
}

void DialMotion::setPos(double pos)
{
    if (assignChanged(m_pos, pos))
        Q_EMIT posChanged();
}

void DialMotion::setIsRolling(bool rolling)
{
    if (assignChanged(m_isRolling, rolling))
        Q_EMIT isRollingChanged();
}

int DialMotion::wrapIndex(qint64 k) const
{
    const qint64 n = m_lineup.stations().size();
    return int(((k % n) + n) % n);
}

void DialMotion::setTarget(std::optional<double> target)
{
    if (target != m_target)
        m_arrival.reset();
    m_target = target;
}

void DialMotion::stepDial(int n)
{
    if (m_lineup.stations().size() < 2 || m_isRolling)
        return;
    Q_EMIT userSteered();
    // From the unrounded target, so quick presses add up.
    const double base = m_target ? *m_target : double(roundStation(m_pos));
    setTarget(base + n);
    startFrameTimer();
}

void DialMotion::moveDial(int index)
{
    if (m_isRolling)
        return;
    const qint64 n = m_lineup.stations().size();
    const qint64 base = roundStation(m_target ? *m_target : m_pos);
    const qint64 cur = wrapIndex(base);
    qint64 delta = index - cur;
    if (delta > n / 2)
        delta -= n;
    else if (delta < -(n / 2))
        delta += n;
    setTarget(double(base + delta));
    startFrameTimer();
}

void DialMotion::handleScroll(const ScrollInput& input)
{
    if (m_lineup.stations().size() < 2 || m_isRolling)
        return;
    const int before = m_lineup.focused();
    Q_EMIT userScrolled();

    if (input.precise) {
        const auto stopSpring = [this] {
            setTarget(std::nullopt);
            m_vel = 0;
        };
        if (input.phase == ScrollInput::Phase::Began) {
            m_fingerDown = true;
            stopSpring();
        } else if (input.phase == ScrollInput::Phase::Ended) {
            m_fingerDown = false;
        }
        const double d = std::abs(input.deltaX) >= std::abs(input.deltaY) ? input.deltaX : verticalShare * input.deltaY;
        if (d != 0) {
            setPos(m_pos + d / pointsPerStation);
            stopSpring();
        }
        m_lastScroll = Clock::shared().monotonic();
        startFrameTimer();
        refreshFocus();
    } else {
        m_wheelAccum += std::abs(input.deltaX) > std::abs(input.deltaY) ? input.deltaX : input.deltaY;
        if (std::abs(m_wheelAccum) >= 1) {
            const int step = m_wheelAccum > 0 ? 1 : -1;
            // The remainder is dropped: one event gives at most one step.
            m_wheelAccum = 0;
            stepDial(step);
        }
    }

    if (m_lineup.focused() != before)
        Q_EMIT userSteered();
}

void DialMotion::snap()
{
    setTarget(double(roundStation(m_pos)));
    startFrameTimer();
}

void DialMotion::startFrameTimer()
{
    if (m_frameTimer)
        return;
    m_lastFrame = Clock::shared().monotonic();
    m_frameTimer = Scheduler::shared().every(frameInterval, this, [this] { frameTick(); });
}

void DialMotion::stopFrameTimer()
{
    if (!m_frameTimer)
        return;
    Scheduler::shared().cancel(m_frameTimer);
    m_frameTimer = 0;
}

void DialMotion::frameTick()
{
    const double now = Clock::shared().monotonic();
    const double dt = now - m_lastFrame;
    m_lastFrame = now;

    if (m_roll) {
        rollFrame(dt);
        return;
    }

    if (!m_target) {
        // Free motion after a swipe: it follows the fingers until they lift and rest.
        if (m_fingerDown || now - m_lastScroll <= scrollIdle) {
            refreshFocus();
        } else if (std::abs(m_pos - double(roundStation(m_pos))) > 0.0001) {
            snap();
            refreshFocus();
        } else {
            arrive(double(roundStation(m_pos)));
        }
        return;
    }

    const double h = std::min(dt, maxSpringStep);
    const double target = *m_target;
    m_vel += h * ((target - m_pos) * stiffness - damping * m_vel);
    setPos(m_pos + h * m_vel);
    if (std::abs(target - m_pos) < arrivedDistance && std::abs(m_vel) < arrivedSpeed) {
        arrive(target);
        return;
    }
    if (std::abs(target - m_pos) < earlyTuneDistance)
        tuneEarly(now);
    refreshFocus();
}

void DialMotion::refreshFocus()
{
    const int i = wrapIndex(roundStation(m_pos));
    if (i == m_lineup.focused())
        return;
    m_lineup.setFocused(i);
    m_hooks.focusMoved();
    if (m_isRolling)
        playTick();
    // Desktop Linux has no haptic feedback to give here.
}

void DialMotion::tuneEarly(double now)
{
    if (!m_hooks.isOn() || m_isRolling)
        return;
    refreshFocus();
    const QString id = m_lineup.focusedStation().id;
    if (m_hooks.isTuned(id))
        return;
    if (!m_arrival) {
        // The sound now, the tune a moment later, so the switch is heard as the needle lands.
        m_arrival = Arrival{id, now};
        if (!id.isEmpty())
            m_hooks.playSwitchSound();
        return;
    }
    if (now - m_arrival->at >= earlyTuneDelay)
        m_hooks.tuneIfChanged(true);
}

void DialMotion::arrive(double position)
{
    const std::optional<QString> early = m_arrival ? std::optional<QString>(m_arrival->id) : std::nullopt;
    setIsRolling(false);
    setPos(double(wrapIndex(roundStation(position))));
    m_vel = 0;
    setTarget(std::nullopt);
    stopFrameTimer();
    refreshFocus();
    // The switch sound already played when the early tune began for this station.
    m_hooks.tuneIfChanged(early && *early == m_lineup.focusedStation().id);
}

void DialMotion::tuneToIndex(int index)
{
    m_hooks.powerOn();
    if (index < 0 || index >= m_lineup.stations().size())
        return;
    if (index == m_lineup.focused() && !m_target) {
        m_hooks.tuneIfChanged(false);
        return;
    }
    moveDial(index);
}

void DialMotion::stepStation(int step)
{
    if (m_lineup.stations().size() < 2)
        return;
    int i = wrapIndex(roundStation(m_target ? *m_target : m_pos));
    do
        i = wrapIndex(qint64(i) + step);
    while (m_lineup.stations()[i].id.isEmpty());
    tuneToIndex(i);
}

void DialMotion::play()
{
    if (m_hooks.isOn())
        return;
    if (m_hooks.holdPlayForLibrary && m_hooks.holdPlayForLibrary())
        return;
    if (!m_lineup.focusedStation().id.isEmpty()) {
        m_hooks.switchOn();
        return;
    }

    const std::optional<QString> wanted = m_hooks.rememberedStation();
    if (wanted && !wanted->isEmpty()) {
        for (qsizetype i = 1; i < m_lineup.stations().size(); ++i) {
            if (m_lineup.stations()[i].id == *wanted) {
                tuneToIndex(int(i));
                return;
            }
        }
    }
    stepStation(1);
}

void DialMotion::place(int index)
{
    setPos(index);
    setTarget(std::nullopt);
    m_vel = 0;
}

double DialMotion::dialOffset(int index, double shift) const
{
    const double n = double(m_lineup.stations().size());
    double d = std::fmod(index - m_pos - shift, n);
    if (d < -n / 2)
        d += n;
    if (d >= n / 2)
        d -= n;
    return d;
}

void DialMotion::playTick()
{
    if (tickSoundPlayer) {
        tickSoundPlayer();
        return;
    }
    // Silent at a switch volume of 0.
    TickSound::shared().play();
}

double DialMotion::diceRandom()
{
    if (m_diceRandom)
        return m_diceRandom();
    static std::mt19937_64 generator{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(generator);
}

void DialMotion::rollDice()
{
    if (m_isRolling) {
        // The final spring after the spin takes no more speed.
        if (m_roll && m_roll->speed < maxRollSpeed) {
            m_roll->speed *= 2;
            const qint64 speed = qint64(m_roll->speed);
            debugLog([&]() -> QString { return QStringLiteral("roll: ") + logText::integer(speed) + QStringLiteral("x faster"); });
        }
        return;
    }

    QList<int> candidates;
    for (qsizetype i = 0; i < m_lineup.stations().size(); ++i) {
        if (!m_lineup.stations()[i].id.isEmpty() && i != m_lineup.focused())
            candidates.append(int(i));
    }
    if (candidates.isEmpty())
        return;
    const qsizetype pick = std::min(qsizetype(diceRandom() * double(candidates.size())), candidates.size() - 1);
    const int chosen = candidates[pick];
    const QString name = m_lineup.stations()[chosen].name;

    if (ReduceMotion::isEnabled()) {
        debugLog([&]() -> QString { return QStringLiteral("roll: straight to ") + name; });
        m_hooks.powerOn();
        arrive(chosen);
        return;
    }

    const qint64 n = m_lineup.stations().size();
    const qint64 base = std::llround(m_target ? *m_target : m_pos);
    const qint64 forward = wrapIndex(chosen - wrapIndex(base));
    const qint64 laps = std::max<qint64>(2, qint64(std::ceil(rollStations / double(n))));
    const double jitter = -rollJitter + 2 * rollJitter * diceRandom();
    const double final = double(base + laps * n + forward);
    const double duration = rollBaseSeconds + diceRandom();
    m_roll = Roll{0, m_pos, final + jitter, duration, final, 1};
    debugLog([&]() -> QString { return QStringLiteral("roll: heading for ") + name; });

    setIsRolling(true);
    setTarget(std::nullopt);
    m_vel = 0;
    startFrameTimer();
}

void DialMotion::rollFrame(double dt)
{
    Roll& roll = *m_roll;
    roll.progress = std::min(roll.progress + dt * roll.speed / roll.duration, 1.0);
    // Ease-out of the fourth power: fast at first, coming to a stop at `to`.
    setPos(roll.from + (roll.to - roll.from) * (1 - std::pow(1 - roll.progress, 4)));
    refreshFocus();
    if (roll.progress < 1)
        return;

    const double final = roll.final;
    debugLog([&]() -> QString {
        return QStringLiteral("roll: stops at ") + m_lineup.stations()[wrapIndex(qint64(std::trunc(final)))].name;
    });
    m_roll.reset();
    // Turning the radio off during the spin does not stop the roll; its end switches it on.
    m_hooks.powerOn();
    setTarget(final);
    m_vel = 0;
}
