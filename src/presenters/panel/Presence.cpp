#include "Presence.h"

#include "platform/files/Defaults.h"
#include "presenters/panel/PanelController.h"

bool Presence::showInDock(const Defaults& defaults)
{
    return defaults.boolValue(PanelController::showInDockKey).value_or(false);
}

bool Presence::menuBarIconShown(const Defaults& defaults)
{
    if (!showInDock(defaults))
        return true;
    return defaults.boolValue(menuBarIconKey).value_or(true);
}

Qt::WindowType Presence::windowType(bool inTaskbar)
{
    return inTaskbar ? Qt::Window : Qt::Tool;
}
