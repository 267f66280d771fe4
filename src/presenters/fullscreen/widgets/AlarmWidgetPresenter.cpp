/*
 * Presents the next alarm for its corner widget: the ring time, a day word and the station, plus
 * the menu's toggle. Any alarm setting, the sleep state's now, the lineup or the station selection
 * changing calls redraw, which rearms one timer and emits changed. The timer fires at the earlier
 * of the next local midnight and one second past the ring, so the day word and a passed ring
 * follow the clock. Taps and menu actions show the controls first.
 */
#include "AlarmWidgetPresenter.h"

#include "presenters/fullscreen/FullScreenState.h"

#include "radio/Lineup.h"
#include "radio/StationList.h"
#include "sleep/SleepAlarm.h"

// Local calendar days are compared, not 24-hour spans: a ring at 00:30 seen at 23:50 reads
// "Tomorrow"; later days get the locale's long weekday name.
QString alarmDayText(EpochSeconds moment, EpochSeconds now, const LocalTime& localTime, const QLocale& locale)
{
    const QDate day = localTime.dayOf(moment);
    const QDate today = localTime.dayOf(now);
    if (day == today)
        return QStringLiteral("Today");
    if (day == today.addDays(1))
        return QStringLiteral("Tomorrow");
    return locale.dayName(day.dayOfWeek(), QLocale::LongFormat);
}

AlarmWidgetPresenter::AlarmWidgetPresenter(const Lineup& lineup, const StationList& stationList, SleepAlarm& sleep,
                                           FullScreenState& state, QObject* parent, const QLocale& locale,
                                           const QTimeZone& zone)
    : QObject(parent)
    , m_lineup(lineup)
    , m_stationList(stationList)
    , m_sleep(sleep)
    , m_state(state)
    , m_locale(locale)
    , m_localTime(zone)
    , m_clockText(locale, zone)
{
    // The five alarm settings the texts and the ring depend on.
    for (const auto signal : {&AlarmSettings::alarmSummaryChanged, &AlarmSettings::alarmOnChanged,
                              &AlarmSettings::alarmDaysChanged, &AlarmSettings::alarmStationChanged,
                              &AlarmSettings::alarmTimeChanged})
        connect(&sleep.settings(), signal, this, &AlarmWidgetPresenter::redraw);
    connect(&sleep, &SleepAlarm::nowChanged, this, &AlarmWidgetPresenter::redraw);
    connect(&m_lineup, &Lineup::stationsChanged, this, &AlarmWidgetPresenter::redraw);
    for (const auto signal : {&StationList::selectedIDsChanged, &StationList::dialIDChanged})
        connect(&m_stationList, signal, this, &AlarmWidgetPresenter::redraw);
    // The first timer is armed at construction; later ones by each redraw.
    armNextChange();
}

AlarmWidgetPresenter::~AlarmWidgetPresenter()
{
    // No timer is left pending past the presenter.
    Scheduler::shared().cancel(m_nextChange);
}

void AlarmWidgetPresenter::redraw()
{
    armNextChange();
    Q_EMIT changed();
}

void AlarmWidgetPresenter::armNextChange()
{
    Scheduler& scheduler = Scheduler::shared();
    // Cancelling first keeps at most one timer pending.
    scheduler.cancel(m_nextChange);
    m_nextChange = 0;
    const std::optional<EpochSeconds> ring = m_sleep.settings().nextRing();
    if (!ring)
        return;
    const EpochSeconds now = Clock::shared().now();
    const QDate tomorrow = m_localTime.dayOf(now).addDays(1);
    // startOfDay can fail; one day from now stands in then. With now 22:00 and a ring at 06:00,
    // the timer fires at midnight, then rearms for 06:00:01.
    EpochSeconds next = m_localTime.startOfDay(tomorrow).value_or(now + 86400);
    // Just past the ring: the alarm then names its next one.
    next = std::min(next, *ring + 1);
    // At least one second, so a ring or midnight already past does not fire at once again and
    // again.
    m_nextChange = scheduler.after(std::max(next - now, 1.0), this, [this] {
        m_nextChange = 0;
        redraw();
    });
}

void AlarmWidgetPresenter::setLive(bool live)
{
    if (live == m_live)
        return;
    m_live = live;
    // Unlike setEditing, becoming live rearms the timer too.
    redraw();
}

void AlarmWidgetPresenter::setEditing(bool editing)
{
    if (editing == m_editing)
        return;
    m_editing = editing;
    Q_EMIT changed();
}

bool AlarmWidgetPresenter::showsCard() const
{
    // The card shows only while a next ring exists.
    return m_sleep.settings().nextRing().has_value();
}

QString AlarmWidgetPresenter::ringTime() const
{
    const std::optional<EpochSeconds> ring = m_sleep.settings().nextRing();
    return ring ? m_clockText.time(*ring) : QString();
}

QString AlarmWidgetPresenter::detail() const
{
    const std::optional<EpochSeconds> ring = m_sleep.settings().nextRing();
    if (!ring)
        return {};
    return alarmDayText(*ring, Clock::shared().now(), m_localTime, m_locale) + QStringLiteral(" · ") + stationText();
}

QString AlarmWidgetPresenter::stationText() const
{
    const QString& station = m_sleep.settings().alarmStation();
    // An empty id means the last station; an id is named only when it is among the selected
    // stations, otherwise it reads "Your station".
    if (station.isEmpty())
        return QStringLiteral("Last station");
    if (station == AlarmSettings::randomStation)
        return QStringLiteral("Random station");
    for (const Station& candidate : m_stationList.selectedStations()) {
        if (candidate.id == station)
            return candidate.name;
    }
    return QStringLiteral("Your station");
}

QString AlarmWidgetPresenter::menuHeader() const
{
    return m_sleep.settings().alarmSummary();
}

QString AlarmWidgetPresenter::toggleTitle() const
{
    // The configured alarm time is used, not the next ring, so the title has a time even while the
    // alarm is off.
    const QString time = m_clockText.time(m_sleep.settings().alarmTime().time());
    return (m_sleep.settings().alarmOn() ? QStringLiteral("Alarm On (") : QStringLiteral("Turn On Alarm (")) + time + u')';
}

bool AlarmWidgetPresenter::toggleChecked() const
{
    return m_sleep.settings().alarmOn();
}

void AlarmWidgetPresenter::toggleAlarm()
{
    m_state.showControls();
    // The setter saves every alarm setting and takes or drops the keep-awake hold.
    m_sleep.settings().setAlarmOn(!m_sleep.settings().alarmOn());
}

void AlarmWidgetPresenter::openSettings()
{
    m_state.showControls();
    // Without the callback the tap only shows the controls.
    if (m_state.openSettings)
        m_state.openSettings(SettingsPage::Sleep);
}

void AlarmWidgetPresenter::clicked()
{
    m_state.showControls();
}
