// The dice roll: several laps of the dial that slow down onto a random station, a
// tick for each station passing the needle, then the dial's spring and arrival.
// Rolling again while it spins spins faster.

#include "Radio.h"

#include "platform/DebugLog.h"

#include "platform/ReduceMotion.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

constexpr double maxRollSpeed = 16;
// The roll ends up to this far off the station; the spring takes it the rest of the way.
constexpr double rollJitter = 0.38;
constexpr double rollBaseSeconds = 4.3;
// Enough laps that a short dial still spins about this many stations.
constexpr double rollStations = 30;

} // namespace

double Radio::diceRandom()
{
    if (m_diceRandom)
        return m_diceRandom();
    static std::mt19937_64 generator{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(generator);
}

void Radio::rollDice()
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
        setIsOn(true);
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

void Radio::rollFrame(double dt)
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
    setIsOn(true);
    setTarget(final);
    m_vel = 0;
}
