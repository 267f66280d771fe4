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

int volumeOf(qint64 volume)
{
    return int(std::clamp<qint64>(volume, 0, 100));
}

} // namespace

SleepAlarm::SleepAlarm(Radio& radio, Services services, QObject* parent)
    : QObject(parent)
    , m_radio(radio)
    , m_music(services.music ? *services.music : MusicBridge::shared())
    , m_power(services.power ? std::move(services.power) : std::make_unique<LogindPowerEvents>())
    , m_inhibitor(services.inhibitor ? std::move(services.inhibitor) : std::make_unique<LogindSleepInhibitor>())
    , m_settings(new AlarmSettings(services.localTime.value_or(LocalTime()), services.locale.value_or(QLocale()), this))
    , m_now(Clock::shared().now())
{
    connect(m_settings, &AlarmSettings::alarmOnChanged, this, &SleepAlarm::updateKeepAwake);
    connect(m_settings, &AlarmSettings::keepAwakeChanged, this, &SleepAlarm::updateKeepAwake);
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
    const Clock& clock = Clock::shared();
    const EpochSeconds now = clock.now();
    // In doubles: any count of minutes gives an end in the right direction, never a
    // wrapped one.
    const double seconds = double(minutes) * 60.0;
    abortFadeOut();
    m_sleepEndMonotonic = clock.monotonic() + seconds;
    setSleepState(now + seconds, now);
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
    if (!m_sleepEnd)
        return;
    // What is left counts on the monotonic clock; the date of the end follows the wall
    // clock when that was set, not the two clocks' drift of a few milliseconds a tick.
    const Clock& clock = Clock::shared();
    const EpochSeconds now = clock.now();
    const double left = m_sleepEndMonotonic - clock.monotonic();
    const EpochSeconds end = now + left;
    setSleepState(std::abs(end - *m_sleepEnd) < 1.0 ? *m_sleepEnd : end, now);
    // The user turned the radio off: the timer has nothing left to do.
    if (!m_radio.tuner().isOn()) {
        stopSleepTimer();
        return;
    }
    if (left <= sleepFadeSeconds) {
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

// --- Alarm ------------------------------------------------------------------------

void SleepAlarm::updateKeepAwake()
{
    // No wake-up is scheduled with the system: a machine put to sleep by hand does
    // not wake for the alarm. Only idle sleep is held off.
    if (m_settings->alarmOn() && m_settings->keepAwake()) {
        if (!m_inhibitor->held())
            m_inhibitor->begin(keepAwakeReason);
    } else if (m_inhibitor->held()) {
        m_inhibitor->end();
    }
}

void SleepAlarm::checkAlarm()
{
    const EpochSeconds now = Clock::shared().now();
    const std::optional<EpochSeconds> target = m_settings->ringOnDayOf(now);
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
    if (m_settings->alarmStation() == AlarmSettings::randomStation)
        return anyCandidate();
    const QString& station = m_settings->alarmStation();
    const QString wanted = station.isEmpty()
                               ? Defaults::standard().stringValue(RadioDefaults::lastStation).value_or(QString())
                               : station;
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
    if (!m_settings->fadeIn()) {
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
