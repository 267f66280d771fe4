#include "presenters/fullscreen/widgets/ClockWidgetPresenter.h"

#include "platform/time/VirtualTime.h"
#include "support/PlainSpaces.h"
#include "support/TestEnvironment.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace clock_widget_presenter_test {

TEST(ClockText, TheLocalesOwnTimeAndUpperCasedDate)
{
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
        EXPECT_EQ(plainSpaces(text.time(moment)), QString::fromUtf8(c.time)) << c.zone;
        EXPECT_EQ(text.date(moment), QString::fromUtf8(c.date)) << c.zone;
    }
}

TEST(ClockWidget, RedrawsOnTheMinuteOnlyWhileShown)
{
    VirtualTime time;
    time.install();
    time.advance(60 * 1000 - std::fmod(time.now(), 60.0) + 50);  // 50 s into a minute
    ClockWidgetPresenter clock(nullptr, QLocale(QLocale::German, QLocale::Germany), QTimeZone::utc());
    QSignalSpy changes(&clock, &ClockWidgetPresenter::changed);
    clock.setShown(true);
    time.advance(9.9);
    EXPECT_EQ(changes.size(), 0);
    time.advance(0.2);
    EXPECT_EQ(changes.size(), 1);
    time.advance(120);
    EXPECT_EQ(changes.size(), 3);

    clock.setShown(false);
    time.advance(300);
    EXPECT_EQ(changes.size(), 3);
}

} // namespace clock_widget_presenter_test
