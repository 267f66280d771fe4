#pragma once

class QWindow;

// Asks an X11 window manager to leave a window out of the taskbar and the pager,
// or to take it back (_NET_WM_STATE_SKIP_TASKBAR, _NET_WM_STATE_SKIP_PAGER).
// Qt's tool type alone is not enough: taskbars list a utility window that has no
// window it is transient for. Does nothing on other window systems, nor before
// the window's native window exists: ask again when it shows.
namespace TaskbarHint {

void setSkipped(QWindow& window, bool skipped);

} // namespace TaskbarHint
