#pragma once

#include <QObject>
#include <QString>

#include <functional>

class Defaults;
class FloatingPanel;
class TrayIcon;
class WindowController;

// Where Mivaro shows itself, applied: the player in the taskbar or not
// ("showInDock") and the tray icon shown or not ("menuBarIcon"), as the
// settings window's switches and the hidden-icon tip set them. The reads are
// Presence's; this decides when and to what they apply. Main thread only.
class PresenceController : public QObject {
    Q_OBJECT

public:
    PresenceController(Defaults& defaults, WindowController& windows, QObject* parent = nullptr);

    // The player panel and the tray icon, as the launch builds them: each takes
    // its place at once (in the taskbar or not; shown or not); until both are
    // there nothing applies.
    void setPanel(FloatingPanel* panel);
    void setTray(TrayIcon* tray);
    // Called after every applying (the settings window's mirrors refresh).
    std::function<void()> onApplied;

    // Whether the tray shows Mivaro's icon: wanted by the presence settings and a
    // tray there to show it (without one it counts as not shown).
    bool trayIconShown() const;
    // A tray runs to show the icon (a Linux desktop may have none).
    bool trayRunning() const;
    // Applies "showInDock" (the windows in the taskbar or not) and the tray icon's
    // visibility. At launch (`initial`) Mivaro outside the taskbar only shows its
    // icon; any later call brings the player back on the next turn, as windows
    // whose flags changed may have been unmapped.
    void apply(bool initial);
    // The settings window's switches: writes `flag` under `key` ("showInDock" or
    // "menuBarIcon") and applies the presence.
    void setFlag(bool flag, const QString& key);
    // The hidden-icon tip's "Show in Taskbar".
    void showInTaskbarFromTip();

private:
    Defaults& m_defaults;
    WindowController& m_windows;
    FloatingPanel* m_panel = nullptr;
    TrayIcon* m_tray = nullptr;
};
