#pragma once

#include "platform/time/Clock.h"
#include "platform/time/ClockText.h"
#include "platform/time/LocalTime.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

// The radio alarm's seven settings and when they make it ring. Read from the
// defaults when made and written back whole on every set. Main thread only.
class AlarmSettings : public QObject {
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

public:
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

    // Reads the settings; days and times are those of `localTime`, texts in `locale`.
    AlarmSettings(const LocalTime& localTime, const QLocale& locale, QObject* parent = nullptr);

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
    // The alarm's time on the day of `now` when it is on and that day is chosen.
    std::optional<EpochSeconds> ringOnDayOf(EpochSeconds now) const;
    // One line for menus and widgets: "Off", "Pick at least one day" or when it rings.
    QString alarmSummary() const;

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

private:
    void readSettings();
    void save();

    LocalTime m_localTime;
    QLocale m_locale;
    // Made at the first time it writes: its formats take longer to make than the
    // rest of the alarm, and with the alarm off nothing asks for one.
    mutable std::unique_ptr<ClockText> m_clockText;
    const ClockText& clockText() const;

    bool m_alarmOn = false;
    int m_alarmHour = 7;
    int m_alarmMinute = 30;
    QList<int> m_alarmDays;
    QString m_alarmStation;
    bool m_fadeIn = true;
    bool m_keepAwake = true;
};
