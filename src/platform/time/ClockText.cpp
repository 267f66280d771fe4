#include "platform/time/ClockText.h"

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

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

} // namespace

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
