#pragma once

#include "presenters/panel/KeyMap.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>

class MusicVolume;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;
class QWindow;
class Radio;

// The application's scroll, click and key monitors: an event filter on the
// application that takes events meant for the player panel or the full-screen
// window and turns them into the radio's and the windows' actions. Every other
// event, and every event once the radio is gone, passes on untouched.
// Main thread only.
class EventMonitors : public QObject {
    Q_OBJECT

public:
    explicit EventMonitors(Radio* radio, QObject* parent = nullptr);
    ~EventMonitors() override;

    // Starts filtering the application's events. Once; removed when this goes.
    void install();

    // The player panel's window (none: no events count as the panel's).
    void setPanelWindow(QWindow* window);
    QWindow* panelWindow() const;

    // What the filter asks of the rest of the application. Each may be left unset:
    // a missing query answers "none" or false, a missing action is skipped (the
    // event is taken all the same).
    struct Hooks {
        // The open full-screen window, or null.
        std::function<QWindow*()> fullScreenWindow;
        // Whether full screen's widgets are being edited.
        std::function<bool()> editingWidgets;
        // Pops the player's context menu up at a point on the screen.
        std::function<void(QPoint globalPos)> showContextMenu;
        // Closes full screen when it is open, else opens it on the panel's screen.
        std::function<void()> toggleFullScreen;
        // Full screen's own Escape (leaving a selection, editing, a list): false
        // when it had nothing to leave, and full screen closes.
        std::function<bool()> handleFullScreenEscape;
        std::function<void()> closeFullScreen;
        // Shows full screen's controls after a volume key.
        std::function<void()> showFullScreenControls;
        // Opens the settings window at the page it showed last.
        std::function<void()> openSettings;
        // The volume that full screen's up and down arrows change.
        std::function<MusicVolume*()> fullScreenVolume;
    };
    Hooks hooks;

    // One volume key's step, of the 0...1 level.
    static constexpr double volumeStep = 0.06;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handleScrollWheel(const QWheelEvent& event);
    bool handleMouseDown(const QMouseEvent& event);
    bool handleKeyDown(const QKeyEvent& event, bool inFullScreen);
    // Carries out a command; true when it did what it was for (a paste applied a cover).
    bool run(KeyMap::Command command);
    bool editingWidgets() const;

    QPointer<Radio> m_radio;
    QPointer<QWindow> m_panel;
    bool m_installed = false;
};
