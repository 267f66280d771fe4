#pragma once

#include "platform/Clock.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <memory>

// The corner widgets' times and dates in the user's locale: the hour and minute
// (with an AM/PM marker where the locale uses one), and the weekday, day and month
// in the locale's order, upper-cased by the locale's own rules.
class ClockText {
public:
    explicit ClockText(const QLocale& locale = QLocale(), const QTimeZone& zone = QTimeZone::systemTimeZone());
    ~ClockText();
    ClockText(const ClockText&) = delete;
    ClockText& operator=(const ClockText&) = delete;

    // "7:30 AM" in US English, "07:30" where the day has 24 hours.
    QString time(EpochSeconds moment) const;
    // "WEDNESDAY, JULY 16" in US English, "MITTWOCH, 16. JULI" in German.
    QString date(EpochSeconds moment) const;

private:
    struct Formats;
    std::unique_ptr<Formats> m_formats;
};
