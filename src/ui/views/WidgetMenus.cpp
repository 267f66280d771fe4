#include "WidgetMenus.h"

#include "ui/app/CornerWidgetMenus.h"

void WidgetMenus::showSleep(SleepWidgetPresenter* widget)
{
    if (widget)
        showSleepMenu(*widget);
}

void WidgetMenus::showAlarm(AlarmWidgetPresenter* widget)
{
    if (widget)
        showAlarmMenu(*widget);
}

void WidgetMenus::showSpeakers(PlayingOnWidgetPresenter* widget)
{
    if (widget)
        showSpeakerMenu(*widget);
}
