#include "PresenceController.h"

#include "presenters/panel/Presence.h"
#include "WindowController.h"
#include "ui/tray/TrayIcon.h"
#include "ui/windows/FloatingPanel.h"

#include "look/AppIcon.h"
#include "platform/files/Defaults.h"
#include "presenters/panel/PanelController.h"

PresenceController::PresenceController(Defaults& defaults, WindowController& windows, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_windows(windows)
{
}

void PresenceController::setPanel(FloatingPanel* panel)
{
    m_panel = panel;
    // In its place from the start: a change of flags later may unmap it.
    if (m_panel)
        m_panel->setInTaskbar(Presence::showInTaskbar(m_defaults));
}

void PresenceController::setTray(TrayIcon* tray)
{
    m_tray = tray;
    // Shown at once, tray or not: Qt docks it when a tray starts later.
    if (m_tray)
        m_tray->setVisible(Presence::trayIconShown(m_defaults));
}

bool PresenceController::trayIconShown() const
{
    return trayRunning() && Presence::trayIconShown(m_defaults);
}

bool PresenceController::trayRunning() const
{
    return m_tray && m_tray->available();
}

void PresenceController::apply(bool initial)
{
    if (!m_panel || !m_tray)
        return;
    const bool inTaskbar = Presence::showInTaskbar(m_defaults);
    if (initial && !inTaskbar) {
        m_tray->setVisible(true);
        return;
    }
    const bool settingsShown = m_windows.settingsShown();
    m_panel->setInTaskbar(inTaskbar);
    // The taskbar shows the current picture from the moment the window enters it.
    AppIcon::apply(true);
    // Set with or without a tray now: one that starts later docks the icon only when wanted.
    m_tray->setVisible(Presence::trayIconShown(m_defaults));
    if (onApplied)
        onApplied();
    if (initial)
        return;
    m_windows.bringPlayerBack(settingsShown);
}

void PresenceController::setFlag(bool flag, const QString& key)
{
    m_defaults.setBool(key, flag);
    apply(false);
}

void PresenceController::showInTaskbarFromTip()
{
    setFlag(true, PanelController::showInTaskbarKey);
}
