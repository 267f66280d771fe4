#pragma once

#include "presenters/fullscreen/AlarmWidgetPresenter.h"
#include "presenters/fullscreen/PlayingOnWidgetPresenter.h"
#include "presenters/fullscreen/SleepWidgetPresenter.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// What a corner widget's click calls in QML: its menu, popped up at the pointer.
class WidgetMenus : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(WidgetMenus)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE void showSleep(SleepWidgetPresenter* widget);
    Q_INVOKABLE void showAlarm(AlarmWidgetPresenter* widget);
    Q_INVOKABLE void showSpeakers(PlayingOnWidgetPresenter* widget);
};
