#pragma once

#include "platform/time/ClockText.h"

#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class Lineup;
class StationList;
class SleepAlarm;

// The Sleep & Alarm page: the sleep timer's row and presets, the alarm's
// settings, the day buttons in the locale's week and the station picker.
class SleepPagePresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the settings scene")
    Q_PROPERTY(bool sleeping READ sleeping NOTIFY changed)
    Q_PROPERTY(QString sleepTitle READ sleepTitle NOTIFY changed)
    Q_PROPERTY(QString sleepDetail READ sleepDetail NOTIFY changed)
    // Entries {minutes, label}.
    Q_PROPERTY(QVariantList presets READ presets CONSTANT)
    Q_PROPERTY(bool alarmOn READ alarmOn NOTIFY changed)
    Q_PROPERTY(QString alarmSummary READ alarmSummary NOTIFY changed)
    Q_PROPERTY(int alarmHour READ alarmHour NOTIFY changed)
    Q_PROPERTY(int alarmMinute READ alarmMinute NOTIFY changed)
    // The time picker counts hours as the locale's short time does: 1...12 with AM
    // and PM in US English (periodLabels [AM, PM], empty on a 24-hour clock).
    Q_PROPERTY(int hourFrom READ hourFrom CONSTANT)
    Q_PROPERTY(int hourTo READ hourTo CONSTANT)
    Q_PROPERTY(QStringList periodLabels READ periodLabels CONSTANT)
    Q_PROPERTY(bool periodFirst READ periodFirst CONSTANT)
    Q_PROPERTY(int alarmShownHour READ alarmShownHour NOTIFY changed)
    // 0 before noon, 1 after.
    Q_PROPERTY(int alarmPeriod READ alarmPeriod NOTIFY changed)
    // The week in the locale's order: entries {day (1 = Sunday … 7 = Saturday), letter, name, on}.
    Q_PROPERTY(QVariantList dayButtons READ dayButtons NOTIFY changed)
    // Entries {label, value, divider}; a divider cannot be chosen.
    Q_PROPERTY(QVariantList stationOptions READ stationOptions NOTIFY changed)
    // -1: the stored station is none of the entries.
    Q_PROPERTY(int stationIndex READ stationIndex NOTIFY changed)
    Q_PROPERTY(bool fadeIn READ fadeIn NOTIFY changed)
    Q_PROPERTY(bool keepAwake READ keepAwake NOTIFY changed)

public:
    SleepPagePresenter(const Lineup& lineup, const StationList& stationList, SleepAlarm& sleep,
                       QLocale locale = QLocale(), QObject* parent = nullptr);

    bool sleeping() const;
    QString sleepTitle() const;
    QString sleepDetail() const;
    static QVariantList presets();
    // "15m" below an hour, "1h" for an hour, "1½h" beyond.
    static QString presetLabel(int minutes);
    bool alarmOn() const;
    QString alarmSummary() const;
    int alarmHour() const;
    int alarmMinute() const;
    int hourFrom() const { return hours().first; }
    int hourTo() const { return hours().last; }
    QStringList periodLabels() const;
    bool periodFirst() const { return hours().periodFirst; }
    int alarmShownHour() const;
    int alarmPeriod() const;
    // "7" in US English, "07" in German; the minute always has two digits.
    Q_INVOKABLE QString hourText(int shownHour) const { return hours().hourText(shownHour); }
    Q_INVOKABLE static QString minuteText(int minute);
    // The stored weekday numbers (1 = Sunday … 7 = Saturday) in the locale's order.
    QList<int> weekOrder() const;
    QVariantList dayButtons() const;
    QVariantList stationOptions() const;
    int stationIndex() const;
    bool fadeIn() const;
    bool keepAwake() const;

    Q_INVOKABLE void startSleep(int minutes);
    Q_INVOKABLE void cancelSleep();
    Q_INVOKABLE void setAlarmOn(bool on);
    Q_INVOKABLE void setAlarmClock(int hour, int minute);
    // The hour as the picker shows it, in the half of the day shown.
    Q_INVOKABLE void setAlarmShownHour(int shownHour);
    // 0 before noon, 1 after: the same shown hour in that half.
    Q_INVOKABLE void setAlarmPeriod(int period);
    Q_INVOKABLE void toggleDay(int day);
    // Picks the entry at this index; a divider or an index out of range does nothing.
    Q_INVOKABLE void chooseStation(int index);
    Q_INVOKABLE void setFadeIn(bool on);
    Q_INVOKABLE void setKeepAwake(bool on);
    Q_INVOKABLE void ring();

Q_SIGNALS:
    void changed();

private:
    const Lineup& m_lineup;
    const StationList& m_stationList;
    SleepAlarm& m_sleep;
    QLocale m_locale;
    // Read from the locale's short time at the first ask: its formats take longer to
    // make than the rest of the page.
    mutable std::optional<ClockText::HourCycle> m_hours;
    const ClockText::HourCycle& hours() const;
};
