#pragma once

#include "presenters/picker/PickerModel.h"
#include "presenters/settings/SettingsActions.h"
#include "presenters/SettingsPage.h"

#include "WindowWarmUp.h"
#include "music/MusicQueue.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRectF>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AppIconWatcher;
class ControlNotifications;
class EventMonitors;
class FloatingPanel;
class HiddenTip;
class FullScreenController;
class FullScreenScene;
class FullScreenSettings;
class FullScreenWindows;
class GlassTintWatcher;
class LaunchSequence;
class LoginItem;
class ListeningStats;
class MainMenuKeys;
class TrayMenus;
class PopupPalette;
class PanelController;
class PresenceController;
class PlayerScene;
struct PlayerActions;
class PlayerWindowState;
class QMenuBar;
class QQmlEngine;
class QScreen;
class QWidget;
struct MainMenuActions;
class Radio;
class SettingsModel;
class SettingsWindow;
class SleepAlarm;
class SystemAppearance;
class TrayIcon;
class WindowController;

// The composition root: the owner of everything that lives as long as the
// process (the radio, the player panel, the monitors and the observers). Its
// launch builds and wires them in a fixed order; it answers a reopen (a second
// launch) and the end of the process. Which window opens, hides or comes to the
// front is the window controller's; where Mivaro shows itself is the presence
// controller's: the commands below hand over to them. Main thread only.
class AppDelegate : public QObject {
    Q_OBJECT

public:
    // Makes the radio (read from the defaults), the player window's state, the
    // glass-tint watcher, the login item, the settings model and the window and
    // presence controllers; shows nothing.
    explicit AppDelegate(QObject* parent = nullptr);
    // With the tray icon `makeTray` makes at launch (tests give a fake).
    explicit AppDelegate(std::function<std::unique_ptr<TrayIcon>()> makeTray, QObject* parent = nullptr);
    ~AppDelegate() override;

    // The engine the panel's view is made on, one compiling it already
    // (QmlModules::compileAhead); without one the panel makes its own. Before launch().
    void setPanelEngine(std::unique_ptr<QQmlEngine> engine);

    // The launch sequence, once, when the event loop runs: the panel and what its
    // first frame shows now, the rest once that frame is on screen. `mayShow` runs
    // once the panel is made, before it shows: false when the program is leaving
    // instead, and then nothing shows.
    void launch(const std::function<bool()>& mayShow = {});
    // Makes what the launch has not made yet, now: a command that reaches past the
    // panel (settings, full screen, the tray's menus) needs the whole program.
    void finishLaunch();
    bool launchFinished() const;
    // What the launch did, step by step, in order.
    const QStringList& launchSteps() const { return m_launchSteps; }
    // A second launch of the program: shows a hidden (or hiding) panel, else hides it.
    void reopen();
    // The end of the process (quit, SIGTERM, logout): the listen in progress is written.
    void terminate();

    // The application's delegate once its launch published it; none before and after.
    static AppDelegate* current();

    Radio& radio() { return *m_radio; }
    PlayerWindowState& playerWindow() { return *m_playerWindow; }
    FloatingPanel* panel() const { return m_panel.get(); }
    SleepAlarm* sleepAlarm() const { return m_sleepAlarm.get(); }
    ListeningStats* listeningStats() const { return m_listeningStats.get(); }
    PanelController* panelController() const { return m_panelController.get(); }
    TrayMenus* trayMenus() const { return m_trayMenus.get(); }
    HiddenTip* hiddenTip() const { return m_hiddenTip.get(); }
    SettingsModel& settingsModel() { return *m_settingsModel; }
    // None before the first openSettings or the warm-up made it.
    SettingsWindow* settingsWindow() const;
    // Makes full screen and the settings window ready a while after the first frame.
    WindowWarmUp* warmUp() const { return m_warmUp.get(); }
    // A step the warm-up takes after the windows; before the launch's warm-up begins.
    void addWarmUpStep(WindowWarmUp::Step step) { m_laterWarmUpSteps.push_back(std::move(step)); }
    FullScreenController* fullScreen() const { return m_fullScreen.get(); }
    FullScreenWindows* fullScreenWindows() const { return m_fullScreenWindows.get(); }
    // Which window opens, hides or comes to the front; where Mivaro shows itself.
    WindowController& windows() { return *m_windows; }
    PresenceController& presence() { return *m_presence; }

    // The panel (animated) and its mini form.
    void showPanel();
    void hidePanel();
    void setMini(bool mini);

    // A new main menu for a window that has a menu bar (the settings window).
    QMenuBar* makeMainMenu(QWidget* parent = nullptr);
    // Ctrl+H: the player hides as its close button hides it, every other Mivaro window at once.
    void hideAll();

    // The player above other windows or at the normal level; kept in "pinned".
    void setPinned(bool pinned);
    // Shows every tip again: the hidden-icon tip on the next close, the swipe tip
    // now, in the full player.
    void replayTips();
    // Full screen on the player's screen, chosen by the user, editing its widgets or not.
    void openFullScreenFromSettings(bool editWidgets);
    // The settings window's actions on this delegate, held weakly.
    SettingsActions settingsActions();

    bool isFullScreenOpen() const;
    // Closes open full screen, else opens it on the player's screen. Editing widgets,
    // it only opens (or turns editing on in the open window).
    void toggleFullScreen(bool editWidgets = false);
    // Builds the settings window at first, switches to the page when one is
    // named (else keeps the last), refreshes the mirrors and brings it to the front.
    void openSettings(std::optional<SettingsPage> page = std::nullopt);
    using PickerTarget = PickerModel::Target;
    // A new colour picker for the target, centred on the player's screen, with the
    // player shown too; a picker still showing is cancelled first.
    void openColorPicker(PickerTarget target);
    // The last picker's panel and model, kept until the next opening.
    FloatingPanel* pickerWindow() const;
    PickerModel* pickerModel() const;

    // Calls `then` once, after the panel's frame that first draws the library's
    // stations on the dial, or `limitSeconds` from now when that comes first (a library
    // that brings no stations, a panel not drawn): work that would share the two
    // cores with a large library's load waits for it. No limit: only after that frame.
    // After the launch; main thread.
    static constexpr double stationsWaitLimitSeconds = 3.0;  // from the first frame, for what waits for the stations
    void afterStationsDrawn(std::function<void()> then, std::optional<double> limitSeconds = std::nullopt);

private:
    void step(const char* name);
    void buildPanel();
    // The launch's steps.
    void orderFrontPanel();
    void prewarmSoundsAndOutput();
    void buildSleepAlarm();
    void buildListeningStats();
    void publishForIntents();
    void watchAppIcon();
    void warmUpWindows();
    // The hooks handed to the parts (AppDelegateHooks.cpp).
    PlayerActions playerActions();
    std::function<void()> ringHook();
    void connectRadioCallbacks();
    void installEventMonitors();
    void observePanelMoves();
    void registerControlNotifications();
    void observeAppearance();
    void installMainMenu();
    MainMenuActions mainMenuActions();
    void buildTrayMenus();
    void popUpContextMenu(const QPoint& globalPos);
    void buildFullScreen();

    // What the parts' hooks hold of the delegate: null from the moment its teardown
    // begins, so that a hook fired while the parts go reaches none of them (a QPointer
    // clears only in ~QObject, once every part is gone).
    class Ref {
    public:
        explicit Ref(std::weak_ptr<AppDelegate* const> alive)
            : m_alive(std::move(alive))
        {
        }
        explicit operator bool() const { return !m_alive.expired(); }
        AppDelegate* operator->() const { return get(); }
        AppDelegate& operator*() const { return *get(); }

    private:
        AppDelegate* get() const
        {
            const std::shared_ptr<AppDelegate* const> alive = m_alive.lock();
            return alive ? *alive : nullptr;
        }
        std::weak_ptr<AppDelegate* const> m_alive;
    };
    Ref ref() const { return Ref(m_alive); }

    std::shared_ptr<AppDelegate* const> m_alive;
    std::function<std::unique_ptr<TrayIcon>()> m_makeTray;
    // The parts, each null until the constructor or the launch makes it. The
    // destructor lets them go in the one order that is safe, written there (their
    // declaration's order plays no part: each is let go by name).
    std::unique_ptr<Radio> m_radio;
    std::unique_ptr<PlayerWindowState> m_playerWindow;
    std::unique_ptr<SleepAlarm> m_sleepAlarm;
    std::unique_ptr<ListeningStats> m_listeningStats;
    std::unique_ptr<GlassTintWatcher> m_glassTintWatch;
    std::unique_ptr<PlayerScene> m_playerScene;
    std::unique_ptr<QQmlEngine> m_panelEngine;
    std::unique_ptr<FloatingPanel> m_panel;
    std::unique_ptr<PanelController> m_panelController;
    std::unique_ptr<ControlNotifications> m_controlNotifications;
    std::unique_ptr<SystemAppearance> m_systemAppearance;
    std::unique_ptr<PopupPalette> m_popupPalette;
    std::unique_ptr<AppIconWatcher> m_appIconWatcher;
    std::unique_ptr<TrayIcon> m_trayIcon;
    std::unique_ptr<TrayMenus> m_trayMenus;
    std::unique_ptr<HiddenTip> m_hiddenTip;
    std::unique_ptr<EventMonitors> m_monitors;
    // The process's full-screen settings, read from the defaults the delegate uses.
    std::unique_ptr<FullScreenSettings> m_fullScreenSettings;
    std::unique_ptr<FullScreenWindows> m_fullScreenWindows;
    std::unique_ptr<FullScreenController> m_fullScreen;
    std::unique_ptr<FullScreenScene> m_fullScreenScene;
    // The main menu's keys, on every window.
    std::unique_ptr<MainMenuKeys> m_mainMenuKeys;
    std::unique_ptr<PresenceController> m_presence;
    std::unique_ptr<LoginItem> m_loginItem;
    std::unique_ptr<SettingsModel> m_settingsModel;
    // Own the settings window and the picker.
    std::unique_ptr<WindowController> m_windows;
    std::unique_ptr<WindowWarmUp> m_warmUp;
    std::vector<WindowWarmUp::Step> m_laterWarmUpSteps;
    std::unique_ptr<LaunchSequence> m_sequence;
    QStringList m_launchSteps;
    bool m_launched = false;
    // The launch found the program leaving before its panel showed.
    bool m_leaving = false;
    // Music's work, held from the launch until the panel's first frame.
    std::unique_ptr<MusicQueue::Hold> m_musicHeld;
};
