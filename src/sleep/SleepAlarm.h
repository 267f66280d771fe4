#pragma once

#include "music/MusicBridge.h"
#include "platform/time/Clock.h"
#include "platform/time/ClockText.h"
#include "platform/time/LocalTime.h"
#include "platform/desktop/PowerEvents.h"
#include "platform/time/Scheduler.h"
#include "platform/desktop/SleepInhibitor.h"

#include <QDateTime>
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
// station and fades the volume in. Its seven settings are written to the defaults
// on every set.
class SleepAlarm : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool alarmOn READ alarmOn WRITE setAlarmOn NOTIFY alarmOnChanged)
    Q_PROPERTY(int alarmHour READ alarmHour WRITE setAlarmHour NOTIFY alarmHourChanged)
    Q_PROPERTY(int alarmMinute READ alarmMinute WRITE setAlarmMinute NOTIFY alarmMinuteChanged)
    Q_PROPERTY(QList<int> alarmDays READ alarmDays WRITE setAlarmDays NOTIFY alarmDaysChanged)
    Q_PROPERTY(QString alarmStation READ alarmStation WRITE setAlarmStation NOTIFY alarmStationChanged)
    Q_PROPERTY(bool fadeIn READ fadeIn WRITE setFadeIn NOTIFY fadeInChanged)
    Q_PROPERTY(bool keepAwake READ keepAwake WRITE setKeepAwake NOTIFY keepAwakeChanged)
    Q_PROPERTY(QDateTime alarmTime READ alarmTime WRITE setAlarmTime NOTIFY alarmTimeChanged)
    Q_PROPERTY(QString alarmSummary READ alarmSummary NOTIFY alarmSummaryChanged)
    Q_PROPERTY(bool isSleeping READ isSleeping NOTIFY sleepEndChanged)
    Q_PROPERTY(int minutesLeft READ minutesLeft NOTIFY minutesLeftChanged)

public:
    // The sleep durations offered to the user, in minutes.
    static inline const QList<int> presets{15, 30, 45, 60, 90};

    // The alarm's keys in the defaults.
    static inline const QString alarmOnKey = QStringLiteral("alarmOn");
    static inline const QString alarmHourKey = QStringLiteral("alarmHour");
    static inline const QString alarmMinuteKey = QStringLiteral("alarmMinute");
    static inline const QString alarmDaysKey = QStringLiteral("alarmDays");
    static inline const QString alarmStationKey = QStringLiteral("alarmStation");
    static inline const QString alarmFadeInKey = QStringLiteral("alarmFadeIn");
    static inline const QString alarmKeepAwakeKey = QStringLiteral("alarmKeepAwake");
    // alarmStation's value for a random station; the empty text means the last one tuned.
    static inline const QString randomStation = QStringLiteral("random");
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
    const std::optional<EpochSeconds>& sleepEnd() const { return m_sleepEnd; }
    // The time of the last sleep tick, which the remaining time is counted against.
    EpochSeconds now() const { return m_now; }

    // --- Alarm -------------------------------------------------------------------------

    bool alarmOn() const { return m_alarmOn; }
    void setAlarmOn(bool on);
    int alarmHour() const { return m_alarmHour; }
    // Kept within 0...23.
    void setAlarmHour(int hour);
    int alarmMinute() const { return m_alarmMinute; }
    // Kept within 0...59.
    void setAlarmMinute(int minute);
    // Weekdays, 1 = Sunday ... 7 = Saturday, ascending and without repeats.
    const QList<int>& alarmDays() const { return m_alarmDays; }
    void setAlarmDays(const QList<int>& days);
    // Empty: the last station tuned; randomStation; or a station id.
    const QString& alarmStation() const { return m_alarmStation; }
    void setAlarmStation(const QString& station);
    bool fadeIn() const { return m_fadeIn; }
    void setFadeIn(bool fadeIn);
    // Keep the machine from idle sleep while the alarm is on.
    bool keepAwake() const { return m_keepAwake; }
    void setKeepAwake(bool keepAwake);

    // Today at the alarm's time, for time pickers (now when it cannot be built).
    QDateTime alarmTime() const;
    // Takes the hour and minute of the given moment in local time (7:00 for an invalid one).
    void setAlarmTime(const QDateTime& time);

    // The next moment the alarm will ring, if any.
    std::optional<EpochSeconds> nextRing() const;
    // One line for menus and widgets: "Off", "Pick at least one day" or when it rings.
    QString alarmSummary() const;

    // Rings now: ends a sleep timer, runs onRing, tunes the alarm's station and
    // fades the volume in when asked to.
    Q_INVOKABLE void ring();
    // Rings when the alarm's time passed less than 2 minutes ago on a chosen day and
    // it did not ring in the last 3 minutes. Run every 30 s and on every wake-up.
    void checkAlarm();

    // The volume of step k of a fade from `from` to `to` in `steps` steps.
    static int fadeVolume(int from, int to, int step, int steps);

Q_SIGNALS:
    void alarmOnChanged();
    void alarmHourChanged();
    void alarmMinuteChanged();
    void alarmDaysChanged();
    void alarmStationChanged();
    void fadeInChanged();
    void keepAwakeChanged();
    void alarmTimeChanged();
    void alarmSummaryChanged();
    void sleepEndChanged();
    void nowChanged();
    void minutesLeftChanged();

private:
    void readSettings();
    void save();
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
    LocalTime m_localTime;
    QLocale m_locale;
    // Made at the first time it writes: its formats take longer to make than the
    // rest of the alarm, and with the alarm off nothing asks for one.
    mutable std::unique_ptr<ClockText> m_clockText;
    const ClockText& clockText() const;

    std::optional<EpochSeconds> m_sleepEnd;
    EpochSeconds m_now = 0;
    bool m_alarmOn = false;
    int m_alarmHour = 7;
    int m_alarmMinute = 30;
    QList<int> m_alarmDays;
    QString m_alarmStation;
    bool m_fadeIn = true;
    bool m_keepAwake = true;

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
