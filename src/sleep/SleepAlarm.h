#pragma once

#include "music/MusicBridge.h"
#include "sleep/AlarmSettings.h"
#include "platform/time/Clock.h"
#include "platform/time/LocalTime.h"
#include "platform/desktop/PowerEvents.h"
#include "platform/time/Scheduler.h"
#include "platform/desktop/SleepInhibitor.h"

#include <QList>
#include <QLocale>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class Radio;

// What the sleep timer and the alarm use of the system. Anything left empty is
// the real one: the shared bridge, logind's wake-ups and idle inhibitor, the
// system's time zone and the default locale.
struct SleepAlarmServices {
    MusicBridge* music = nullptr;
    std::unique_ptr<PowerEvents> power;
    std::unique_ptr<SleepInhibitor> inhibitor;
    std::optional<LocalTime> localTime;
    std::optional<QLocale> locale;
};

// The sleep timer and the radio alarm: one instance for the life of the process,
// holding the radio without owning it. Main thread only; Music is reached through
// jobs on the Music queue.
//
// The sleep timer lets the radio play for a number of minutes, fades Music out over
// the last 20 s, turns the radio off and gives Music its volume back. It lives in
// memory only: a relaunch starts without one.
//
// The alarm rings at a set time on chosen weekdays: it shows the player, tunes a
// station and fades the volume in. Its settings are a part of their own
// (settings()), written to the defaults on every set.
class SleepAlarm : public QObject {
    Q_OBJECT
    Q_PROPERTY(AlarmSettings* settings READ settingsObject CONSTANT)
    Q_PROPERTY(bool isSleeping READ isSleeping NOTIFY sleepEndChanged)
    Q_PROPERTY(int minutesLeft READ minutesLeft NOTIFY minutesLeftChanged)

public:
    // The sleep durations offered to the user, in minutes.
    static inline const QList<int> presets{15, 30, 45, 60, 90};
    static inline const QString keepAwakeReason = QStringLiteral("Mivaro alarm is set");

    using Services = SleepAlarmServices;

    // Reads the alarm's settings, starts the 30-second alarm check, listens for
    // wake-ups and takes the keep-awake hold when the alarm wants it.
    explicit SleepAlarm(Radio& radio, Services services = {}, QObject* parent = nullptr);
    ~SleepAlarm() override;

    // Run when the alarm rings, before the station is tuned: shows the player.
    std::function<void()> onRing;

    // --- Sleep timer -----------------------------------------------------------------

    // Starts the timer (or starts it again) to end `minutes` from now, turning the
    // radio on when it is off. During the fade-out of an ending timer, that fade
    // stops and the volume it started from comes back first. Any number is taken: 0 or less ends at the first tick,
    // and a huge one simply does not end soon.
    void startSleep(qint64 minutes);
    // Stops the timer. During the fade-out before the end, the fade stops, the
    // volume it started from comes back and the radio stays on.
    void cancelSleep();
    bool isSleeping() const { return m_sleepEnd.has_value(); }
    // 0 when idle, else the minutes left rounded up, at least 1.
    int minutesLeft() const;
    // When the timer ends on the wall clock, as of the last sleep tick. The timer
    // itself counts time that passes (the monotonic clock): a wall clock set forward
    // or back moves this date with it, never the time left.
    const std::optional<EpochSeconds>& sleepEnd() const { return m_sleepEnd; }
    // The time of the last sleep tick, which the remaining time is counted against.
    EpochSeconds now() const { return m_now; }

    // --- Alarm -------------------------------------------------------------------------

    AlarmSettings& settings() { return *m_settings; }
    const AlarmSettings& settings() const { return *m_settings; }

    // Rings now: ends a sleep timer, runs onRing, tunes the alarm's station and
    // fades the volume in when asked to.
    Q_INVOKABLE void ring();
    // Rings when the alarm's time passed less than 2 minutes ago on a chosen day and
    // it did not ring in the last 3 minutes. Run every 30 s and on every wake-up.
    void checkAlarm();

    // The volume of step k of a fade from `from` to `to` in `steps` steps.
    static int fadeVolume(int from, int to, int step, int steps);

Q_SIGNALS:
    void sleepEndChanged();
    void nowChanged();
    void minutesLeftChanged();

private:
    AlarmSettings* settingsObject() const { return m_settings; }
    void updateKeepAwake();

    void setSleepState(std::optional<EpochSeconds> end, EpochSeconds now);
    void stopSleepTimer();
    // Stops a sleep fade-out under way (or about to start) and puts back the volume
    // it started from, so that nothing reads the half-faded level as the user's.
    void abortFadeOut();
    void sleepTick();
    void fadeOutAndStop();
    // Starts a fade of Music's volume, replacing any fade under way.
    void startFade(int from, int to, int steps, double interval, std::function<void()> done);
    void queueVolume(int volume);

    // The index in the radio's stations of the station the alarm tunes; none when
    // only the placeholder is there.
    std::optional<qsizetype> alarmStationIndex() const;

    Radio& m_radio;
    MusicBridge& m_music;
    std::unique_ptr<PowerEvents> m_power;
    std::unique_ptr<SleepInhibitor> m_inhibitor;
    AlarmSettings* m_settings;

    std::optional<EpochSeconds> m_sleepEnd;
    EpochSeconds m_now = 0;
    // Where the timer ends on the monotonic clock, while it runs.
    double m_sleepEndMonotonic = 0;

    TimerId m_tick = 0;
    TimerId m_alarmTimer = 0;
    TimerId m_fade = 0;
    // The volume the sleep fade-out started from, while it runs.
    std::optional<int> m_fadeOutFrom;
    // Counts the fade-outs begun or stopped: a volume read answered for an older
    // one starts nothing.
    quint64 m_fadeOutRound = 0;
    std::optional<EpochSeconds> m_lastRing;
};
