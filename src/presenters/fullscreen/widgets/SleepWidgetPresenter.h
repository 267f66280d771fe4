#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class FullScreenState;
class SleepAlarm;

// The sleep-timer corner widget: the minutes left while a timer runs, an idle
// "Sleep timer" pill while the controls are up (`live`), the placeholder in the
// widget editor, else nothing. Its menu starts or stops the timer.
class SleepWidgetPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the corner layer")
    Q_PROPERTY(bool live READ live WRITE setLive NOTIFY changed)
    Q_PROPERTY(bool editing READ editing WRITE setEditing NOTIFY changed)
    Q_PROPERTY(bool showsPill READ showsPill NOTIFY changed)
    Q_PROPERTY(bool showsPlaceholder READ showsPlaceholder NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(bool dim READ dim NOTIFY changed)
    Q_PROPERTY(QString help READ help CONSTANT)

public:
    SleepWidgetPresenter(SleepAlarm& sleep, FullScreenState& state, QObject* parent = nullptr);

    bool live() const { return m_live; }
    void setLive(bool live);
    bool editing() const { return m_editing; }
    void setEditing(bool editing);

    bool showsPill() const;
    bool showsPlaceholder() const { return !showsPill() && m_editing; }
    QString symbol() const;
    QString text() const;
    bool dim() const;
    QString help() const { return QStringLiteral("Sleep timer"); }

    // The menu: its header, then one item per preset and, while a timer runs, "Stop
    // Sleep Timer" after a separator.
    QString menuHeader() const;
    // 15 Minutes, 1 Hour, 1 h 30 min.
    static QString presetTitle(int minutes);
    // Every action first shows the controls.
    void startSleep(int minutes);
    void stopSleep();
    // The click: shows the controls (the menu follows).
    void clicked();
    SleepAlarm& sleep() const { return m_sleep; }

Q_SIGNALS:
    void changed();

private:
    SleepAlarm& m_sleep;
    FullScreenState& m_state;
    bool m_live = false;
    bool m_editing = false;
};
