/*
 * Builds the dial menu from the radio's station list and pops it up; every item checks a QPointer
 * to the radio before acting.
 */
#include "DialMenu.h"

#include "ActionItem.h"
#include "MenuParts.h"

#include "radio/Dial.h"
#include "radio/Radio.h"
#include "radio/StationList.h"

#include <QMenu>
#include <QPointer>

QMenu* makeDialMenu(Radio& radio, OpenSettings openSettings, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    const QPointer<Radio> target(&radio);
    for (const Dial& dial : radio.stationList().dials()) {
        // Only the dial's id is captured, not the Dial itself.
        auto* item = new ActionItem(MenuParts::title(dial.name), [target, id = dial.id] {
            if (target)
                target->switchDial(id);
        }, menu);
        // The mark is set once, from the current dial when the menu is built.
        MenuParts::setChecked(*item, dial.id == radio.stationList().dialID());
        menu->addAction(item);
    }
    menu->addSeparator();
    menu->addAction(new ActionItem(QStringLiteral("New Dial"), [target] {
        if (target)
            target->addDial();
    }, menu));
    menu->addAction(new ActionItem(QStringLiteral("Edit Dials…"), [target, openSettings = std::move(openSettings)] {
        if (target && openSettings)
            openSettings(SettingsPage::Dials);
    }, menu));
    return menu;
}

void popUpDialMenu(Radio& radio, OpenSettings openSettings, const QPoint& globalPos)
{
    QMenu* menu = makeDialMenu(radio, std::move(openSettings));
    // The menu has no parent, so it frees itself on closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}
