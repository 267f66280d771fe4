/*
 * Each show method opens its widget's corner menu at the click's screen point, rounded to whole
 * pixels; a null widget opens nothing.
 */
#include "WidgetMenus.h"

#include "ui/menus/CornerWidgetMenus.h"

void WidgetMenus::showSleep(SleepWidgetPresenter* widget, QPointF screenPoint)
{
    if (widget)
        showSleepMenu(*widget, screenPoint.toPoint());
}

void WidgetMenus::showAlarm(AlarmWidgetPresenter* widget, QPointF screenPoint)
{
    if (widget)
        showAlarmMenu(*widget, screenPoint.toPoint());
}

void WidgetMenus::showSpeakers(PlayingOnWidgetPresenter* widget, QPointF screenPoint)
{
    if (widget)
        showSpeakerMenu(*widget, screenPoint.toPoint());
}
