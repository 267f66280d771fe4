#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The full-screen window as its controller drives it, and the screens it may cover,
// named as the settings name them (QScreen::name()). At most one window exists: a
// window fading out is taken back when full screen opens again. Main thread only.
class FullScreenDisplay {
public:
    virtual ~FullScreenDisplay() = default;

    // The connected screens, and the primary one (empty when there is none).
    virtual QStringList screens() const = 0;
    virtual QString primaryScreen() const = 0;

    // Covers the screen with the black full-screen window above the panels, fading it
    // in, and gives it the focus.
    virtual void showWindow(const QString& screen) = 0;
    // Brings the window forward and gives it the focus; a window taken off the screen
    // (`windowShows`) is put back first.
    virtual void raiseWindow() = 0;
    // The open window is on screen, or still on its way there: false once it was on
    // screen and the window system took it off with nothing told of a close (unmapped
    // behind the program's back, or on another desktop).
    virtual bool windowShows() const = 0;
    // Fades the window out; it goes when the fade ends, its pointer restored.
    virtual void hideWindow() = 0;
    // The screen the window covers; empty without a window or when it went away.
    virtual QString windowScreen() const = 0;
    // Covers that screen instead.
    virtual void fitWindow(const QString& screen) = 0;
    // Blanks the window's own pointer until the mouse moves over it.
    virtual void hidePointer() = 0;

    // Told when screens come and go or change their geometry.
    std::function<void()> screensChanged;
    // Told when the window went away while open, other than by `hideWindow`: closed by
    // the window manager, hidden by someone else, or minimized. Full screen is closed then.
    std::function<void()> windowLost;
};
