#pragma once

#include "platform/time/Clock.h"

#include <QLocale>
#include <QString>
#include <QTime>
#include <QTimeZone>

#include <memory>

// Times and dates in the user's locale, the one short form of a time everywhere
// (the clock, the alarm and its menus): the hour and minute, never seconds (with an
// AM/PM marker where the locale uses one), and the weekday, day and month in the
// locale's order, upper-cased by the locale's own rules.
class ClockText {
public:
    explicit ClockText(const QLocale& locale = QLocale(), const QTimeZone& zone = QTimeZone::systemTimeZone());
    ~ClockText();
    ClockText(const ClockText&) = delete;
    ClockText& operator=(const ClockText&) = delete;

    // "7:30 AM" in US English, "07:30" where the day has 24 hours.
    QString time(EpochSeconds moment) const;
    // A time of day in the same form, wherever and whenever it falls.
    QString time(QTime timeOfDay) const;
    // "WEDNESDAY, JULY 16" in US English, "MITTWOCH, 16. JULI" in German.
    QString date(EpochSeconds moment) const;

    // The hour as the short form counts it, for a time picker that reads as the
    // times it sets: 1 to 12 with AM and PM in US English, 0 to 23 in German.
    struct HourCycle {
        int first = 0;   // the hours shown, first to last: 1...12, 0...11 or 0...23
        int last = 23;
        bool padded = true;  // "07" rather than "7"
        bool periodFirst = false;  // "AM 7:30" rather than "7:30 AM"
        QString am;  // the day's two halves as the locale names them; empty on a 24-hour clock
        QString pm;

        bool twelveHour() const { return !am.isEmpty(); }
        // The hour of the day (0...23) as shown, and whether it is past noon.
        int shownHour(int hourOfDay) const;
        static bool afterNoon(int hourOfDay) { return hourOfDay >= 12; }
        // The hour of the day (0...23) of a shown hour in the given half.
        int hourOfDay(int shownHour, bool afterNoon) const;
        QString hourText(int shownHour) const;
    };
    HourCycle hourCycle() const;

private:
    struct Formats;
    std::unique_ptr<Formats> m_formats;
};
