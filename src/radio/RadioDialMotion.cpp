// The dial's motion: a position in stations that a spring pulls to a whole station,
// trackpad swipes that move it directly, and single steps. A 120-Hz frame timer
// animates it and runs only while the dial moves. A moving dial tunes early, while
// the spring settles, or at arrival.

#include "Radio.h"

#include "RadioDefaults.h"
#include "TickSound.h"

#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "radio/SwipeDemo.h"

#include <algorithm>
#include <cmath>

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

} // namespace

int Radio::wrapIndex(qint64 k) const
{
    const qint64 n = m_lineup.stations().size();
    return int(((k % n) + n) % n);
}

void Radio::setTarget(std::optional<double> target)
{
    if (target != m_target)
        m_arrival.reset();
    m_target = target;
}

void Radio::stepDial(int n)
{
    if (m_lineup.stations().size() < 2 || m_isRolling)
        return;
    SwipeDemo::shared().learned();
    // From the unrounded target, so quick presses add up.
    const double base = m_target ? *m_target : double(roundStation(m_pos));
    setTarget(base + n);
    startFrameTimer();
}

void Radio::moveDial(int index)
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

void Radio::handleScroll(const ScrollInput& input)
{
    if (m_lineup.stations().size() < 2 || m_isRolling)
        return;
    const int before = m_lineup.focused();
    SwipeDemo::shared().rest();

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
        SwipeDemo::shared().learned();
}

void Radio::snap()
{
    setTarget(double(roundStation(m_pos)));
    startFrameTimer();
}

void Radio::startFrameTimer()
{
    if (m_frameTimer)
        return;
    m_lastFrame = Clock::shared().monotonic();
    m_frameTimer = Scheduler::shared().every(frameInterval, this, [this] { frameTick(); });
}

void Radio::stopFrameTimer()
{
    if (!m_frameTimer)
        return;
    Scheduler::shared().cancel(m_frameTimer);
    m_frameTimer = 0;
}

void Radio::frameTick()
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

void Radio::refreshFocus()
{
    const int i = wrapIndex(roundStation(m_pos));
    if (i == m_lineup.focused())
        return;
    setFocused(i);
    m_art.updatePreview();
    if (m_isRolling)
        playTick();
    // Desktop Linux has no haptic feedback to give here.
}

void Radio::tuneEarly(double now)
{
    if (!m_isOn || m_isRolling)
        return;
    refreshFocus();
    const QString id = focusedStation().id;
    if (m_tunedID && *m_tunedID == id)
        return;
    if (!m_arrival) {
        // The sound now, the tune a moment later, so the switch is heard as the needle lands.
        m_arrival = Arrival{id, now};
        if (!id.isEmpty())
            playSwitchSound();
        return;
    }
    if (now - m_arrival->at >= earlyTuneDelay)
        tuneIfChanged(true);
}

void Radio::arrive(double position)
{
    const std::optional<QString> early = m_arrival ? std::optional<QString>(m_arrival->id) : std::nullopt;
    setIsRolling(false);
    setPos(double(wrapIndex(roundStation(position))));
    m_vel = 0;
    setTarget(std::nullopt);
    stopFrameTimer();
    refreshFocus();
    // The switch sound already played when the early tune began for this station.
    tuneIfChanged(early && *early == focusedStation().id);
}

void Radio::tuneToIndex(int index)
{
    setIsOn(true);
    if (index < 0 || index >= m_lineup.stations().size())
        return;
    if (index == m_lineup.focused() && !m_target) {
        tuneIfChanged(false);
        return;
    }
    moveDial(index);
}

void Radio::stepStation(int step)
{
    if (m_lineup.stations().size() < 2)
        return;
    int i = wrapIndex(roundStation(m_target ? *m_target : m_pos));
    do
        i = wrapIndex(qint64(i) + step);
    while (m_lineup.stations()[i].id.isEmpty());
    tuneToIndex(i);
}

void Radio::play()
{
    if (m_isOn)
        return;
    if (!focusedStation().id.isEmpty()) {
        setSteppedAside(std::nullopt);
        setIsOn(true);
        setTunedID(std::nullopt);
        tune(false);
        return;
    }

    std::optional<QString> wanted;
    for (const Dial& dial : m_dials) {
        if (dial.id == m_dialID) {
            wanted = dial.last;
            break;
        }
    }
    if (!wanted)
        wanted = Defaults::standard().stringValue(RadioDefaults::lastStation);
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

double Radio::dialOffset(int index, double shift) const
{
    const double n = double(m_lineup.stations().size());
    double d = std::fmod(index - m_pos - shift, n);
    if (d < -n / 2)
        d += n;
    if (d >= n / 2)
        d -= n;
    return d;
}

bool Radio::isTuning() const
{
    const QString& id = focusedStation().id;
    return m_isOn && !m_statusIsError && m_status == QStringLiteral("Tuning…") && !id.isEmpty() && m_tunedID == id;
}

void Radio::playTick()
{
    if (tickSoundPlayer) {
        tickSoundPlayer();
        return;
    }
    // Silent at a switch volume of 0.
    TickSound::shared().play();
}
