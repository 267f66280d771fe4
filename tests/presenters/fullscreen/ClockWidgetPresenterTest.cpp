/*
 * Tests ClockText, which turns a moment into a locale's time text and an upper-cased date text in
 * a given time zone and describes the locale's hour cycle. Tests ClockWidgetPresenter, whose
 * changed signal is counted against virtual time while it is shown and after it is hidden. The
 * hour-cycle test also checks that shownHour and hourOfDay take every hour of the day there and
 * back.
 */
#include "presenters/fullscreen/widgets/ClockWidgetPresenter.h"

#include "platform/time/VirtualTime.h"
#include "support/PlainSpaces.h"
#include "support/TestEnvironment.h"

#include <QSet>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace clock_widget_presenter_test {

TEST(ClockText, TheLocalesOwnTimeAndUpperCasedDate)
{
    // One fixed instant, 07:30 UTC, read in each case's zone: London in summer is UTC+1 (08:30),
    // Berlin UTC+2 (09:30) and Istanbul UTC+3 (10:30).
    const EpochSeconds moment = double(QDateTime(QDate(2026, 7, 15), QTime(7, 30), QTimeZone::utc()).toSecsSinceEpoch());
    const struct {
        QLocale locale;
        const char* zone;
        const char* time;
        const char* date;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "UTC", "7:30 AM", "WEDNESDAY, JULY 15"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "Europe/London", "08:30", "WEDNESDAY, 15 JULY"},
        {QLocale(QLocale::German, QLocale::Germany), "Europe/Berlin", "09:30", "MITTWOCH, 15. JULI"},
        {QLocale(QLocale::Turkish, QLocale::Turkey), "Europe/Istanbul", "10:30", "15 TEMMUZ ÇARŞAMBA"},
    };
    for (const auto& c : cases) {
        const ClockText text(c.locale, QTimeZone(c.zone));
        // Only the time goes through plainSpaces before the comparison; the date is compared
        // exactly as ClockText returns it.
        EXPECT_EQ(plainSpaces(text.time(moment)), QString::fromUtf8(c.time)) << c.zone;
        EXPECT_EQ(text.date(moment), QString::fromUtf8(c.date)) << c.zone;
    }
}

TEST(ClockText, TheHourCycleIsTheShortTimes)
{
    // first and last bound every number shownHour may return; padded, periodFirst and twelveHour
    // are the cycle's flags as ClockText reads them from the locale.
    const struct {
        QLocale locale;
        int first;
        int last;
        bool padded;
        bool periodFirst;
        bool twelveHour;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), 1, 12, false, false, true},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), 0, 23, true, false, false},
        {QLocale(QLocale::German, QLocale::Germany), 0, 23, true, false, false},
        {QLocale(QLocale::Korean, QLocale::SouthKorea), 1, 12, false, true, true},
        {QLocale(QLocale::Japanese, QLocale::Japan), 0, 23, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        const ClockText::HourCycle cycle = ClockText(c.locale, QTimeZone::utc()).hourCycle();
        EXPECT_EQ(cycle.first, c.first);
        EXPECT_EQ(cycle.last, c.last);
        EXPECT_EQ(cycle.padded, c.padded);
        EXPECT_EQ(cycle.periodFirst, c.periodFirst);
        EXPECT_EQ(cycle.twelveHour(), c.twelveHour);
        // Each hour of the day is shown once, and read back as itself.
        QSet<std::pair<int, bool>> shown;
        // For a 24-hour cycle afterNoon is always false here, so the 24 hours must give 24
        // different shown numbers. For a twelve-hour cycle each number from first to last appears
        // twice, once with each afterNoon value.
        for (int hour = 0; hour < 24; ++hour) {
            const int s = cycle.shownHour(hour);
            EXPECT_GE(s, cycle.first);
            EXPECT_LE(s, cycle.last);
            const bool afterNoon = cycle.twelveHour() && ClockText::HourCycle::afterNoon(hour);
            EXPECT_EQ(cycle.hourOfDay(s, afterNoon), hour);
            shown.insert({s, afterNoon});
        }
        EXPECT_EQ(shown.size(), 24);
    }
}

TEST(ClockWidget, RedrawsOnTheMinuteOnlyWhileShown)
{
    VirtualTime time;
    time.install();
    // Lands exactly 50 s past a minute whatever the start: if now mod 60 is 17, the step is 60000
    // − 17 + 50 = 60033, and (17 + 60033) mod 60 = 50.
    time.advance(60 * 1000 - std::fmod(time.now(), 60.0) + 50);  // 50 s into a minute
    ClockWidgetPresenter clock(nullptr, QLocale(QLocale::German, QLocale::Germany), QTimeZone::utc());
    QSignalSpy changes(&clock, &ClockWidgetPresenter::changed);
    clock.setShown(true);
    // 50 + 9.9 = 59.9 s, still before the minute; the next 0.2 s crosses it at 60.1 s and fires
    // exactly one change.
    time.advance(9.9);
    EXPECT_EQ(changes.size(), 0);
    time.advance(0.2);
    EXPECT_EQ(changes.size(), 1);
    // 120 s crosses two more minute marks, one change each, for 3 in all.
    time.advance(120);
    EXPECT_EQ(changes.size(), 3);

    // Hidden, the presenter stops its minute redraw: five minute marks pass and the count stays at
    // 3.
    clock.setShown(false);
    time.advance(300);
    EXPECT_EQ(changes.size(), 3);
}

} // namespace clock_widget_presenter_test
