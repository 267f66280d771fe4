/*
 * Builds the callbacks through which the panel, the radio, the event monitors, the control
 * notifications, the main menu, the tray and the settings window reach back into the delegate.
 * installEventMonitors, registerControlNotifications and buildTrayMenus also make the parts that
 * take these hooks. Every builder takes one Ref from ref() and copies it into each lambda, and
 * each lambda tests that copy when it is called, not when it is made. The parts the hooks
 * dereference (radio, full screen, tray icon, presence, settings model, panel controller) must
 * exist by the time the hooks run.
 */
#include "AppDelegate.h"

// Every hook the delegate hands its parts: the player's actions, the sleep timer's
// ring, the radio's call for the Stations page, the control notifications, the event
// monitors, the main menu, the tray's menus and the settings window's actions. Each
// holds a Ref, which finds the delegate gone from the start of its teardown, and then
// does nothing.

#include "platform/process/DebugLog.h"

#include "ControlNotifications.h"
#include "ui/menus/DialMenu.h"
#include "EventMonitors.h"
#include "Feedback.h"
#include "LaunchSequence.h"
#include "ui/windows/FloatingPanel.h"
#include "ui/tray/HiddenTip.h"
#include "ui/windows/FullScreenWindow.h"
#include "ui/menus/MainMenu.h"
#include "ui/menus/MainMenuKeys.h"
#include "ui/menus/PopupPalette.h"
#include "ui/tray/TrayMenus.h"
#include "presenters/panel/Presence.h"
#include "PresenceController.h"
#include "ScriptInterpreter.h"
#include "WindowController.h"
#include "WindowWarmUp.h"
#include "intents/MivaroShortcuts.h"
#include "presenters/panel/PanelController.h"
#include "presenters/panel/PlayerWindowState.h"
#include "presenters/player/SwipeDemo.h"
#include "ui/windows/SettingsWindow.h"
#include "ui/menus/SpeakerMenu.h"
#include "ui/tray/SystemTrayIcon.h"

#include "music/MusicQueue.h"
#include "music/MusicVolume.h"

#include "look/Appearance.h"
#include "look/AppIcon.h"
#include "look/GlassTintWatcher.h"
#include "platform/files/Defaults.h"
#include "platform/desktop/LoginItem.h"
#include "platform/time/Scheduler.h"
#include "platform/screen/SystemAppearance.h"
#include "platform/sound/AudioOutput.h"
#include "presenters/fullscreen/FullScreenController.h"
#include "presenters/fullscreen/FullScreenScene.h"
#include "presenters/player/PlayerScene.h"
#include "presenters/settings/GeneralPagePresenter.h"
#include "presenters/settings/SettingsModel.h"
#include "presenters/settings/SettingsScene.h"
#include "radio/Radio.h"
#include "radio/StationList.h"
#include "radio/SwitchSound.h"
#include "radio/Tuner.h"
#include "sleep/SleepAlarm.h"
#include "stats/ListeningStats.h"
#include "ui/views/QmlModules.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QKeySequence>
#include <QMenu>
#include <QQmlEngine>
#include <QScreen>

PlayerActions AppDelegate::playerActions()
{
    // One Ref is shared by every action below. Its bool test checks whether m_alive still lives,
    // so after teardown begins each action returns at once.
    const Ref self = ref();
    PlayerActions actions;
    actions.close = [self] {
        if (!self)
            return;
        // The tip points at the tray icon, which the rest of the launch makes.
        self->finishLaunch();
        self->hidePanel();
        // This runs only after finishLaunch and hidePanel, so the tip can reach the tray icon and
        // the hidden tip that the rest of the launch makes.
        self->m_panelController->offerMenuBarTip();
    };
    actions.setMini = [self](bool mini) {
        if (self)
            self->setMini(mini);
    };
    actions.fullScreen = [self] {
        if (self)
            self->toggleFullScreen();
    };
    actions.speakerMenu = [self](QPointF at) {
        if (self)
            popUpSpeakerMenu(self->radio().speakers(), at.toPoint());
    };
    actions.dialMenu = [self](QPointF at) {
        if (self)
            popUpDialMenu(self->radio(), [self](SettingsPage page) {
                if (self)
                    self->openSettings(page);
            }, at.toPoint());
    };
    return actions;
}

std::function<void()> AppDelegate::ringHook()
{
    // The Ref is captured by init-capture. When the sleep alarm rings, the panel shows, but only
    // while the delegate lives.
    return [self = ref()] {
        if (self)
            self->showPanel();
    };
}

void AppDelegate::connectRadioCallbacks()
{
    // This callback is also what commands.stations calls, after checking that it is set.
    m_radio->onOpenStations = [self = ref()] {
        if (self)
            self->openSettings(SettingsPage::Stations);
    };
}

void AppDelegate::installEventMonitors()
{
    const Ref self = ref();
    // The monitors take the radio as a raw pointer that the delegate owns. The panel pointer may
    // still be null here.
    m_monitors = std::make_unique<EventMonitors>(m_radio.get());
    m_monitors->setPanelWindow(m_panel.get());
    m_monitors->hooks.toggleFullScreen = [self] {
        if (self)
            self->toggleFullScreen();
    };
    // A gone delegate yields a null window. While it lives, the result is whatever openWindow
    // returns.
    m_monitors->hooks.fullScreenWindow = [self]() -> QWindow* {
        return self ? self->m_fullScreenWindows->openWindow() : nullptr;
    };
    // The && short-circuits, so a gone delegate reads as "not editing" and the escape as "not
    // handled", without touching m_fullScreen.
    m_monitors->hooks.editingWidgets = [self] { return self && self->m_fullScreen->state().editing(); };
    m_monitors->hooks.handleFullScreenEscape = [self] { return self && self->m_fullScreen->handleEscape(); };
    m_monitors->hooks.closeFullScreen = [self] {
        if (self)
            self->m_fullScreen->close();
    };
    m_monitors->hooks.showFullScreenControls = [self] {
        if (self)
            self->m_fullScreen->state().showControls();
    };
    m_monitors->hooks.fullScreenVolume = [self]() -> MusicVolume* {
        return self ? &self->m_fullScreen->volume() : nullptr;
    };
    m_monitors->hooks.showContextMenu = [self](QPoint globalPos) {
        if (self)
            self->popUpContextMenu(globalPos);
    };
    m_monitors->hooks.openSettings = [self] {
        if (self)
            self->openSettings();
    };
    // install comes after every hook is assigned, so the monitors start with all their hooks set.
    m_monitors->install();
}

void AppDelegate::registerControlNotifications()
{
    const Ref self = ref();
    // withSelf turns an action on AppDelegate& into a no-argument callback that tests the Ref on
    // each call. For example, commands.play becomes a lambda that calls radio().switchOn() only
    // while the delegate lives.
    auto withSelf = [self](auto action) {
        return [self, action] {
            if (self)
                action(*self);
        };
    };
    ControlCallbacks commands;
    // The mini state is read on each call, so repeated calls flip it back and forth.
    commands.toggleMini = withSelf([](AppDelegate& d) { d.setMini(!d.playerWindow().mini()); });
    commands.play = withSelf([](AppDelegate& d) { d.radio().switchOn(); });
    commands.stop = withSelf([](AppDelegate& d) { d.radio().turnOff(); });
    commands.stations = withSelf([](AppDelegate& d) {
        // onOpenStations may be empty, so it is tested first. The library refresh runs either way.
        if (d.radio().onOpenStations)
            d.radio().onOpenStations();
        d.radio().refreshLibrary(true);
    });
    commands.roll = withSelf([](AppDelegate& d) { d.radio().rollDice(); });
    commands.fullScreen = withSelf([](AppDelegate& d) { d.toggleFullScreen(); });
    commands.fullScreenWidgets = withSelf([](AppDelegate& d) { d.toggleFullScreen(true); });
    commands.colorPicker = withSelf([](AppDelegate& d) { d.openColorPicker(PickerTarget::Custom); });
    commands.accentPicker = withSelf([](AppDelegate& d) { d.openColorPicker(PickerTarget::GlassAccent); });
    // This command takes a page argument, which the no-argument withSelf cannot forward, so it
    // tests self by hand.
    commands.settings = [self](std::optional<SettingsPage> page) {
        if (self)
            self->openSettings(page);
    };
    m_controlNotifications = std::make_unique<ControlNotifications>(std::move(commands));
}

MainMenuActions AppDelegate::mainMenuActions()
{
    const Ref self = ref();
    MainMenuActions actions;
    actions.openSettings = [self] {
        if (self)
            self->openSettings();
    };
    actions.hideAll = [self] {
        if (self)
            self->hideAll();
    };
    // Quit holds no Ref: it reaches only the application object.
    actions.quit = [] { QCoreApplication::quit(); };
    return actions;
}

void AppDelegate::buildTrayMenus()
{
    const Ref self = ref();
    TrayMenuActions actions;
    actions.panelShown = [self] { return self && self->m_windows->panelShown(); };
    actions.showPanel = [self] {
        if (self)
            self->showPanel();
    };
    actions.hidePanel = [self] {
        if (self)
            self->hidePanel();
    };
    actions.openSettings = [self](std::optional<SettingsPage> page) {
        if (self)
            self->openSettings(page);
    };
    actions.openCustomColors = [self] {
        if (self)
            self->openColorPicker(PickerTarget::Custom);
    };
    actions.openGlassAccent = [self] {
        if (self)
            self->openColorPicker(PickerTarget::GlassAccent);
    };
    actions.quit = [] { QCoreApplication::quit(); };
    // Made at once, tray or not; the presence shows it (after its menu and icon are set).
    m_trayIcon = m_makeTray();
    m_trayMenus = std::make_unique<TrayMenus>(*m_radio, *m_sleepAlarm, Appearance::shared(), *m_trayIcon,
                                          std::move(actions));
    // The presence controller gets a raw pointer. m_trayIcon keeps ownership.
    m_presence->setTray(m_trayIcon.get());
    // The General page says whether a tray runs: it follows one that starts or ends.
    m_trayIcon->onAvailabilityChanged = [self] {
        if (self)
            self->m_settingsModel->presence()->refreshTray();
    };

    // The hidden-icon tip points at the icon while a tray shows it.
    HiddenTipIcon icon;
    // The tip treats the icon as showing only while the delegate lives, a tray is available and
    // the icon is visible; otherwise it is false.
    icon.shows = [self] { return self && self->m_trayIcon->available() && self->m_trayIcon->isVisible(); };
    // An empty QRect stands for "no anchor" once the delegate is gone.
    icon.geometry = [self] { return self ? self->m_trayIcon->geometry() : QRect(); };
    icon.setGlow = [self](bool on) {
        if (self)
            self->m_trayMenus->setIconGlow(on);
    };
    m_hiddenTip = std::make_unique<HiddenTip>(std::move(icon), Appearance::shared());
    m_panelController->showHiddenTip = [self](QRectF anchor) {
        if (self)
            self->m_hiddenTip->show([self] {
                if (self)
                    self->m_presence->showInTaskbarFromTip();
            }, anchor);
    };
    m_panelController->closeHiddenTip = [self] {
        if (self)
            self->m_hiddenTip->close();
    };
}

SettingsActions AppDelegate::settingsActions()
{
    const Ref self = ref();
    // The variadic auto... flag lets one wrapper serve both the no-argument and the bool actions.
    // For example, setPinned(true) reaches action(*self, true), which calls d.setPinned(true).
    const auto withSelf = [self](auto action) {
        return [self, action](auto... flag) {
            if (self)
                action(*self, flag...);
        };
    };
    SettingsActions actions;
    actions.setPinned = withSelf([](AppDelegate& d, bool on) { d.setPinned(on); });
    actions.openColorPicker = withSelf([](AppDelegate& d) { d.openColorPicker(PickerTarget::Custom); });
    actions.openAccentPicker = withSelf([](AppDelegate& d) { d.openColorPicker(PickerTarget::GlassAccent); });
    // Both presence toggles go through setFlag. Only the key differs: the panel controller's
    // taskbar key or Presence's tray icon key.
    actions.setShowInTaskbar =
        withSelf([](AppDelegate& d, bool on) { d.presence().setFlag(on, PanelController::showInTaskbarKey); });
    actions.setTrayIcon = withSelf([](AppDelegate& d, bool on) { d.presence().setFlag(on, Presence::trayIconKey); });
    actions.replayTips = withSelf([](AppDelegate& d) { d.replayTips(); });
    actions.openFullScreen = withSelf([](AppDelegate& d, bool edit) { d.openFullScreenFromSettings(edit); });
    return actions;
}
