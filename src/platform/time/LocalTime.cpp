#include "platform/time/LocalTime.h"

#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr qint64 secondsPerDay = 86400;

qint64 wholeSeconds(EpochSeconds moment)
{
    return qint64(std::floor(moment));
}

QDateTime localDateTime(EpochSeconds moment, const QTimeZone& zone)
{
    return QDateTime::fromSecsSinceEpoch(wholeSeconds(moment), zone);
}

} // namespace

LocalTime::LocalTime() : m_zone(QTimeZone::systemTimeZone()) {}

LocalTime::LocalTime(QTimeZone zone) : m_zone(std::move(zone)) {}

int LocalTime::offsetAt(qint64 utcSeconds) const
{
    return m_zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(utcSeconds, QTimeZone::utc()));
}

QDate LocalTime::dayOf(EpochSeconds moment) const
{
    return localDateTime(moment, m_zone).date();
}

int LocalTime::weekdayOf(QDate day)
{
    // Qt counts 1 = Monday ... 7 = Sunday.
    return day.dayOfWeek() % 7 + 1;
}

int LocalTime::weekdayOf(EpochSeconds moment) const
{
    return weekdayOf(dayOf(moment));
}

QDateTime LocalTime::dateTimeOf(EpochSeconds moment) const
{
    return localDateTime(moment, m_zone);
}

std::optional<EpochSeconds> LocalTime::startOfDay(QDate day) const
{
    return timeOnDay(day, 0, 0);
}

std::optional<EpochSeconds> LocalTime::timeOnDay(QDate day, int hour, int minute) const
{
    if (!day.isValid() || !m_zone.isValid() || hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return std::nullopt;
    // The wall-clock reading as seconds, as if the zone were UTC.
    const qint64 wall = (day.toJulianDay() - QDate(1970, 1, 1).toJulianDay()) * secondsPerDay
                        + hour * 3600 + minute * 60;

    // The true moment lies within a day of the reading; the offsets in force a day
    // either side (and at it) are the only candidates, as no zone changes its clock
    // twice within a day.
    const int before = offsetAt(wall - secondsPerDay);
    const int after = offsetAt(wall + secondsPerDay);
    std::optional<qint64> first;
    for (const int offset : {before, offsetAt(wall), after}) {
        const qint64 moment = wall - offset;
        if (offsetAt(moment) == offset && (!first || moment < *first))
            first = moment;
    }
    if (first)
        return EpochSeconds(*first);

    // Skipped by a clock change that moved forward: the answer is the moment of the
    // change, the first wall-clock time after the gap. It lies between the moments
    // the reading would have under either offset.
    if (after <= before)
        return std::nullopt;
    qint64 low = wall - after;   // still the old offset here
    qint64 high = wall - before; // the new offset here
    if (offsetAt(high) != after)
        return std::nullopt;
    while (high - low > 1) {
        const qint64 middle = low + (high - low) / 2;
        (offsetAt(middle) == after ? high : low) = middle;
    }
    return EpochSeconds(high);
}

LocalTime::Reading LocalTime::readingOf(EpochSeconds moment) const
{
    const auto msecs = static_cast<qint64>(std::floor(moment * 1000));
    if (msecs < m_from || msecs >= m_until)
        lookUpOffset(msecs);
    constexpr qint64 dayMsecs = 86'400'000;
    constexpr qint64 julianDayOf1970 = 2'440'588;
    const qint64 local = msecs + m_offset;
    const qint64 day = local >= 0 ? local / dayMsecs : -((-local - 1) / dayMsecs) - 1;
    const qint64 inDay = local - day * dayMsecs;
    return Reading{QDate::fromJulianDay(julianDayOf1970 + day), static_cast<int>(inDay / 3'600'000)};
}

void LocalTime::lookUpOffset(qint64 msecs) const
{
    constexpr qint64 never = std::numeric_limits<qint64>::max();
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone::utc());
    m_offset = qint64(m_zone.offsetFromUtc(utc)) * 1000;
    if (!m_zone.hasTransitions()) {
        m_from = std::numeric_limits<qint64>::min();
        m_until = never;
        return;
    }
    const QTimeZone::OffsetData next = m_zone.nextTransition(utc);
    m_until = next.atUtc.isValid() ? std::max(next.atUtc.toMSecsSinceEpoch(), msecs + 1) : never;
    // The span reaches back to the change before, unless a change at this very
    // moment (which that lookup skips) set another offset.
    const QTimeZone::OffsetData previous = m_zone.previousTransition(utc);
    m_from = previous.atUtc.isValid() && qint64(previous.offsetFromUtc) * 1000 == m_offset
                 ? std::min(previous.atUtc.toMSecsSinceEpoch(), msecs)
                 : msecs;
}
