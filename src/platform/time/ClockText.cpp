#include "platform/time/ClockText.h"

#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace {

QString fromUnicode(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// The locale's own pattern for a skeleton, as a formatter in the zone; null when
// ICU cannot make one (the texts then fall back to Qt's short formats).
std::unique_ptr<icu::SimpleDateFormat> formatFor(const icu::Locale& locale, const icu::TimeZone& zone,
                                                 const char* skeleton)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status))
        return nullptr;
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(skeleton), status);
    if (U_FAILURE(status))
        return nullptr;
    auto format = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
    if (U_FAILURE(status))
        return nullptr;
    format->setTimeZone(zone);
    return format;
}

// Without ICU: Qt's short form, whose C locale still carries seconds.
QString qtShortTime(const QLocale& locale, QTime time)
{
    return locale.toString(time, locale.timeFormat(QLocale::ShortFormat).remove(QStringLiteral(":ss")));
}

// The hour cycle a time pattern ("h:mm a", "HH:mm", "a h:mm") writes: its hour
// letter, how many of it, and where the day period stands. Quoted text is skipped.
ClockText::HourCycle cycleOfPattern(const QString& pattern, const QString& am, const QString& pm)
{
    ClockText::HourCycle cycle;
    QChar hourLetter;
    int hourAt = -1;
    int periodAt = -1;
    bool quoted = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'\'') {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (hourAt < 0 && (c == u'h' || c == u'H' || c == u'K' || c == u'k')) {
            hourLetter = c;
            hourAt = i;
            cycle.padded = i + 1 < pattern.size() && pattern[i + 1] == c;
        } else if (periodAt < 0 && (c == u'a' || c == u'b' || c == u'B' || c == u'A' || c == u'p' || c == u'P')) {
            periodAt = i;
        }
    }
    // "h": 1 to 12, "K": 0 to 11, both with the day's halves; "H" and "k" (read as
    // "H") count the whole day.
    if (hourLetter == u'h' || hourLetter == u'K') {
        cycle.first = hourLetter == u'h' ? 1 : 0;
        cycle.last = cycle.first + 11;
        cycle.am = am;
        cycle.pm = pm;
        cycle.periodFirst = periodAt >= 0 && periodAt < hourAt;
    }
    return cycle;
}

} // namespace

int ClockText::HourCycle::shownHour(int hourOfDay) const
{
    hourOfDay = std::clamp(hourOfDay, 0, 23);
    if (!twelveHour())
        return hourOfDay;
    const int half = hourOfDay % 12;
    return first == 1 && half == 0 ? 12 : half;
}

int ClockText::HourCycle::hourOfDay(int shown, bool afterNoon) const
{
    if (!twelveHour())
        return std::clamp(shown, 0, 23);
    return std::clamp(shown, first, last) % 12 + (afterNoon ? 12 : 0);
}

QString ClockText::HourCycle::hourText(int shown) const
{
    return padded ? QStringLiteral("%1").arg(shown, 2, 10, QLatin1Char('0')) : QString::number(shown);
}

struct ClockText::Formats {
    QLocale qtLocale;
    QTimeZone qtZone;
    icu::Locale locale;
    std::unique_ptr<icu::SimpleDateFormat> time;
    // The same pattern on a zone without clock changes, for a bare time of day.
    std::unique_ptr<icu::SimpleDateFormat> timeOfDay;
    std::unique_ptr<icu::SimpleDateFormat> date;

    QDateTime local(EpochSeconds moment) const
    {
        return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(moment * 1000), qtZone);
    }
};

ClockText::ClockText(const QLocale& locale, const QTimeZone& zone)
    : m_formats(std::make_unique<Formats>())
{
    m_formats->qtLocale = locale;
    m_formats->qtZone = zone.isValid() ? zone : QTimeZone::systemTimeZone();
    m_formats->locale = icu::Locale(locale.bcp47Name().toUtf8().constData());
    const QByteArray zoneID = m_formats->qtZone.id();
    std::unique_ptr<icu::TimeZone> icuZone(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zoneID.constData())));
    // "j": the locale's own hour, 12 or 24, with its day-period marker where it has one.
    m_formats->time = formatFor(m_formats->locale, *icuZone, "jmm");
    m_formats->date = formatFor(m_formats->locale, *icuZone, "EEEEdMMMM");
    m_formats->timeOfDay = formatFor(m_formats->locale, *icu::TimeZone::getGMT(), "jmm");
}

ClockText::~ClockText() = default;

QString ClockText::time(EpochSeconds moment) const
{
    if (!m_formats->time)
        return qtShortTime(m_formats->qtLocale, m_formats->local(moment).time());
    icu::UnicodeString out;
    m_formats->time->format(moment * 1000.0, out);
    return fromUnicode(out);
}

QString ClockText::time(QTime timeOfDay) const
{
    if (!timeOfDay.isValid())
        return {};
    if (!m_formats->timeOfDay)
        return qtShortTime(m_formats->qtLocale, timeOfDay);
    icu::UnicodeString out;
    m_formats->timeOfDay->format(double(timeOfDay.msecsSinceStartOfDay()), out);
    return fromUnicode(out);
}

QString ClockText::date(EpochSeconds moment) const
{
    if (!m_formats->date)
        return m_formats->qtLocale.toUpper(m_formats->qtLocale.toString(m_formats->local(moment).date(),
                                                                        QStringLiteral("dddd d MMMM")));
    icu::UnicodeString out;
    m_formats->date->format(moment * 1000.0, out);
    out.toUpper(m_formats->locale);
    return fromUnicode(out);
}

ClockText::HourCycle ClockText::hourCycle() const
{
    const QLocale& qtLocale = m_formats->qtLocale;
    if (!m_formats->timeOfDay)
        return cycleOfPattern(qtLocale.timeFormat(QLocale::ShortFormat), qtLocale.amText(), qtLocale.pmText());
    icu::UnicodeString pattern;
    m_formats->timeOfDay->toPattern(pattern);
    int32_t count = 0;
    const icu::UnicodeString* halves = m_formats->timeOfDay->getDateFormatSymbols()->getAmPmStrings(count);
    return cycleOfPattern(fromUnicode(pattern), count > 0 ? fromUnicode(halves[0]) : qtLocale.amText(),
                          count > 1 ? fromUnicode(halves[1]) : qtLocale.pmText());
}
