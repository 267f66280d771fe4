#pragma once

#include <QString>
#include <Qt>

class Defaults;

// Where Mivaro shows itself: in the taskbar ("showInDock") and in the tray
// ("menuBarIcon"). Read from the defaults at every ask, never cached, so the
// settings window and the launch always agree.
namespace Presence {

inline const QString trayIconKey = QStringLiteral("menuBarIcon");

// "showInDock" as a bool; absent or of another type: false.
bool showInTaskbar(const Defaults& defaults);
// Whether the tray icon is wanted: always while Mivaro stays out of the taskbar
// (it would have no way in otherwise); else "menuBarIcon", true unless it is
// the bool false.
bool trayIconShown(const Defaults& defaults);

// The one switch between the two: a window in the taskbar is a normal window
// (it carries the app icon there); out of it, a tool window, which taskbars skip.
Qt::WindowType windowType(bool inTaskbar);

} // namespace Presence
