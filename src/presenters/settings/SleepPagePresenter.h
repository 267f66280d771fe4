#pragma once

#include <QLocale>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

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
};
