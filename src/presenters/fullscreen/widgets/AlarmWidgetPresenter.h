#pragma once

#include "platform/time/ClockText.h"
#include "platform/time/LocalTime.h"
#include "platform/time/Scheduler.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class FullScreenState;
class Lineup;
class StationList;
class SleepAlarm;

// "Today", "Tomorrow", else the weekday's full name, for a moment seen at `now`.
QString alarmDayText(EpochSeconds moment, EpochSeconds now, const LocalTime& localTime = LocalTime(),
                     const QLocale& locale = QLocale());

// The alarm corner widget: a card with the next ring's time, day and station; an
// idle "Alarm off" pill while the controls are up (`live`) and nothing rings; the
// placeholder in the widget editor; else nothing. Its menu switches the alarm or
// opens its settings. Besides the alarm's own changes it reads the clock again at
// midnight and once a ring has passed, so "Today" and a rung alarm never linger.
class AlarmWidgetPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the corner layer")
    Q_PROPERTY(bool live READ live WRITE setLive NOTIFY changed)
    Q_PROPERTY(bool editing READ editing WRITE setEditing NOTIFY changed)
    Q_PROPERTY(bool showsCard READ showsCard NOTIFY changed)
    Q_PROPERTY(bool showsPill READ showsPill NOTIFY changed)
    Q_PROPERTY(bool showsPlaceholder READ showsPlaceholder NOTIFY changed)
    Q_PROPERTY(QString ringTime READ ringTime NOTIFY changed)
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    Q_PROPERTY(QString help READ help CONSTANT)

public:
    AlarmWidgetPresenter(const Lineup& lineup, const StationList& stationList, SleepAlarm& sleep,
                         FullScreenState& state, QObject* parent = nullptr, const QLocale& locale = QLocale(),
                         const QTimeZone& zone = QTimeZone::systemTimeZone());
    ~AlarmWidgetPresenter() override;

    bool live() const { return m_live; }
    void setLive(bool live);
    bool editing() const { return m_editing; }
    void setEditing(bool editing);

    bool showsCard() const;
    bool showsPill() const { return !showsCard() && m_live; }
    bool showsPlaceholder() const { return !showsCard() && !m_live && m_editing; }
    // The next ring in the clock's hour-and-minute form; empty without one.
    QString ringTime() const;
    // The ring's day, " · ", and the station.
    QString detail() const;
    QString help() const { return QStringLiteral("Alarm"); }
    // The station the alarm plays, named from the current dial only.
    QString stationText() const;

    // The menu: the alarm's summary as header, the switch item, then the settings.
    QString menuHeader() const;
    QString toggleTitle() const;
    bool toggleChecked() const;
    // Each first shows the controls.
    void toggleAlarm();
    void openSettings();
    void clicked();

Q_SIGNALS:
    void changed();

private:
    // Tells the view, and waits for the next midnight or the ring after the next.
    void redraw();
    void armNextChange();

    const Lineup& m_lineup;
    const StationList& m_stationList;
    SleepAlarm& m_sleep;
    FullScreenState& m_state;
    QLocale m_locale;
    LocalTime m_localTime;
    ClockText m_clockText;
    bool m_live = false;
    bool m_editing = false;
    TimerId m_nextChange = 0;
};
