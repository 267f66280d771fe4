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

private:
    struct Formats;
    std::unique_ptr<Formats> m_formats;
};
