/*
 * Checks LocalTime, which turns a wall-clock time on a date in a QTimeZone into epoch seconds and
 * reads epoch seconds back as local dates, weekdays and hours. The first test runs a table of
 * expected UTC instants through timeOnDay across Berlin's and New York's clock changes and some
 * out-of-range inputs. The second checks readings near midnight on a change day. The third
 * compares readingOf with QDateTime at many moments, in both directions, around every offset
 * change of several zones.
 */
#include "platform/time/LocalTime.h"

#include <QDateTime>
#include <QList>

#include <cmath>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace local_time_test {

// The trailing "Z" makes QDateTime read the text as UTC, so the result does not depend on the
// machine's own zone.
EpochSeconds utc(const char* text)
{
    return EpochSeconds(QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate).toSecsSinceEpoch());
}

struct WallTimeCase {
    const char* zone;
    QDate day;
    int hour;
    int minute;
    const char* expected;  // UTC, or nullptr for none
};

TEST(LocalTime, BuildsWallClockTimesAcrossClockChanges)
{
    // Worked examples: Berlin in June is UTC+2, so 07:30 gives 05:30Z; New York's 02:15 on 9 March
    // does not exist and becomes 03:00 EDT, 07:00Z. Hour 24, minute 60 and an invalid QDate give
    // no value rather than rolling into the next hour or day.
    const WallTimeCase cases[] = {
        {"Europe/Berlin", {2025, 6, 2}, 7, 30, "2025-06-02T05:30:00Z"},
        // Spring forward, 02:00 -> 03:00: skipped times become 03:00.
        {"Europe/Berlin", {2025, 3, 30}, 1, 59, "2025-03-30T00:59:00Z"},
        {"Europe/Berlin", {2025, 3, 30}, 2, 0, "2025-03-30T01:00:00Z"},
        {"Europe/Berlin", {2025, 3, 30}, 2, 30, "2025-03-30T01:00:00Z"},
        {"Europe/Berlin", {2025, 3, 30}, 3, 0, "2025-03-30T01:00:00Z"},
        {"Europe/Berlin", {2025, 3, 30}, 3, 1, "2025-03-30T01:01:00Z"},
        // Fall back, 03:00 -> 02:00: a repeated time is its first occurrence.
        {"Europe/Berlin", {2025, 10, 26}, 2, 30, "2025-10-26T00:30:00Z"},
        {"Europe/Berlin", {2025, 10, 26}, 3, 0, "2025-10-26T02:00:00Z"},
        {"America/New_York", {2025, 3, 9}, 2, 15, "2025-03-09T07:00:00Z"},
        {"America/New_York", {2025, 11, 2}, 1, 30, "2025-11-02T05:30:00Z"},
        {"America/New_York", {2025, 11, 2}, 2, 0, "2025-11-02T07:00:00Z"},
        {"UTC", {2025, 3, 30}, 2, 30, "2025-03-30T02:30:00Z"},
        {"Europe/Berlin", {2025, 6, 2}, 24, 0, nullptr},
        {"Europe/Berlin", {2025, 6, 2}, 7, 60, nullptr},
        {"Europe/Berlin", QDate(), 7, 30, nullptr},
    };
    for (const WallTimeCase& c : cases) {
        // All cases share one loop, so each failure is labelled with its zone, date and time.
        SCOPED_TRACE(QStringLiteral("%1 %2 %3:%4").arg(QString::fromLatin1(c.zone), c.day.toString(Qt::ISODate))
                         .arg(c.hour).arg(c.minute).toStdString());
        const QTimeZone zone(c.zone);
        ASSERT_TRUE(zone.isValid());
        const std::optional<EpochSeconds> built = LocalTime(zone).timeOnDay(c.day, c.hour, c.minute);
        // A case with no expected text requires an empty optional, not some instant.
        if (!c.expected) {
            EXPECT_FALSE(built.has_value());
            continue;
        }
        ASSERT_TRUE(built.has_value());
        EXPECT_EQ(*built, utc(c.expected));
    }
}

TEST(LocalTime, DaysAndWeekdaysFollowTheZone)
{
    const LocalTime berlin(QTimeZone("Europe/Berlin"));
    // 23:30 UTC on Saturday is already Sunday in Berlin.
    const EpochSeconds lateSaturday = utc("2025-03-29T23:30:00Z");
    // 23:30Z on 29 March is 00:30 on the 30th in Berlin, still UTC+1 then.
    EXPECT_EQ(berlin.dayOf(lateSaturday), QDate(2025, 3, 30));
    // These weekdays run from Sunday as 1 to Saturday as 7: Berlin's Sunday is 1, UTC's Saturday
    // is 7 and Monday 31 March is 2.
    EXPECT_EQ(berlin.weekdayOf(lateSaturday), 1);
    EXPECT_EQ(LocalTime(QTimeZone::utc()).weekdayOf(lateSaturday), 7);
    EXPECT_EQ(LocalTime::weekdayOf(QDate(2025, 3, 31)), 2);
    // Berlin's day starts at 23:00Z before the change (UTC+1) and at 22:00Z after it (UTC+2).
    EXPECT_EQ(berlin.startOfDay(QDate(2025, 3, 30)), utc("2025-03-29T23:00:00Z"));
    EXPECT_EQ(berlin.startOfDay(QDate(2025, 3, 31)), utc("2025-03-30T22:00:00Z"));
    // 01:00Z is the instant Berlin's clocks jump, so it already reads 03:00.
    EXPECT_EQ(berlin.dateTimeOf(utc("2025-03-30T01:00:00Z")).time(), QTime(3, 0));
}

TEST(LocalTime, QuickReadingsMatchQDateTimeAcrossOffsetChanges)
{
    // Summer time in both hemispheres, a half-hour change, and plain offsets.
    for (const QByteArray& name : {QByteArray("Europe/Berlin"), QByteArray("America/Sao_Paulo"),
                                   QByteArray("Australia/Lord_Howe"), QByteArray("UTC+09:30")}) {
        SCOPED_TRACE(name.constData());
        const QTimeZone zone(name);
        // A zone the system's database lacks is skipped rather than failed.
        if (!zone.isValid())
            continue;
        // Each change of 2015 to 2019, a millisecond either side, then every 97 minutes,
        // forwards and backwards, so the reader's remembered span is crossed both ways.
        QList<EpochSeconds> moments;
        const QDateTime from(QDate(2015, 1, 1), QTime(0, 0), QTimeZone::utc());
        const QDateTime until(QDate(2019, 1, 1), QTime(0, 0), QTimeZone::utc());
        for (const QTimeZone::OffsetData& change : zone.transitions(from, until)) {
            // Seconds keep the millisecond fraction, so the moments one millisecond either side
            // stay distinct from the change itself.
            const double at = double(change.atUtc.toMSecsSinceEpoch()) / 1000;
            moments << at - 0.001 << at << at + 0.001;
        }
        // 97 is not a multiple of 60, so the samples fall on a different minute of the hour each
        // time.
        for (double t = from.toSecsSinceEpoch(); t < until.toSecsSinceEpoch(); t += 97 * 60)
            moments << t;
        // Appending the same moments reversed makes readingOf meet every change going back in time
        // as well.
        QList<EpochSeconds> backwards(moments.rbegin(), moments.rend());
        moments += backwards;

        const LocalTime local(zone);
        int mismatches = 0;
        for (EpochSeconds moment : moments) {
            // QDateTime takes whole milliseconds, so each moment is rounded down to one.
            const QDateTime expected = QDateTime::fromMSecsSinceEpoch(qint64(std::floor(moment * 1000)), zone);
            const LocalTime::Reading reading = local.readingOf(moment);
            // Only the date and the hour are compared; minutes and seconds are not part of the
            // check.
            if (reading.date != expected.date() || reading.hour != expected.time().hour())
                ++mismatches;
        }
        // Counting mismatches gives one failure per zone instead of one per moment.
        EXPECT_EQ(mismatches, 0);
    }
}

} // namespace local_time_test
