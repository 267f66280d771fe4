#pragma once

#include "platform/time/ClockText.h"
#include "platform/time/Scheduler.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The clock corner widget: the time and the date, redrawn on every minute of the
// wall clock while the widget shows (and never otherwise).
class ClockWidgetPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the corner layer")
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    Q_PROPERTY(QString timeText READ timeText NOTIFY changed)
    Q_PROPERTY(QString dateText READ dateText NOTIFY changed)

public:
    explicit ClockWidgetPresenter(QObject* parent = nullptr, const QLocale& locale = QLocale(),
                                  const QTimeZone& zone = QTimeZone::systemTimeZone());
    ~ClockWidgetPresenter() override;

    bool shown() const { return m_timer != 0; }
    void setShown(bool shown);
    const QString& timeText() const { return m_time; }
    const QString& dateText() const { return m_date; }

Q_SIGNALS:
    void shownChanged();
    void changed();

private:
    void refresh();
    void armNextMinute();

    ClockText m_text;
    QString m_time;
    QString m_date;
    TimerId m_timer = 0;
};
