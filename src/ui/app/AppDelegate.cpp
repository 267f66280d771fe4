#include "AppDelegate.h"

#include "ControlNotifications.h"
#include "DialMenu.h"
#include "EventMonitors.h"
#include "FloatingPanel.h"
#include "HiddenTip.h"
#include "FullScreenWindow.h"
#include "MainMenu.h"
#include "MainMenuKeys.h"
#include "MenuBar.h"
#include "Presence.h"
#include "intents/MivaroShortcuts.h"
#include "presenters/panel/PanelController.h"
#include "presenters/player/SwipeDemo.h"
#include "SettingsWindow.h"
#include "SpeakerMenu.h"
#include "SystemTrayIcon.h"

#include "music/MusicVolume.h"

#include "look/Appearance.h"
#include "look/AppIcon.h"
#include "look/GlassTintWatcher.h"
#include "platform/Defaults.h"
#include "platform/ColorSampler.h"
#include "platform/LoginItem.h"
#include "platform/Scheduler.h"
#include "platform/SystemVersion.h"
#include "platform/SystemAppearance.h"
#include "presenters/picker/ColorPickerPresenter.h"
#include "presenters/fullscreen/FullScreenController.h"
#include "presenters/fullscreen/FullScreenScene.h"
#include "presenters/player/PlayerScene.h"
#include "presenters/settings/SettingsModel.h"
#include "radio/Radio.h"
#include "radio/SwitchSound.h"
#include "sleep/SleepAlarm.h"
#include "stats/ListeningStats.h"
#include "ui/views/QmlModules.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QQmlEngine>
#include <QScreen>

namespace {

// The launch publishes the delegate here for the shortcuts' handlers.
QPointer<AppDelegate> published;

} // namespace

AppDelegate::AppDelegate(QObject* parent)
    : AppDelegate([] { return std::make_unique<SystemTrayIcon>(); }, parent)
{
}

AppDelegate::AppDelegate(std::function<std::unique_ptr<TrayIcon>()> makeTray, QObject* parent)
    : QObject(parent)
    , m_makeTray(std::move(makeTray))
    , m_radio(std::make_unique<Radio>())
    , m_glassTintWatch(std::make_unique<GlassTintWatcher>(Appearance::shared(), Defaults::standard()))
    , m_loginItem(std::make_unique<AutostartEntry>())
    , m_settingsModel(std::make_unique<SettingsModel>(*m_loginItem, Defaults::standard(),
                                                      [this] { return menuBarIconShown(); }))
{
}

AppDelegate::~AppDelegate()
{
    if (published == this)
        published = nullptr;
    // The monitors and the windows refer to the radio: they go first.
    m_settingsWindow.reset();
    m_monitors.reset();
    m_hiddenTip.reset();
    // The window's view reads the scene: it goes before it.
    m_fullScreen.reset();
    m_fullScreenWindows.reset();
    m_fullScreenScene.reset();
    if (m_fullScreenSettings)
        SharedInstance<FullScreenSettings>::uninstall(*m_fullScreenSettings);
    m_menuBar.reset();
    m_trayIcon.reset();
    m_mainMenuKeys.reset();
    m_panelController.reset();
    m_pickerWindow.reset();
    m_panel.reset();
}

AppDelegate* AppDelegate::current()
{
    return published.data();
}

void AppDelegate::step(const char* name)
{
    m_launchSteps << QString::fromLatin1(name);
}

void AppDelegate::launch()
{
    if (m_launched)
        return;
    m_launched = true;

    step("prewarmSounds");
    prewarmSounds();
    step("restoreInterruptedFade");
    Radio::restoreInterruptedFade();
    buildPanel();
    placePanel();
    observePanelMoves();
    registerControlNotifications();
    observeAppearance();

    step("orderFrontPanel");
    m_panel->orderFront();

    // The sleep timer and alarm (a ring shows the panel), the listening
    // statistics, full screen.
    QPointer<AppDelegate> self(this);
    step("sleepAlarm");
    m_sleepAlarm = std::make_unique<SleepAlarm>(*m_radio);
    m_sleepAlarm->onRing = [self] {
        if (self)
            self->showPanel();
    };
    step("listeningStats");
    m_listeningStats = std::make_unique<ListeningStats>(*m_radio);
    step("fullScreen");
    buildFullScreen();

    step("publishForIntents");
    published = this;
    m_radio->onStationsApplied = &MivaroShortcuts::updateAppShortcutParameters;

    step("menuBar");
    buildMenuBar();

    step("radioCallbacks");
    m_radio->onOpenStations = [self] {
        if (self)
            self->openSettings(SettingsPage::Stations);
    };

    step("applyAppIcon");
    AppIcon::apply(false);
    step("watchAppIcon");
    m_appIconWatcher = std::make_unique<AppIconWatcher>(Appearance::shared());
    m_appIconWatcher->start();

    step("eventMonitors");
    m_monitors = std::make_unique<EventMonitors>(m_radio.get());
    m_monitors->setPanelWindow(m_panel.get());
    m_monitors->hooks.toggleFullScreen = [self] {
        if (self)
            self->toggleFullScreen();
    };
    m_monitors->hooks.fullScreenWindow = [self]() -> QWindow* {
        return self ? self->m_fullScreenWindows->openWindow() : nullptr;
    };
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
    m_monitors->install();

    step("mainMenu");
    installMainMenu();

    step("dockPresence");
    applyDockPresence(true);

    step("startRadio");
    m_radio->start();
}

void AppDelegate::buildPanel()
{
    // One view both hosts and measures the player: its root item's implicit size
    // is the player's fitting size.
    step("playerHost");
    QPointer<AppDelegate> self(this);
    PlayerActions actions;
    actions.close = [self] {
        if (!self)
            return;
        self->hidePanel();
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
            popUpSpeakerMenu(self->radio(), at.toPoint());
    };
    actions.dialMenu = [self](QPointF at) {
        if (self)
            popUpDialMenu(self->radio(), [self](SettingsPage page) {
                if (self)
                    self->openSettings(page);
            }, at.toPoint());
    };
    m_playerScene = std::make_unique<PlayerScene>(*m_radio, SwipeDemo::shared(), MusicVolume::shared(),
                                                  std::move(actions));
    m_panel = std::make_unique<FloatingPanel>();
    // In its place from the start: a change of flags later may unmap it.
    m_panel->setInTaskbar(Presence::showInDock(Defaults::standard()));
    QmlModules::addImportPath(*m_panel->engine());
    m_panel->setInitialProperties({{QStringLiteral("scene"), QVariant::fromValue(m_playerScene.get())}});
    m_panel->setSource(QmlModules::view(QStringLiteral("PlayerView")));
    // The dial moves at 120 Hz; the player draws at the display's rate.
    auto followScreen = [this] {
        const QScreen* screen = m_panel->screen();
        m_playerScene->setFrameRate(screen && screen->refreshRate() > 0 ? screen->refreshRate()
                                                                        : PlayerScene::defaultFrameRate);
    };
    followScreen();
    connect(m_panel.get(), &QWindow::screenChanged, this, followScreen);
    step("measurePlayer");
    const QSizeF size = m_panel->fittingSize();
    step("createPanel");
    m_panel->setFrame(QRectF(QPointF(0, 0), size));
    m_panel->setPinned(m_radio->pinned());
    connect(m_radio.get(), &Radio::pinnedChanged, m_panel.get(), [this] { m_panel->setPinned(m_radio->pinned()); });

    m_panelController = std::make_unique<PanelController>(*m_panel, *m_radio);
    m_panelController->isFullScreenOpen = [this] { return isFullScreenOpen(); };
}

void AppDelegate::placePanel()
{
    step("placePanel");
    m_panelController->place();
}

void AppDelegate::observePanelMoves()
{
    step("observePanelMoves");
    connect(m_panel.get(), &FloatingPanel::moved, m_panelController.get(), &PanelController::savePanelPosition);
    // The radio keeps what only the panel shows up to date only while it shows.
    m_radio->setPlayerVisible(m_panel->isVisible());
    connect(m_panel.get(), &QWindow::visibleChanged, m_radio.get(), &Radio::setPlayerVisible);
}

void AppDelegate::registerControlNotifications()
{
    step("controlNotifications");
    QPointer<AppDelegate> self(this);
    auto withSelf = [self](auto action) {
        return [self, action] {
            if (self)
                action(*self);
        };
    };
    ControlCallbacks commands;
    commands.toggleMini = withSelf([](AppDelegate& d) { d.setMini(!d.radio().mini()); });
    commands.play = withSelf([](AppDelegate& d) { d.radio().switchOn(); });
    commands.stop = withSelf([](AppDelegate& d) { d.radio().turnOff(); });
    commands.stations = withSelf([](AppDelegate& d) {
        if (d.radio().onOpenStations)
            d.radio().onOpenStations();
        d.radio().refreshLibrary(true);
    });
    commands.roll = withSelf([](AppDelegate& d) { d.radio().rollDice(); });
    commands.fullScreen = withSelf([](AppDelegate& d) { d.toggleFullScreen(); });
    commands.fullScreenWidgets = withSelf([](AppDelegate& d) { d.toggleFullScreen(true); });
    commands.colorPicker = withSelf([](AppDelegate& d) { d.openColorPicker(PickerTarget::Custom); });
    commands.accentPicker = withSelf([](AppDelegate& d) { d.openColorPicker(PickerTarget::GlassAccent); });
    commands.settings = [self](std::optional<SettingsPage> page) {
        if (self)
            self->openSettings(page);
    };
    m_controlNotifications = std::make_unique<ControlNotifications>(std::move(commands));
}

void AppDelegate::observeAppearance()
{
    step("observeAppearance");
    m_systemAppearance = std::make_unique<SystemAppearance>(Defaults::standard());
    auto report = [this](bool dark) {
        // Applied after the launch step in progress, as every later report is.
        Scheduler::shared().post(this, [dark] {
            Appearance::shared().setSystemDark(dark);
            AppIcon::apply(false);
        });
    };
    connect(m_systemAppearance.get(), &SystemAppearance::darkChanged, this, report);
    report(m_systemAppearance->isDark());
}

MainMenuActions AppDelegate::mainMenuActions()
{
    QPointer<AppDelegate> self(this);
    MainMenuActions actions;
    actions.openSettings = [self] {
        if (self)
            self->openSettings();
    };
    actions.hideAll = [self] {
        if (self)
            self->hideAll();
    };
    actions.quit = [] { QCoreApplication::quit(); };
    return actions;
}

void AppDelegate::installMainMenu()
{
    // The menu bar lives on the settings window; its keys work on every window.
    m_mainMenuKeys = std::make_unique<MainMenuKeys>(mainMenuActions());
}

QMenuBar* AppDelegate::makeMainMenu(QWidget* parent)
{
    return MainMenu::makeMainMenu(mainMenuActions(), parent);
}

void AppDelegate::hideAll()
{
    hidePanel();
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        const Qt::WindowType type = window->type();
        const bool own = type == Qt::Window || type == Qt::Dialog || type == Qt::Tool;
        if (window != m_panel.get() && own && window->isVisible())
            window->hide();
    }
}

void AppDelegate::buildMenuBar()
{
    QPointer<AppDelegate> self(this);
    MenuBarActions actions;
    actions.panelShown = [self] {
        return self && self->m_panel->isVisible() && !self->m_panelController->hiding();
    };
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
    // Created and shown at once, tray or not: Qt docks it when a tray starts later.
    m_trayIcon = m_makeTray();
    m_menuBar = std::make_unique<MenuBar>(*m_radio, *m_sleepAlarm, Appearance::shared(), *m_trayIcon,
                                          std::move(actions));
    m_trayIcon->setVisible(Presence::menuBarIconShown(Defaults::standard()));

    // The hidden-icon tip points at the icon while a tray shows it.
    HiddenTipIcon icon;
    icon.shows = [self] { return self && self->m_trayIcon->available() && self->m_trayIcon->isVisible(); };
    icon.geometry = [self] { return self ? self->m_trayIcon->geometry() : QRect(); };
    icon.setGlow = [self](bool on) {
        if (self)
            self->m_menuBar->setIconGlow(on);
    };
    m_hiddenTip = std::make_unique<HiddenTip>(std::move(icon), Appearance::shared());
    m_panelController->showHiddenTip = [self](QRectF anchor) {
        if (self)
            self->m_hiddenTip->show([self] {
                if (self)
                    self->showInDockFromTip();
            }, anchor);
    };
    m_panelController->closeHiddenTip = [self] {
        if (self)
            self->m_hiddenTip->close();
    };
}

bool AppDelegate::menuBarIconShown() const
{
    return m_trayIcon && m_trayIcon->available() && Presence::menuBarIconShown(Defaults::standard());
}

void AppDelegate::applyDockPresence(bool initial)
{
    if (!m_panel || !m_trayIcon)
        return;
    const Defaults& defaults = Defaults::standard();
    const bool inTaskbar = Presence::showInDock(defaults);
    if (initial && !inTaskbar) {
        m_trayIcon->setVisible(true);
        return;
    }
    const bool settingsShown = m_settingsWindow && m_settingsWindow->isVisible();
    m_panel->setInTaskbar(inTaskbar);
    // The taskbar shows the current picture from the moment the window enters it.
    AppIcon::apply(true);
    // Set with or without a tray now: one that starts later docks the icon only when wanted.
    m_trayIcon->setVisible(Presence::menuBarIconShown(defaults));
    m_settingsModel->refresh();
    if (initial)
        return;
    Scheduler::shared().post(this, [this, settingsShown] {
        showPanel();
        m_panel->requestActivate();
        // The switch was flipped there: that window stays in front.
        if (settingsShown && m_settingsWindow)
            m_settingsWindow->showInFront();
    });
}

void AppDelegate::setDefaultsFlag(bool flag, const QString& key)
{
    Defaults::standard().setBool(key, flag);
    applyDockPresence(false);
}

void AppDelegate::showInDockFromTip()
{
    setDefaultsFlag(true, PanelController::showInDockKey);
}

void AppDelegate::setPinned(bool pinned)
{
    // The panel follows the radio's pinnedChanged.
    m_radio->setPinned(pinned);
}

void AppDelegate::replayTips()
{
    Defaults::standard().setBool(PanelController::tipShownKey, false);
    SwipeDemo::shared().replay();
    if (m_radio->mini())
        setMini(false);
    showPanel();
}

void AppDelegate::openFullScreenFromSettings(bool editWidgets)
{
    if (m_panel)
        openFullScreen(m_panel->screen(), false, editWidgets);
}

SettingsActions AppDelegate::settingsActions()
{
    QPointer<AppDelegate> self(this);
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
    actions.setShowInDock =
        withSelf([](AppDelegate& d, bool on) { d.setDefaultsFlag(on, PanelController::showInDockKey); });
    actions.setMenuBarIcon = withSelf([](AppDelegate& d, bool on) { d.setDefaultsFlag(on, Presence::menuBarIconKey); });
    actions.replayTips = withSelf([](AppDelegate& d) { d.replayTips(); });
    actions.openFullScreen = withSelf([](AppDelegate& d, bool edit) { d.openFullScreenFromSettings(edit); });
    return actions;
}

void AppDelegate::buildFullScreen()
{
    m_fullScreenSettings = std::make_unique<FullScreenSettings>(Defaults::standard());
    SharedInstance<FullScreenSettings>::install(m_fullScreenSettings.get());
    m_fullScreenWindows = std::make_unique<FullScreenWindows>();
    m_fullScreen = std::make_unique<FullScreenController>(
        *m_radio, *m_sleepAlarm, *m_listeningStats, MusicVolume::shared(),
        FullScreenController::Services{*m_fullScreenWindows, *m_fullScreenSettings});
    m_fullScreenScene = std::make_unique<FullScreenScene>(*m_fullScreen);
    m_fullScreenWindows->setScene(m_fullScreenScene.get());
    QPointer<AppDelegate> self(this);
    m_fullScreen->onOpen = [self] {
        if (!self)
            return;
        self->m_playerBeforeFullScreen = self->m_panel->isVisible() && !self->m_panelController->hiding();
        self->m_panelController->orderOutNow();
    };
    m_fullScreen->onClose = [self] {
        if (self && self->m_playerBeforeFullScreen)
            self->showPanel();
    };
    m_fullScreen->onSettings = [self](std::optional<SettingsPage> page) {
        if (self)
            self->openSettings(page);
    };
}

bool AppDelegate::isFullScreenOpen() const
{
    return m_fullScreen && m_fullScreen->isOpen();
}

void AppDelegate::openFullScreen(QScreen* screen, bool automatic, bool editWidgets)
{
    if (m_fullScreen)
        m_fullScreen->open(screen ? std::optional<QString>(screen->name()) : std::nullopt, automatic, editWidgets);
}

void AppDelegate::popUpContextMenu(const QPoint& globalPos)
{
    QMenu* menu = m_menuBar->buildStatusMenu(true, false);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

void AppDelegate::reopen()
{
    if (!m_panel)
        return;
    if (!m_panel->isVisible() || m_panelController->hiding())
        showPanel();
    else
        hidePanel();
}

void AppDelegate::terminate()
{
    // The listen in progress is kept when it is long enough.
    if (m_listeningStats)
        m_listeningStats->finishAndFlush();
}

void AppDelegate::showPanel()
{
    if (m_panelController)
        m_panelController->showPanel();
}

void AppDelegate::hidePanel()
{
    if (m_panelController)
        m_panelController->hidePanel();
}

void AppDelegate::setMini(bool mini)
{
    if (m_panelController)
        m_panelController->setMini(mini);
}

void AppDelegate::toggleFullScreen(bool editWidgets)
{
    if (!m_fullScreen)
        return;
    if (!editWidgets && m_fullScreen->isOpen())
        m_fullScreen->close();
    else
        openFullScreen(m_panel ? m_panel->screen() : nullptr, false, editWidgets);
}

void AppDelegate::openSettings(std::optional<SettingsPage> page)
{
    // The window reads the sleep timer and the statistics: it comes after the launch made them.
    if (!m_settingsWindow && m_launched && m_sleepAlarm && m_listeningStats) {
        m_settingsWindow = std::make_unique<SettingsWindow>(*m_radio, *m_settingsModel, settingsActions(),
                                                            Defaults::standard(), *m_sleepAlarm, *m_listeningStats,
                                                            makeMainMenu());
    }
    if (page)
        m_settingsModel->setPage(page);
    m_settingsModel->refresh();
    if (m_settingsWindow)
        m_settingsWindow->showInFront();
}

void AppDelegate::openColorPicker(PickerTarget target)
{
    if (m_pickerWindow) {
        // A picker still showing gives back what it changed.
        if (m_pickerWindow->isVisible() && m_pickerModel)
            m_pickerModel->cancel();
        m_pickerWindow->orderOut();
        m_pickerWindow.release()->deleteLater();
    }
    auto panel = std::make_unique<FloatingPanel>();
    // Unlike the player, the picker takes the keys when it opens (Esc, Return).
    panel->setProperty("_q_showWithoutActivating", false);
    QmlModules::addImportPath(*panel->engine());
    // The panel owns them: the view goes first, then they.
    auto* model = new PickerModel(target, Appearance::shared(), &makeScreenColorSampler, panel.get());
    QPointer<FloatingPanel> weakPanel(panel.get());
    auto* presenter = new ColorPickerPresenter(
        *model,
        [weakPanel] {
            if (weakPanel)
                weakPanel->orderOut();
        },
        Appearance::shared(), SystemVersion::hasLiquidGlass(), ColorPickerPresenter::defaultField, panel.get());
    // Closing the panel ends a running sampler; once a sampler ends, the keys come
    // back to the picker (the sampler's own window had them).
    connect(panel.get(), &QWindow::visibleChanged, model, [model](bool visible) {
        if (!visible)
            model->stopSampling();
    });
    connect(model, &PickerModel::samplingChanged, panel.get(), [model, weakPanel] {
        if (weakPanel && !model->sampling() && weakPanel->isVisible())
            weakPanel->requestActivate();
    });
    panel->setInitialProperties({{QStringLiteral("picker"), QVariant::fromValue(presenter)}});
    panel->setSource(QmlModules::view(QStringLiteral("ColorPickerView")));
    const QSizeF size = panel->fittingSize();
    const QScreen* screen = m_panel && m_panel->screen() ? m_panel->screen() : QGuiApplication::primaryScreen();
    const QPointF centre = screen ? QRectF(screen->availableGeometry()).center() : QPointF(size.width(), size.height());
    panel->setFrame(QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size));
    m_pickerModel = model;
    m_pickerWindow = std::move(panel);
    showPanel();
    m_pickerWindow->orderFront();
    // The window manager may refuse.
    m_pickerWindow->requestActivate();
}
