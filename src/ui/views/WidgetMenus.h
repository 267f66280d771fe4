#pragma once

#include "presenters/fullscreen/widgets/AlarmWidgetPresenter.h"
#include "presenters/fullscreen/widgets/PlayingOnWidgetPresenter.h"
#include "presenters/fullscreen/widgets/SleepWidgetPresenter.h"

#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

// What a corner widget's click calls in QML: its menu, popped up at the click's
// point on the screen.
class WidgetMenus : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(WidgetMenus)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE void showSleep(SleepWidgetPresenter* widget, QPointF screenPoint);
    Q_INVOKABLE void showAlarm(AlarmWidgetPresenter* widget, QPointF screenPoint);
    Q_INVOKABLE void showSpeakers(PlayingOnWidgetPresenter* widget, QPointF screenPoint);
};
