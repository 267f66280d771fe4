#pragma once

#include "platform/time/Clock.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

#include <limits>
#include <optional>

// The calendar rules of local time in one zone (the system's unless given):
// days, weekdays and wall-clock times on a day, with clock changes resolved the
// way an alarm clock expects.
class LocalTime {
public:
    // The system's zone.
    LocalTime();
    explicit LocalTime(QTimeZone zone);

    const QTimeZone& zone() const { return m_zone; }

    // The local date of a moment.
    QDate dayOf(EpochSeconds moment) const;
    // 1 = Sunday ... 7 = Saturday.
    int weekdayOf(EpochSeconds moment) const;
    static int weekdayOf(QDate day);
    // The first moment of a day (midnight, or the first time after a clock change
    // that skips midnight). None for an invalid day.
    std::optional<EpochSeconds> startOfDay(QDate day) const;
    // hour:minute:00 on a day. A time a clock change skips becomes the first time
    // that exists after the gap (02:30 on a day that jumps from 02:00 to 03:00 gives
    // 03:00); a time that occurs twice is its first occurrence. None when the day or
    // the time is invalid.
    std::optional<EpochSeconds> timeOnDay(QDate day, int hour, int minute) const;
    // A moment on this zone's wall clock (to the whole second).
    QDateTime dateTimeOf(EpochSeconds moment) const;

    // The local date and hour of a moment, quickly: the zone's offset is looked up
    // once per span between two clock changes, so reading many moments that lie
    // close together (a year of listens) costs little more than arithmetic.
    struct Reading {
        QDate date;
        int hour = 0;
    };
    Reading readingOf(EpochSeconds moment) const;

private:
    int offsetAt(qint64 utcSeconds) const;
    void lookUpOffset(qint64 msecs) const;

    QTimeZone m_zone;
    // The offset that holds for [m_from, m_until) in milliseconds; empty at first.
    mutable qint64 m_from = 1;
    mutable qint64 m_until = 0;
    mutable qint64 m_offset = 0;
};
