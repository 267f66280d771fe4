#pragma once

#include "presenters/picker/PickerModel.h"
#include "presenters/SettingsPage.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class FloatingPanel;
class FullScreenController;
class PanelController;
class QScreen;
class QWindow;
class SettingsModel;
class SettingsWindow;

// Which of Mivaro's windows opens, hides or comes to the front: the player panel
// (through its controller, which animates it), the settings window, the colour
// picker and full screen, and the player's way back after full screen. It owns
// the windows it opens (the settings window, the last picker); the launch hands
// it the panel and full screen as it builds them. Main thread only.
class WindowController : public QObject {
    Q_OBJECT

public:
    explicit WindowController(SettingsModel& settingsModel, QObject* parent = nullptr);
    ~WindowController() override;

    // The player panel and its controller, once built; until then the panel's
    // commands do nothing.
    void setPanel(FloatingPanel* panel, PanelController* controller);
    // Full screen, once built: opening it puts the player away, closing it brings
    // the player back if it showed.
    void setFullScreen(FullScreenController* fullScreen);
    // Makes the settings window; unset until the launch made what it reads.
    std::function<std::unique_ptr<SettingsWindow>()> makeSettingsWindow;

    // The panel (animated) and its mini form.
    void showPanel();
    void hidePanel();
    void setMini(bool mini);
    // The panel is visible and not hiding.
    bool panelShown() const;
    // A second launch of the program: shows a hidden (or hiding) panel, else hides it.
    void reopen();
    // Ctrl+H: the player hides as its close button hides it, every other Mivaro window at
    // once; open full screen closes. The next opening of the settings brings the player
    // back if it showed then (or before full screen put it away), as a hidden
    // application's windows come back.
    void hideAll();
    // Hides one of Mivaro's windows the way its next showing expects: a widget's
    // window through its widget. Every hiding but the panel's goes through here.
    static void hideWindow(QWindow& window);
    // The player back on the next turn, with the keys; the settings window kept
    // in front when `settingsInFront`.
    void bringPlayerBack(bool settingsInFront);

    // Builds the settings window at first, switches to the page when one is
    // named (else keeps the last), refreshes the mirrors and brings it to the front
    // (with the player, when Ctrl+H hid it):
    // a hidden window made ahead on another page once that page is made, with its
    // later items, and drawn unseen (SettingsWindow::showInFrontWhenDrawn).
    void openSettings(std::optional<SettingsPage> page = std::nullopt);
    // Makes the settings window, hidden, and its view in slices ahead of the first
    // openSettings; `whenReady` runs once the view is made (at once without a window
    // to make).
    void prepareSettings(std::function<void()> whenReady);
    // The settings window and its view are made.
    bool settingsReady() const;
    // None before the first openSettings or prepareSettings.
    SettingsWindow* settingsWindow() const { return m_settingsWindow.get(); }
    bool settingsShown() const;

    using PickerTarget = PickerModel::Target;
    // A new colour picker for the target, centred on the player's screen, with the
    // player shown too; a picker still showing is cancelled first.
    void openColorPicker(PickerTarget target);
    // The last picker's panel and model, kept until the next opening.
    FloatingPanel* pickerWindow() const { return m_pickerWindow.get(); }
    PickerModel* pickerModel() const { return m_pickerModel; }

    bool isFullScreenOpen() const;
    // Closes open full screen, else opens it on the player's screen. Editing widgets,
    // it only opens (or turns editing on in the open window).
    void toggleFullScreen(bool editWidgets = false);
    // Full screen on the player's screen, chosen by the user, editing its widgets or not.
    void openFullScreenFromSettings(bool editWidgets);

private:
    void openFullScreen(QScreen* screen, bool automatic, bool editWidgets);

    SettingsModel& m_settingsModel;
    FloatingPanel* m_panel = nullptr;
    PanelController* m_panelController = nullptr;
    FullScreenController* m_fullScreen = nullptr;
    // Whether the player showed when full screen opened: it comes back on close.
    bool m_playerBeforeFullScreen = false;
    // Ctrl+H hid the player while it showed, and nothing has shown it since.
    bool m_playerHiddenWithApp = false;
    std::unique_ptr<SettingsWindow> m_settingsWindow;
    // The settings window's engine was made ahead, a turn before the window.
    bool m_settingsEngineAhead = false;
    // Owns its model and presenter.
    std::unique_ptr<FloatingPanel> m_pickerWindow;
    QPointer<PickerModel> m_pickerModel;
};
