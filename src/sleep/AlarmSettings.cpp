/*
 * Holds the radio alarm's settings, loading them from the defaults in the constructor and writing
 * all of them back on every setter call, and works out from them the next ring, the ring on a
 * given day and a one-line summary. Stored values that are missing, of the wrong type or out of
 * range fall back to fixed values when read. Setters emit their own signal and any derived one
 * (time, summary) only on a real change, but save either way. Times are built on days and zones
 * from the LocalTime given at construction.
 */
#include "AlarmSettings.h"

#include "platform/files/Defaults.h"

#include <algorithm>
#include <climits>

namespace {

// The days used when no usable list is stored.
const QList<int> workdays{2, 3, 4, 5, 6};

// Days from the defaults: an array of integers, else the workdays.
QList<int> storedDays(const std::optional<QVariantList>& stored)
{
    // A stored but empty array is kept as no days, not replaced by the workdays.
    if (!stored)
        return workdays;
    QList<int> days;
    for (const QVariant& item : *stored) {
        // One item of another type, or outside int, rejects the whole stored list rather than
        // dropping that item.
        if (item.metaType() != QMetaType::fromType<qint64>())
            return workdays;
        const qint64 day = item.value<qint64>();
        if (day < INT_MIN || day > INT_MAX)
            return workdays;
        days.append(int(day));
    }
    return days;
}

// Sorts and removes repeats, e.g. {6, 2, 2} becomes {2, 6}; numbers outside the weekday range are
// left in.
QList<int> asSet(QList<int> days)
{
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    return days;
}

} // namespace

AlarmSettings::AlarmSettings(const LocalTime& localTime, const QLocale& locale, QObject* parent)
    : QObject(parent)
    , m_localTime(localTime)
    , m_locale(locale)
{
    readSettings();
}

void AlarmSettings::readSettings()
{
    const Defaults& defaults = Defaults::standard();
    m_alarmOn = defaults.boolValue(alarmOnKey).value_or(false);
    const std::optional<qint64> hour = defaults.integerValue(alarmHourKey);
    // Unlike the setters, which clamp, an out-of-range stored value falls back to the default: a
    // stored 25 gives 7, not 23.
    m_alarmHour = hour && *hour >= 0 && *hour <= 23 ? int(*hour) : 7;
    const std::optional<qint64> minute = defaults.integerValue(alarmMinuteKey);
    m_alarmMinute = minute && *minute >= 0 && *minute <= 59 ? int(*minute) : 30;
    m_alarmDays = asSet(storedDays(defaults.arrayValue(alarmDaysKey)));
    m_alarmStation = defaults.stringValue(alarmStationKey).value_or(QString());
    m_fadeIn = defaults.boolValue(alarmFadeInKey).value_or(true);
    m_keepAwake = defaults.boolValue(alarmKeepAwakeKey).value_or(true);
}

void AlarmSettings::save()
{
    Defaults& defaults = Defaults::standard();
    defaults.setBool(alarmOnKey, m_alarmOn);
    defaults.setInteger(alarmHourKey, m_alarmHour);
    defaults.setInteger(alarmMinuteKey, m_alarmMinute);
    // Days go out as qint64, the only type storedDays accepts back.
    QVariantList days;
    for (const int day : m_alarmDays)
        days.append(QVariant(qint64(day)));
    defaults.setArray(alarmDaysKey, days);
    defaults.setString(alarmStationKey, m_alarmStation);
    defaults.setBool(alarmFadeInKey, m_fadeIn);
    defaults.setBool(alarmKeepAwakeKey, m_keepAwake);
}

void AlarmSettings::setAlarmOn(bool on)
{
    if (on != m_alarmOn) {
        m_alarmOn = on;
        Q_EMIT alarmOnChanged();
        // The summary depends on on/off, time and days, so those setters also emit
        // alarmSummaryChanged; station, fade-in and keep-awake do not.
        Q_EMIT alarmSummaryChanged();
    }
    // Saves even when nothing changed, so every set rewrites all seven keys.
    save();
}

void AlarmSettings::setAlarmHour(int hour)
{
    // A picker sending 25 stores 23; -1 stores 0.
    hour = std::clamp(hour, 0, 23);
    if (hour != m_alarmHour) {
        m_alarmHour = hour;
        Q_EMIT alarmHourChanged();
        Q_EMIT alarmTimeChanged();
        Q_EMIT alarmSummaryChanged();
    }
    save();
}

void AlarmSettings::setAlarmMinute(int minute)
{
    minute = std::clamp(minute, 0, 59);
    if (minute != m_alarmMinute) {
        m_alarmMinute = minute;
        Q_EMIT alarmMinuteChanged();
        Q_EMIT alarmTimeChanged();
        Q_EMIT alarmSummaryChanged();
    }
    save();
}

void AlarmSettings::setAlarmDays(const QList<int>& days)
{
    const QList<int> set = asSet(days);
    if (set != m_alarmDays) {
        m_alarmDays = set;
        Q_EMIT alarmDaysChanged();
        Q_EMIT alarmSummaryChanged();
    }
    save();
}

void AlarmSettings::setAlarmStation(const QString& station)
{
    if (station != m_alarmStation) {
        m_alarmStation = station;
        Q_EMIT alarmStationChanged();
    }
    save();
}

void AlarmSettings::setFadeIn(bool fadeIn)
{
    if (fadeIn != m_fadeIn) {
        m_fadeIn = fadeIn;
        Q_EMIT fadeInChanged();
    }
    save();
}

void AlarmSettings::setKeepAwake(bool keepAwake)
{
    if (keepAwake != m_keepAwake) {
        m_keepAwake = keepAwake;
        Q_EMIT keepAwakeChanged();
    }
    save();
}

QDateTime AlarmSettings::alarmTime() const
{
    const EpochSeconds now = Clock::shared().now();
    const std::optional<EpochSeconds> today
        = m_localTime.timeOnDay(m_localTime.dayOf(now), m_alarmHour, m_alarmMinute);
    return m_localTime.dateTimeOf(today.value_or(now));
}

void AlarmSettings::setAlarmTime(const QDateTime& time)
{
    const QTime local = time.isValid() ? time.toTimeZone(m_localTime.zone()).time() : QTime();
    // Two separate setters: each saves and emits on its own, so listeners can see the new hour
    // with the old minute in between. An invalid moment gives 7:00, not the 7:30 read as the
    // default.
    setAlarmHour(local.isValid() ? local.hour() : 7);
    setAlarmMinute(local.isValid() ? local.minute() : 0);
}

std::optional<EpochSeconds> AlarmSettings::nextRing() const
{
    if (!m_alarmOn || m_alarmDays.isEmpty())
        return std::nullopt;
    const EpochSeconds now = Clock::shared().now();
    const QDate today = m_localTime.dayOf(now);
    // Eight days: with only today chosen and its time past, the ring a week later.
    for (int offset = 0; offset <= 7; ++offset) {
        const QDate day = today.addDays(offset);
        // Days whose weekday is not chosen, or whose date is invalid, are skipped.
        if (!day.isValid() || !m_alarmDays.contains(LocalTime::weekdayOf(day)))
            continue;
        const std::optional<EpochSeconds> ring = m_localTime.timeOnDay(day, m_alarmHour, m_alarmMinute);
        // Strictly after now: a ring at this very second is already past and the search moves on.
        if (ring && *ring > now)
            return ring;
    }
    return std::nullopt;
}

std::optional<EpochSeconds> AlarmSettings::ringOnDayOf(EpochSeconds now) const
{
    if (!m_alarmOn)
        return std::nullopt;
    const QDate today = m_localTime.dayOf(now);
    // Does not compare with now; the caller decides whether the time is near enough to ring.
    if (!m_alarmDays.contains(LocalTime::weekdayOf(today)))
        return std::nullopt;
    return m_localTime.timeOnDay(today, m_alarmHour, m_alarmMinute);
}

QString AlarmSettings::alarmSummary() const
{
    if (!m_alarmOn)
        return QStringLiteral("Off");
    const std::optional<EpochSeconds> next = nextRing();
    // Also reached when the days hold only numbers that match no weekday.
    if (!next)
        return QStringLiteral("Pick at least one day");
    const QDateTime ring = m_localTime.dateTimeOf(*next);
    const QString time = clockText().time(*next);
    const QDate today = m_localTime.dayOf(Clock::shared().now());
    if (ring.date() == today)
        return QStringLiteral("Rings today at ") + time;
    if (ring.date() == today.addDays(1))
        return QStringLiteral("Rings tomorrow at ") + time;
    // The day name uses Qt's own weekday numbering from the date, not the stored day numbers.
    return QStringLiteral("Rings ") + m_locale.dayName(ring.date().dayOfWeek(), QLocale::LongFormat)
           + QStringLiteral(" at ") + time;
}

const ClockText& AlarmSettings::clockText() const
{
    // Built only at the first call, which comes from alarmSummary with the alarm on.
    if (!m_clockText)
        m_clockText = std::make_unique<ClockText>(m_locale, m_localTime.zone());
    return *m_clockText;
}
