#include "UnderrunWatch.h"

#include <algorithm>

namespace {

// How far back the sound's clock is compared: longer than its server leaves it
// guessing, shorter than a sound card's own rate makes a hundredth of a second of.
constexpr double compared = 3;
// Still growing by more than this between two readings, a gap has not ended.
constexpr double growing = 0.002;
constexpr double longestGrowing = 1;

} // namespace

void UnderrunWatch::restart(double wall)
{
    m_readings.clear();
    m_gapSince.reset();
    m_since = wall;
}

void UnderrunWatch::stop()
{
    m_readings.clear();
    m_gapSince.reset();
    m_since.reset();
}

std::optional<double> UnderrunWatch::read(double wall, double sound)
{
    if (!m_since || wall - *m_since < settle)
        return std::nullopt;
    const double behind = wall - sound;
    while (!m_readings.isEmpty() && wall - m_readings.first().wall > compared)
        m_readings.removeFirst();
    if (m_readings.isEmpty()) {
        m_readings.append({wall, behind});
        return std::nullopt;
    }
    const double ahead = std::min_element(m_readings.cbegin(), m_readings.cend(), [](const Reading& a, const Reading& b) {
                             return a.behind < b.behind;
                         })->behind;
    const double gap = behind - ahead;
    if (gap < shortest) {
        m_gapSince.reset();
        m_readings.append({wall, behind});
        return std::nullopt;
    }
    // Ended, or still growing after all this time (a stream that keeps running dry):
    // told as it stands.
    if (!m_gapSince)
        m_gapSince = wall;
    const bool ended = behind - m_readings.last().behind <= growing || wall - *m_gapSince >= longestGrowing;
    m_readings.append({wall, behind});
    if (!ended)
        return std::nullopt;
    m_readings = {{wall, behind}};
    m_gapSince.reset();
    return gap;
}
