#include "SleepAlarm.h"

#include "platform/files/Defaults.h"
#include "radio/Lineup.h"
#include "radio/Radio.h"
#include "radio/RadioDefaults.h"
#include "radio/Station.h"
#include "radio/Tuner.h"

#include <QRandomGenerator>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace {

constexpr double sleepTickSeconds = 5.0;
constexpr double sleepFadeSeconds = 20.0;
constexpr int sleepFadeSteps = 13;
constexpr double restoreDelaySeconds = 1.5;
constexpr double alarmCheckSeconds = 30.0;
constexpr double ringWindowSeconds = 120.0;
constexpr double ringGuardSeconds = 180.0;
constexpr double fadeInDelaySeconds = 2.0;
constexpr int fadeInSteps = 40;
constexpr double fadeInStepSeconds = 1.5;
// A quieter volume than this would make the alarm too soft to wake anyone.
constexpr qint64 quietestWakeVolume = 15;
constexpr int wakeVolume = 60;

const QList<int> workdays{2, 3, 4, 5, 6};

int volumeOf(qint64 volume)
{
    return int(std::clamp<qint64>(volume, 0, 100));
}

// Days from the defaults: an array of integers, else the workdays.
QList<int> storedDays(const std::optional<QVariantList>& stored)
{
    if (!stored)
        return workdays;
    QList<int> days;
    for (const QVariant& item : *stored) {
        if (item.metaType() != QMetaType::fromType<qint64>())
            return workdays;
        const qint64 day = item.value<qint64>();
        if (day < INT_MIN || day > INT_MAX)
            return workdays;
        days.append(int(day));
    }
    return days;
}

QList<int> asSet(QList<int> days)
{
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    return days;
}

} // namespace

SleepAlarm::SleepAlarm(Radio& radio, Services services, QObject* parent)
    : QObject(parent)
    , m_radio(radio)
    , m_music(services.music ? *services.music : MusicBridge::shared())
    , m_power(services.power ? std::move(services.power) : std::make_unique<LogindPowerEvents>())
    , m_inhibitor(services.inhibitor ? std::move(services.inhibitor) : std::make_unique<LogindSleepInhibitor>())
    , m_localTime(services.localTime.value_or(LocalTime()))
    , m_locale(services.locale.value_or(QLocale()))
    , m_now(Clock::shared().now())
{
    readSettings();
    m_alarmTimer = Scheduler::shared().every(alarmCheckSeconds, this, [this] { checkAlarm(); });
    connect(m_power.get(), &PowerEvents::woke, this, &SleepAlarm::checkAlarm);
    updateKeepAwake();
}

SleepAlarm::~SleepAlarm()
{
    Scheduler& scheduler = Scheduler::shared();
    for (const TimerId timer : {m_tick, m_alarmTimer, m_fade}) {
        if (timer)
            scheduler.cancel(timer);
    }
}

int SleepAlarm::fadeVolume(int from, int to, int step, int steps)
{
    if (steps <= 0)
        return to;
    // Integer arithmetic, truncating toward zero; 64 bits so no product overflows.
    return int(qint64(from) + qint64(to - from) * step / steps);
}

// --- Sleep timer -------------------------------------------------------------------

int SleepAlarm::minutesLeft() const
{
    if (!m_sleepEnd)
        return 0;
    const double minutes = std::ceil((*m_sleepEnd - m_now) / 60.0);
    // A timer set for an enormous number of minutes reads as the largest count.
    return int(std::clamp(minutes, 1.0, double(INT_MAX)));
}

void SleepAlarm::setSleepState(std::optional<EpochSeconds> end, EpochSeconds now)
{
    const int minutesBefore = minutesLeft();
    const bool endMoved = end != m_sleepEnd;
    const bool nowMoved = now != m_now;
    m_sleepEnd = end;
    m_now = now;
    if (endMoved)
        Q_EMIT sleepEndChanged();
    if (nowMoved)
        Q_EMIT nowChanged();
    if (minutesLeft() != minutesBefore)
        Q_EMIT minutesLeftChanged();
}

void SleepAlarm::startSleep(qint64 minutes)
{
    const EpochSeconds now = Clock::shared().now();
    // In doubles: any count of minutes gives an end in the right direction, never a
    // wrapped one.
    abortFadeOut();
    setSleepState(now + double(minutes) * 60.0, now);
    Scheduler& scheduler = Scheduler::shared();
    if (m_tick)
        scheduler.cancel(m_tick);
    m_tick = scheduler.every(sleepTickSeconds, this, [this] { sleepTick(); });
    if (!m_radio.tuner().isOn())
        m_radio.switchOn();
}

void SleepAlarm::cancelSleep()
{
    stopSleepTimer();
    abortFadeOut();
}

void SleepAlarm::stopSleepTimer()
{
    setSleepState(std::nullopt, m_now);
    if (m_tick) {
        Scheduler::shared().cancel(m_tick);
        m_tick = 0;
    }
}

void SleepAlarm::sleepTick()
{
    setSleepState(m_sleepEnd, Clock::shared().now());
    if (!m_sleepEnd)
        return;
    // The user turned the radio off: the timer has nothing left to do.
    if (!m_radio.tuner().isOn()) {
        stopSleepTimer();
        return;
    }
    if (m_now >= *m_sleepEnd - sleepFadeSeconds) {
        stopSleepTimer();
        fadeOutAndStop();
    }
}

void SleepAlarm::fadeOutAndStop()
{
    MusicBridge& music = m_music;
    const quint64 round = ++m_fadeOutRound;
    m_music.run(
        MusicBridge::Priority::Normal, this, [&music] { return music.userVolume(); },
        [this, round](const MusicResult<qint64>& read) {
            if (round != m_fadeOutRound)
                return;  // cancelled, or a new timer, while Music answered
            if (!read) {
                m_radio.turnOff();
                return;
            }
            const int volume = volumeOf(*read);
            m_fadeOutFrom = volume;
            startFade(volume, 0, sleepFadeSteps, sleepFadeSeconds / sleepFadeSteps, [this, volume] {
                // Music pauses at volume 0 and gets the user's volume back afterwards.
                m_fadeOutFrom.reset();
                m_radio.turnOff();
                Scheduler::shared().after(restoreDelaySeconds, this, [this, volume] { queueVolume(volume); });
            });
        });
}

void SleepAlarm::abortFadeOut()
{
    ++m_fadeOutRound;
    const std::optional<int> from = std::exchange(m_fadeOutFrom, std::nullopt);
    if (!from)
        return;
    if (m_fade) {
        Scheduler::shared().cancel(m_fade);
        m_fade = 0;
    }
    queueVolume(*from);
}

void SleepAlarm::queueVolume(int volume)
{
    MusicBridge& music = m_music;
    // Fire and forget: a step Music refuses leaves the volume for the next one.
    m_music.run(
        MusicBridge::Priority::Normal, this,
        [&music, volume] {
            Defaults::standard().remove(MusicBridge::fadeInVolumeKey);
            return music.setVolume(volume);
        },
        [](const MusicResult<void>&) {});
}

void SleepAlarm::startFade(int from, int to, int steps, double interval, std::function<void()> done)
{
    Scheduler& scheduler = Scheduler::shared();
    if (m_fade)
        scheduler.cancel(m_fade);
    auto step = std::make_shared<int>(0);
    m_fade = scheduler.every(interval, this, [this, from, to, steps, step, done = std::move(done)] {
        const int k = ++*step;
        queueVolume(fadeVolume(from, to, k, steps));
        if (k < steps)
            return;
        // A copy first: cancelling the timer may let go of this closure.
        const std::function<void()> completion = done;
        Scheduler::shared().cancel(m_fade);
        m_fade = 0;
        if (completion)
            completion();
    });
}

// --- Alarm settings ----------------------------------------------------------------

void SleepAlarm::readSettings()
{
    const Defaults& defaults = Defaults::standard();
    m_alarmOn = defaults.boolValue(alarmOnKey).value_or(false);
    const std::optional<qint64> hour = defaults.integerValue(alarmHourKey);
    m_alarmHour = hour && *hour >= 0 && *hour <= 23 ? int(*hour) : 7;
    const std::optional<qint64> minute = defaults.integerValue(alarmMinuteKey);
    m_alarmMinute = minute && *minute >= 0 && *minute <= 59 ? int(*minute) : 30;
    m_alarmDays = asSet(storedDays(defaults.arrayValue(alarmDaysKey)));
    m_alarmStation = defaults.stringValue(alarmStationKey).value_or(QString());
    m_fadeIn = defaults.boolValue(alarmFadeInKey).value_or(true);
    m_keepAwake = defaults.boolValue(alarmKeepAwakeKey).value_or(true);
}

void SleepAlarm::save()
{
    Defaults& defaults = Defaults::standard();
    defaults.setBool(alarmOnKey, m_alarmOn);
    defaults.setInteger(alarmHourKey, m_alarmHour);
    defaults.setInteger(alarmMinuteKey, m_alarmMinute);
    QVariantList days;
    for (const int day : m_alarmDays)
        days.append(QVariant(qint64(day)));
    defaults.setArray(alarmDaysKey, days);
    defaults.setString(alarmStationKey, m_alarmStation);
    defaults.setBool(alarmFadeInKey, m_fadeIn);
    defaults.setBool(alarmKeepAwakeKey, m_keepAwake);
}

void SleepAlarm::setAlarmOn(bool on)
{
    if (on != m_alarmOn) {
        m_alarmOn = on;
        Q_EMIT alarmOnChanged();
        Q_EMIT alarmSummaryChanged();
    }
    save();
    updateKeepAwake();
}

void SleepAlarm::setAlarmHour(int hour)
{
    hour = std::clamp(hour, 0, 23);
    if (hour != m_alarmHour) {
        m_alarmHour = hour;
        Q_EMIT alarmHourChanged();
        Q_EMIT alarmTimeChanged();
        Q_EMIT alarmSummaryChanged();
    }
    save();
}

void SleepAlarm::setAlarmMinute(int minute)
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

void SleepAlarm::setAlarmDays(const QList<int>& days)
{
    const QList<int> set = asSet(days);
    if (set != m_alarmDays) {
        m_alarmDays = set;
        Q_EMIT alarmDaysChanged();
        Q_EMIT alarmSummaryChanged();
    }
    save();
}

void SleepAlarm::setAlarmStation(const QString& station)
{
    if (station != m_alarmStation) {
        m_alarmStation = station;
        Q_EMIT alarmStationChanged();
    }
    save();
}

void SleepAlarm::setFadeIn(bool fadeIn)
{
    if (fadeIn != m_fadeIn) {
        m_fadeIn = fadeIn;
        Q_EMIT fadeInChanged();
    }
    save();
}

void SleepAlarm::setKeepAwake(bool keepAwake)
{
    if (keepAwake != m_keepAwake) {
        m_keepAwake = keepAwake;
        Q_EMIT keepAwakeChanged();
    }
    save();
    updateKeepAwake();
}

void SleepAlarm::updateKeepAwake()
{
    // No wake-up is scheduled with the system: a machine put to sleep by hand does
    // not wake for the alarm. Only idle sleep is held off.
    if (m_alarmOn && m_keepAwake) {
        if (!m_inhibitor->held())
            m_inhibitor->begin(keepAwakeReason);
    } else if (m_inhibitor->held()) {
        m_inhibitor->end();
    }
}

QDateTime SleepAlarm::alarmTime() const
{
    const EpochSeconds now = Clock::shared().now();
    const std::optional<EpochSeconds> today
        = m_localTime.timeOnDay(m_localTime.dayOf(now), m_alarmHour, m_alarmMinute);
    return m_localTime.dateTimeOf(today.value_or(now));
}

void SleepAlarm::setAlarmTime(const QDateTime& time)
{
    const QTime local = time.isValid() ? time.toTimeZone(m_localTime.zone()).time() : QTime();
    setAlarmHour(local.isValid() ? local.hour() : 7);
    setAlarmMinute(local.isValid() ? local.minute() : 0);
}

// --- Ringing -----------------------------------------------------------------------

std::optional<EpochSeconds> SleepAlarm::nextRing() const
{
    if (!m_alarmOn || m_alarmDays.isEmpty())
        return std::nullopt;
    const EpochSeconds now = Clock::shared().now();
    const QDate today = m_localTime.dayOf(now);
    // Eight days: with only today chosen and its time past, the ring a week later.
    for (int offset = 0; offset <= 7; ++offset) {
        const QDate day = today.addDays(offset);
        if (!day.isValid() || !m_alarmDays.contains(LocalTime::weekdayOf(day)))
            continue;
        const std::optional<EpochSeconds> ring = m_localTime.timeOnDay(day, m_alarmHour, m_alarmMinute);
        if (ring && *ring > now)
            return ring;
    }
    return std::nullopt;
}

const ClockText& SleepAlarm::clockText() const
{
    if (!m_clockText)
        m_clockText = std::make_unique<ClockText>(m_locale, m_localTime.zone());
    return *m_clockText;
}

QString SleepAlarm::alarmSummary() const
{
    if (!m_alarmOn)
        return QStringLiteral("Off");
    const std::optional<EpochSeconds> next = nextRing();
    if (!next)
        return QStringLiteral("Pick at least one day");
    const QDateTime ring = m_localTime.dateTimeOf(*next);
    const QString time = clockText().time(*next);
    const QDate today = m_localTime.dayOf(Clock::shared().now());
    if (ring.date() == today)
        return QStringLiteral("Rings today at ") + time;
    if (ring.date() == today.addDays(1))
        return QStringLiteral("Rings tomorrow at ") + time;
    return QStringLiteral("Rings ") + m_locale.dayName(ring.date().dayOfWeek(), QLocale::LongFormat)
           + QStringLiteral(" at ") + time;
}

void SleepAlarm::checkAlarm()
{
    if (!m_alarmOn)
        return;
    const EpochSeconds now = Clock::shared().now();
    const QDate today = m_localTime.dayOf(now);
    if (!m_alarmDays.contains(LocalTime::weekdayOf(today)))
        return;
    const std::optional<EpochSeconds> target = m_localTime.timeOnDay(today, m_alarmHour, m_alarmMinute);
    if (!target)
        return;
    const double late = now - *target;
    if (late < 0 || late >= ringWindowSeconds)
        return;
    // The window holds four checks; only the first of them rings.
    if (m_lastRing && now - *m_lastRing <= ringGuardSeconds)
        return;
    ring();
}

std::optional<qsizetype> SleepAlarm::alarmStationIndex() const
{
    const QList<Station>& stations = m_radio.lineup().stations();
    QList<qsizetype> candidates;
    for (qsizetype i = 0; i < stations.size(); ++i) {
        if (!stations[i].id.isEmpty())
            candidates.append(i);
    }
    if (candidates.isEmpty())
        return std::nullopt;
    const auto anyCandidate = [&candidates] {
        return candidates[qsizetype(QRandomGenerator::global()->bounded(qint64(candidates.size())))];
    };
    if (m_alarmStation == randomStation)
        return anyCandidate();
    const QString wanted = m_alarmStation.isEmpty()
                               ? Defaults::standard().stringValue(RadioDefaults::lastStation).value_or(QString())
                               : m_alarmStation;
    // The placeholder's empty id names no station; a missing one is gone.
    const qsizetype found = wanted.isEmpty() ? -1 : m_radio.lineup().stationIndex(wanted);
    return found >= 0 ? found : anyCandidate();
}

void SleepAlarm::ring()
{
    m_lastRing = Clock::shared().now();
    // A fade-out under way gives the volume back before the alarm reads it (the
    // queue keeps the order).
    cancelSleep();
    if (onRing)
        onRing();
    const std::optional<qsizetype> index = alarmStationIndex();
    if (!index)
        return;
    if (!m_fadeIn) {
        m_radio.tuneToIndex(int(*index));
        return;
    }
    const QString id = m_radio.lineup().stations().at(*index).id;
    MusicBridge& music = m_music;
    m_music.run(
        MusicBridge::Priority::Normal, this,
        [&music]() -> MusicResult<qint64> {
            const MusicResult<qint64> volume = music.userVolume();
            if (!volume)
                return volume;
            Defaults::standard().remove(MusicBridge::fadeInVolumeKey);
            if (const MusicResult<void> silenced = music.setVolume(0); !silenced)
                return silenced.error();
            return volume;
        },
        [this, id](const MusicResult<qint64>& read) {
            const int target = read && *read >= quietestWakeVolume ? volumeOf(*read) : wakeVolume;
            // The station list may have changed while Music answered.
            const qsizetype at = m_radio.lineup().stationIndex(id);
            if (at >= 0)
                m_radio.tuneToIndex(int(at));
            Scheduler::shared().after(fadeInDelaySeconds, this,
                                      [this, target] { startFade(0, target, fadeInSteps, fadeInStepSeconds, {}); });
        });
}
