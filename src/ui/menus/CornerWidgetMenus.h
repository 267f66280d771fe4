#pragma once

#include <QPoint>

#include <optional>

class AlarmWidgetPresenter;
class PlayingOnWidgetPresenter;
class QMenu;
class QWidget;
class SleepWidgetPresenter;

// The menus of full screen's corner widgets, built afresh at each click.

// "Sleep Timer" (or the minutes left) as header, one item per preset and, while a
// timer runs, a separator and "Stop Sleep Timer".
QMenu* makeSleepMenu(SleepWidgetPresenter& widget, QWidget* parent = nullptr);
// The alarm's summary as header, the switch item with the alarm's time, a separator
// and "Alarm Settings…".
QMenu* makeAlarmMenu(AlarmWidgetPresenter& widget, QWidget* parent = nullptr);

// The clicks, at their point on the screen: each shows the controls, then pops its
// menu up there through popUpWidgetMenu. The speaker menu waits for Music's fresh
// device list (the radio's "Music didn't answer" without one).
void showSleepMenu(SleepWidgetPresenter& widget, const std::optional<QPoint>& clickAt);
void showAlarmMenu(AlarmWidgetPresenter& widget, const std::optional<QPoint>& clickAt);
void showSpeakerMenu(PlayingOnWidgetPresenter& widget, const std::optional<QPoint>& clickAt);
