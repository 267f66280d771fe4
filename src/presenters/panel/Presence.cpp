/*
 * Answers the taskbar and tray questions by reading the defaults on every call; staying out of the
 * taskbar forces the tray icon on, whatever its own key says.
 */
#include "Presence.h"

#include "platform/files/Defaults.h"
#include "presenters/panel/PanelController.h"

bool Presence::showInTaskbar(const Defaults& defaults)
{
    return defaults.boolValue(PanelController::showInTaskbarKey).value_or(false);
}

bool Presence::trayIconShown(const Defaults& defaults)
{
    if (!showInTaskbar(defaults))
        return true;
    return defaults.boolValue(trayIconKey).value_or(true);
}

Qt::WindowType Presence::windowType(bool inTaskbar)
{
    return inTaskbar ? Qt::Window : Qt::Tool;
}
