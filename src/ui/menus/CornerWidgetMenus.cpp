/*
 * Builds full screen's corner-widget menus: each make function fills a styled QMenu with a header
 * and ActionItems whose handlers hold a QPointer to the presenter and do nothing once it is gone,
 * and each show function tells the presenter of the click before popping the menu up.
 */
#include "CornerWidgetMenus.h"

#include "ActionItem.h"
#include "MenuParts.h"
#include "MenuStyle.h"
#include "SpeakerMenu.h"
#include "WidgetMenu.h"

#include "presenters/fullscreen/widgets/AlarmWidgetPresenter.h"
#include "presenters/fullscreen/widgets/PlayingOnWidgetPresenter.h"
#include "presenters/fullscreen/widgets/SleepWidgetPresenter.h"
#include "radio/Speakers.h"
#include "sleep/SleepAlarm.h"

#include <QMenu>
#include <QPointer>

QMenu* makeSleepMenu(SleepWidgetPresenter& widget, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    MenuStyle::apply(*menu);
    MenuParts::addHeader(*menu, widget.menuHeader());
    // The widget may go (full screen closes) while the menu is open.
    const QPointer<SleepWidgetPresenter> target(&widget);
    // One item per preset, each capturing its minutes by value.
    for (const int minutes : SleepAlarm::presets) {
        menu->addAction(new ActionItem(SleepWidgetPresenter::presetTitle(minutes), [target, minutes] {
            if (target)
                target->startSleep(minutes);
        }, menu));
    }
    // Whether a timer runs is read once, when the menu is built; the menu does not change while it
    // is open.
    if (widget.sleep().isSleeping()) {
        menu->addSeparator();
        menu->addAction(new ActionItem(QStringLiteral("Stop Sleep Timer"), [target] {
            if (target)
                target->stopSleep();
        }, menu));
    }
    return menu;
}

QMenu* makeAlarmMenu(AlarmWidgetPresenter& widget, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    MenuStyle::apply(*menu);
    MenuParts::addHeader(*menu, widget.menuHeader());
    const QPointer<AlarmWidgetPresenter> target(&widget);
    auto* toggle = new ActionItem(widget.toggleTitle(), [target] {
        if (target)
            target->toggleAlarm();
    }, menu);
    // The check mark likewise reflects the alarm's state when the menu was built.
    MenuParts::setChecked(*toggle, widget.toggleChecked());
    menu->addAction(toggle);
    menu->addSeparator();
    menu->addAction(new ActionItem(QStringLiteral("Alarm Settings…"), [target] {
        if (target)
            target->openSettings();
    }, menu));
    return menu;
}

void showSleepMenu(SleepWidgetPresenter& widget, const std::optional<QPoint>& clickAt)
{
    widget.clicked();
    popUpWidgetMenu(makeSleepMenu(widget), clickAt);
}

void showAlarmMenu(AlarmWidgetPresenter& widget, const std::optional<QPoint>& clickAt)
{
    widget.clicked();
    popUpWidgetMenu(makeAlarmMenu(widget), clickAt);
}

void showSpeakerMenu(PlayingOnWidgetPresenter& widget, const std::optional<QPoint>& clickAt)
{
    widget.menuOpened();
    const QPointer<Speakers> speakers(&widget.airPlay());
    // The menu is built only when refresh answers; the QPointer covers Speakers going away before
    // then, and clickAt is copied in because the caller's reference may be gone by then.
    widget.airPlay().refresh([speakers, clickAt](const Speakers::SpeakerList& devices) {
        if (speakers)
            popUpWidgetMenu(makeSpeakerMenu(*speakers, devices), clickAt);
    });
}
