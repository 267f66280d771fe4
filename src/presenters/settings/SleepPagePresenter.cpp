/*
 * Backs the Sleep & Alarm page by reading the sleep timer and alarm settings of a SleepAlarm and
 * writing the user's choices back to them. Signals of the timer, the alarm settings, the lineup
 * and the station list all lead to the one changed signal, so QML reads every NOTIFY property
 * again on any of them. Weekdays stay in the stored Sunday-first numbering and become Qt's
 * Monday-first days only to ask the locale for names. The locale's hour cycle is built on first
 * use and cached.
 */
#include "SleepPagePresenter.h"

#include "PickerOptions.h"

#include "radio/Lineup.h"
#include "radio/StationList.h"
#include "sleep/SleepAlarm.h"

#include <QVariantMap>

namespace {

constexpr int presetMinutes[] = {15, 30, 45, 60, 90};

// Qt numbers the week Monday 1 … Sunday 7; the stored days run Sunday 1 … Saturday 7.
int storedDay(Qt::DayOfWeek day)
{
    // Monday 1 gives 2, Saturday 6 gives 7, and Sunday 7 wraps through 0 to 1.
    return int(day) % 7 + 1;
}

Qt::DayOfWeek qtDay(int stored)
{
    // Undoes storedDay: stored 1 gives 6 % 7 + 1 = 7, Sunday; stored 2 gives 7 % 7 + 1 = 1,
    // Monday.
    return Qt::DayOfWeek((stored + 5) % 7 + 1);
}

} // namespace

SleepPagePresenter::SleepPagePresenter(const Lineup& lineup, const StationList& stationList, SleepAlarm& sleep,
                                       QLocale locale, QObject* parent)
    : QObject(parent)
    , m_lineup(lineup)
    , m_stationList(stationList)
    , m_sleep(sleep)
    , m_locale(std::move(locale))
{
    for (auto signal : {&SleepAlarm::sleepEndChanged, &SleepAlarm::minutesLeftChanged})
        connect(&sleep, signal, this, &SleepPagePresenter::changed);
    for (auto signal : {&AlarmSettings::alarmOnChanged, &AlarmSettings::alarmHourChanged,
                        &AlarmSettings::alarmMinuteChanged, &AlarmSettings::alarmDaysChanged,
                        &AlarmSettings::alarmStationChanged, &AlarmSettings::fadeInChanged,
                        &AlarmSettings::keepAwakeChanged, &AlarmSettings::alarmSummaryChanged})
        connect(&sleep.settings(), signal, this, &SleepPagePresenter::changed);
    connect(&m_lineup, &Lineup::focusedChanged, this, &SleepPagePresenter::changed);
    connect(&m_lineup, &Lineup::stationsChanged, this, &SleepPagePresenter::changed);
    connect(&m_stationList, &StationList::selectedIDsChanged, this, &SleepPagePresenter::changed);
}

bool SleepPagePresenter::sleeping() const
{
    return m_sleep.isSleeping();
}

QString SleepPagePresenter::sleepTitle() const
{
    if (!sleeping())
        return QStringLiteral("Stop the radio after…");
    return QStringLiteral("Stops in %1 min").arg(m_sleep.minutesLeft());
}

QString SleepPagePresenter::sleepDetail() const
{
    if (!sleeping())
        return QStringLiteral("Starts the radio if it's off.");
    const Station& station = m_lineup.focusedStation();
    // A placeholder focused station is named generically rather than by its own name.
    const QString name = station.isPlaceholder() ? QStringLiteral("the radio") : station.name;
    return QStringLiteral("Playing %1 until then.").arg(name);
}

QVariantList SleepPagePresenter::presets()
{
    QVariantList list;
    for (int minutes : presetMinutes)
        list.append(QVariantMap{{QStringLiteral("minutes"), minutes}, {QStringLiteral("label"), presetLabel(minutes)}});
    return list;
}

QString SleepPagePresenter::presetLabel(int minutes)
{
    if (minutes < 60)
        return QStringLiteral("%1m").arg(minutes);
    if (minutes == 60)
        return QStringLiteral("1h");
    return QStringLiteral("1½h");
}

bool SleepPagePresenter::alarmOn() const
{
    return m_sleep.settings().alarmOn();
}

QString SleepPagePresenter::alarmSummary() const
{
    return m_sleep.settings().alarmSummary();
}

int SleepPagePresenter::alarmHour() const
{
    return m_sleep.settings().alarmHour();
}

int SleepPagePresenter::alarmMinute() const
{
    return m_sleep.settings().alarmMinute();
}

const ClockText::HourCycle& SleepPagePresenter::hours() const
{
    // Built once and kept in the mutable cache, so the const getters can share it.
    if (!m_hours)
        m_hours = ClockText(m_locale).hourCycle();
    return *m_hours;
}

QStringList SleepPagePresenter::periodLabels() const
{
    // A 24-hour clock has no periods, so the picker gets no AM/PM labels.
    if (!hours().twelveHour())
        return {};
    return {hours().am, hours().pm};
}

int SleepPagePresenter::alarmShownHour() const
{
    return hours().shownHour(alarmHour());
}

int SleepPagePresenter::alarmPeriod() const
{
    // The period comes from the stored 24-hour hour, not from the shown hour.
    return ClockText::HourCycle::afterNoon(alarmHour()) ? 1 : 0;
}

QString SleepPagePresenter::minuteText(int minute)
{
    // Pads to two digits: 5 gives "05".
    return QStringLiteral("%1").arg(minute, 2, 10, QLatin1Char('0'));
}

QList<int> SleepPagePresenter::weekOrder() const
{
    const int first = storedDay(m_locale.firstDayOfWeek());
    QList<int> days;
    for (int i = 0; i < 7; ++i)
        days.append((first + i - 1) % 7 + 1);
    return days;
}

QVariantList SleepPagePresenter::dayButtons() const
{
    const QList<int> on = m_sleep.settings().alarmDays();
    QVariantList buttons;
    for (int day : weekOrder()) {
        // The button's day value stays in stored numbering, the same as alarmDays, so "on" and
        // toggleDay agree with it.
        const Qt::DayOfWeek weekday = qtDay(day);
        buttons.append(QVariantMap{{QStringLiteral("day"), day},
                                   {QStringLiteral("letter"), m_locale.standaloneDayName(weekday, QLocale::NarrowFormat)},
                                   {QStringLiteral("name"), m_locale.standaloneDayName(weekday, QLocale::LongFormat)},
                                   {QStringLiteral("on"), on.contains(day)}});
    }
    return buttons;
}

QVariantList SleepPagePresenter::stationOptions() const
{
    // The fixed entries come first, so the stations start at index 3; Last Station stores an empty
    // string.
    QVariantList options{PickerOptions::option(QStringLiteral("Last Station"), QString()),
                         PickerOptions::option(QStringLiteral("Random Station"), AlarmSettings::randomStation),
                         PickerOptions::divider()};
    for (const Station& station : m_stationList.selectedStations())
        options.append(PickerOptions::option(station.name, station.id));
    return options;
}

int SleepPagePresenter::stationIndex() const
{
    // A stored station that is no longer selected is none of the entries.
    return PickerOptions::indexOf(stationOptions(), m_sleep.settings().alarmStation());
}

bool SleepPagePresenter::fadeIn() const
{
    return m_sleep.settings().fadeIn();
}

bool SleepPagePresenter::keepAwake() const
{
    return m_sleep.settings().keepAwake();
}

void SleepPagePresenter::startSleep(int minutes)
{
    m_sleep.startSleep(minutes);
}

void SleepPagePresenter::cancelSleep()
{
    m_sleep.cancelSleep();
}

void SleepPagePresenter::setAlarmOn(bool on)
{
    m_sleep.settings().setAlarmOn(on);
}

void SleepPagePresenter::setAlarmClock(int hour, int minute)
{
    m_sleep.settings().setAlarmHour(hour);
    m_sleep.settings().setAlarmMinute(minute);
}

void SleepPagePresenter::setAlarmShownHour(int shownHour)
{
    // Keeps the current half of the day and swaps only the shown hour; setAlarmPeriod below does
    // the reverse and keeps the shown hour.
    m_sleep.settings().setAlarmHour(hours().hourOfDay(shownHour, alarmPeriod() == 1));
}

void SleepPagePresenter::setAlarmPeriod(int period)
{
    m_sleep.settings().setAlarmHour(hours().hourOfDay(alarmShownHour(), period == 1));
}

void SleepPagePresenter::toggleDay(int day)
{
    QList<int> days = m_sleep.settings().alarmDays();
    // A present day is removed with all its copies, whatever its number; only 1…7 can be added, so
    // any other number leaves the list as it was but still writes it back.
    if (days.contains(day))
        days.removeAll(day);
    else if (day >= 1 && day <= 7)
        days.append(day);
    m_sleep.settings().setAlarmDays(days);
}

void SleepPagePresenter::chooseStation(int index)
{
    const std::optional<QVariant> value = PickerOptions::valueAt(stationOptions(), index);
    // Nothing is stored for a divider or an index out of range, yet the signal is needed because
    // the picker has already moved to the tapped row.
    if (!value) {
        Q_EMIT changed();  // the picker shows the stored choice again
        return;
    }
    // The option's value is a station id, the random marker or the empty Last Station value.
    m_sleep.settings().setAlarmStation(value->toString());
}

void SleepPagePresenter::setFadeIn(bool on)
{
    m_sleep.settings().setFadeIn(on);
}

void SleepPagePresenter::setKeepAwake(bool on)
{
    m_sleep.settings().setKeepAwake(on);
}

void SleepPagePresenter::ring()
{
    m_sleep.ring();
}
