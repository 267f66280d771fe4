#include "AppDelegate.h"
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
#include "radio/StationArt.h"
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
    , m_alive(std::make_shared<AppDelegate* const>(this))
    , m_makeTray(std::move(makeTray))
{
    // Made here in this order, each from those above it; every other part is made by
    // the launch. Every part is null until made, whatever its place in the class.
    m_radio = std::make_unique<Radio>();
    m_playerWindow = std::make_unique<PlayerWindowState>();
    m_glassTintWatch = std::make_unique<GlassTintWatcher>(Appearance::shared(), Defaults::standard());
    m_loginItem = std::make_unique<AutostartEntry>();
    // The tray switch shows what the presence settings want, tray or not; whether
    // a tray runs is said beside it (no presence controller yet: none runs).
    m_settingsModel = std::make_unique<SettingsModel>(
        *m_loginItem, Defaults::standard(), [] { return Presence::trayIconShown(Defaults::standard()); },
        [this] { return m_presence && m_presence->trayRunning(); });
    m_windows = std::make_unique<WindowController>(*m_settingsModel);
    m_presence = std::make_unique<PresenceController>(Defaults::standard(), *m_windows);
    m_presence->onApplied = [this] { m_settingsModel->presence()->refresh(); };
}

// The one place the parts' order of going is said: each goes before what it
// refers to. Their order in the class decides nothing.
AppDelegate::~AppDelegate()
{
    if (published == this)
        published = nullptr;
    // From here on no hook of a part reaches the delegate: a ring, a command or a
    // menu fired while the parts go finds it gone.
    m_alive.reset();
    // What is left of the launch never runs on a delegate going away.
    m_sequence.reset();
    // The monitors and the windows refer to the radio: they go first, the warm-up
    // that makes them before them.
    m_warmUp.reset();
    m_presence.reset();
    m_windows.reset();
    m_monitors.reset();
    // The tip glows the tray's icon.
    m_hiddenTip.reset();
    // The window's view reads the scene, and through it the controller: it goes before
    // both, what it still had in the making made to its end first. The scene goes
    // before the view's engine, as the player's does.
    if (m_fullScreenWindows)
        m_fullScreenWindows->letViewGo();
    m_fullScreen.reset();
    m_fullScreenScene.reset();
    m_fullScreenWindows.reset();
    if (m_fullScreenSettings)
        SharedInstance<FullScreenSettings>::uninstall(*m_fullScreenSettings);
    // The menus hold the tray and draw in the menus' palette.
    m_trayMenus.reset();
    m_trayIcon.reset();
    m_mainMenuKeys.reset();
    m_popupPalette.reset();
    m_panelController.reset();
    // The panel's view reads the player's scene, and its engine outlives it.
    m_panel.reset();
    m_musicHeld.reset();
    // The settings model reads the login item.
    m_settingsModel.reset();
    m_loginItem.reset();
    m_fullScreenSettings.reset();
    m_appIconWatcher.reset();
    m_systemAppearance.reset();
    m_controlNotifications.reset();
    // The scene before the engine: a view of it still being made when the panel
    // went keeps bindings on it, and they run as it goes, on a live engine.
    m_playerScene.reset();
    m_panelEngine.reset();
    m_glassTintWatch.reset();
    // The sleep timer, the alarm and the statistics hold the radio: it goes last.
    m_listeningStats.reset();
    m_sleepAlarm.reset();
    m_playerWindow.reset();
    m_radio.reset();
}

AppDelegate* AppDelegate::current()
{
    return published.data();
}

void AppDelegate::step(const char* name)
{
    m_launchSteps << QString::fromLatin1(name);
    debugLaunchStep(name);
}

void AppDelegate::setPanelEngine(std::unique_ptr<QQmlEngine> engine)
{
    m_panelEngine = std::move(engine);
}

void AppDelegate::launch(const std::function<bool()>& mayShow)
{
    if (m_launched)
        return;
    m_launched = true;
    m_musicHeld = std::make_unique<MusicQueue::Hold>(MusicQueue::shared());
    m_sequence = std::make_unique<LaunchSequence>();
    m_sequence->onStep = [this](const char* name) { step(name); };
    using Phase = LaunchSequence::Phase;
    const auto add = [this](const char* name, Phase phase, void (AppDelegate::*part)()) {
        m_sequence->add(name, phase, [this, part] { (this->*part)(); });
    };

    // What the panel's first frame shows, and nothing else, comes before it: the
    // rest of the program is made once the frame is on screen.
    add("playerHost", Phase::BeforeFirstFrame, &AppDelegate::buildPanel);
    m_sequence->add("placePanel", Phase::BeforeFirstFrame, [this] { m_panelController->place(); });
    add("observePanelMoves", Phase::BeforeFirstFrame, &AppDelegate::observePanelMoves);
    add("observeAppearance", Phase::BeforeFirstFrame, &AppDelegate::observeAppearance);
    m_sequence->add("mayShow", Phase::BeforeFirstFrame, [this, mayShow] { m_leaving = mayShow && !mayShow(); });
    add("orderFrontPanel", Phase::BeforeFirstFrame, &AppDelegate::orderFrontPanel);

    // Music's work waits for the frame: the scripts its views send as they are made
    // (the volume read back) would start the library's load beside it, and their
    // answers come after the frame anyway.
    m_sequence->add("musicWork", Phase::AfterFirstFrame, [this] { m_musicHeld.reset(); });
    m_sequence->add("hiddenPlayerForm", Phase::AfterFirstFrame, [this] { m_playerScene->setHiddenFormHeld(false); });
    add("prewarmSounds", Phase::AfterFirstFrame, &AppDelegate::prewarmSoundsAndOutput);
    m_sequence->add("restoreInterruptedFade", Phase::AfterFirstFrame, [] { Tuner::restoreInterruptedFade(); });
    add("controlNotifications", Phase::AfterFirstFrame, &AppDelegate::registerControlNotifications);
    add("sleepAlarm", Phase::AfterFirstFrame, &AppDelegate::buildSleepAlarm);
    add("listeningStats", Phase::AfterFirstFrame, &AppDelegate::buildListeningStats);
    add("fullScreen", Phase::AfterFirstFrame, &AppDelegate::buildFullScreen);
    add("publishForIntents", Phase::AfterFirstFrame, &AppDelegate::publishForIntents);
    add("menuBar", Phase::AfterFirstFrame, &AppDelegate::buildTrayMenus);
    add("radioCallbacks", Phase::AfterFirstFrame, &AppDelegate::connectRadioCallbacks);
    m_sequence->add("applyAppIcon", Phase::AfterFirstFrame, [] { AppIcon::applyAtLaunch(Appearance::shared()); });
    add("watchAppIcon", Phase::AfterFirstFrame, &AppDelegate::watchAppIcon);
    add("eventMonitors", Phase::AfterFirstFrame, &AppDelegate::installEventMonitors);
    add("mainMenu", Phase::AfterFirstFrame, &AppDelegate::installMainMenu);
    m_sequence->add("dockPresence", Phase::AfterFirstFrame, [this] { m_presence->apply(true); });
    m_sequence->add("startRadio", Phase::AfterFirstFrame, [this] { m_radio->start(); });
    // Full screen and the settings window are made ready a while after the player has drawn.
    add("warmUpWindows", Phase::AfterFirstFrame, &AppDelegate::warmUpWindows);

    m_sequence->start();
    connect(m_panel.get(), &QQuickWindow::frameSwapped, m_sequence.get(), &LaunchSequence::firstFrameShown,
            Qt::SingleShotConnection);
    // tools/measure/startup.sh times the launch to the frame that first draws stations on the dial.
    if (debugLogEnabled())
        afterStationsDrawn([] { debugLog([] { return QStringLiteral("stations: first frame"); }); });
}

void AppDelegate::orderFrontPanel()
{
    if (m_leaving)
        return;
    // In the taskbar or not from its first showing: a window's type changed
    // after it is mapped makes it flash as the window manager takes it again.
    m_panel->setInTaskbar(Presence::showInTaskbar(Defaults::standard()));
    m_panel->orderFront();
}

void AppDelegate::prewarmSoundsAndOutput()
{
    prewarmSounds();
    // GStreamer too, not at the first tune's switch sound, beside the tune's turns;
    // and not before the library's stations are drawn: its start (the plugin
    // registry read, or made afresh on a new user's first start, half a second of
    // CPU) shared the two cores with the library's load. A play before then starts
    // it itself; a library that brings no stations (or a panel not drawn) starts it
    // at the limit.
    afterStationsDrawn([] { AudioOutput::startAhead(); }, stationsWaitLimitSeconds);
}

// The sleep timer and alarm; a ring shows the panel (its hook: AppDelegateHooks.cpp).
void AppDelegate::buildSleepAlarm()
{
    m_sleepAlarm = std::make_unique<SleepAlarm>(*m_radio);
    m_sleepAlarm->onRing = ringHook();
}

void AppDelegate::buildListeningStats()
{
    m_listeningStats = std::make_unique<ListeningStats>(*m_radio);
    m_windows->makeSettingsWindow = [this] {
        auto window = std::make_unique<SettingsWindow>(*m_radio, *m_playerWindow, *m_settingsModel, settingsActions(),
                                                       Defaults::standard(), *m_sleepAlarm, *m_listeningStats,
                                                       makeMainMenu());
        GeneralPagePresenter& general = *window->scene().general();
        general.openFeedbackForm = [] { Feedback::openFeedbackForm(); };
        general.writeFeedbackEmail = [] {
            if (const std::optional<QUrl> mail = Feedback::feedbackMailURL())
                ScriptInterpreter::openUrl(*mail);
        };
        return window;
    };
}

void AppDelegate::publishForIntents()
{
    published = this;
    m_radio->stationList().onStationsApplied = &MivaroShortcuts::updateAppShortcutParameters;
}

void AppDelegate::watchAppIcon()
{
    m_appIconWatcher = std::make_unique<AppIconWatcher>(Appearance::shared());
    m_appIconWatcher->start();
}

void AppDelegate::warmUpWindows()
{
    std::vector<WindowWarmUp::Step> steps = WindowWarmUp::windowSteps(*m_fullScreenWindows, *m_windows);
    std::move(m_laterWarmUpSteps.begin(), m_laterWarmUpSteps.end(), std::back_inserter(steps));
    m_laterWarmUpSteps.clear();
    m_warmUp = std::make_unique<WindowWarmUp>(std::move(steps));
    // Not over the library's arrival, nor while its stations' songs come in (each
    // batch a turn of its own, and the status menus made again after them), nor while
    // the playlists' artwork is fetched (a thousand of them, read and handed to the
    // stations): their turns are long enough as they are.
    m_warmUp->busy = [this] {
        const StationList& stations = m_radio->stationList();
        return !stations.hasLibrary() || stations.loadingStations() || m_radio->stationArt().fetchingMusicCovers()
               || m_radio->tuner().isTuning();
    };
    // Nor over a tune: the first, asked for as the program starts, met full screen's
    // window and buffer as Music answered it (the now-playing views made, the
    // status menus made again), a stall of 20 ms at about 3 s.
    connect(&m_radio->tuner(), &Tuner::statusChanged, m_warmUp.get(), [this] { m_warmUp->stirred(); });
    m_warmUp->firstFrameShown();
}

void AppDelegate::afterStationsDrawn(std::function<void()> then, std::optional<double> limitSeconds)
{
    // Taken by whichever comes first.
    auto once = std::make_shared<std::function<void()>>(std::move(then));
    const auto call = [once] {
        if (*once)
            std::exchange(*once, nullptr)();
    };
    if (limitSeconds)
        Scheduler::shared().after(*limitSeconds, this, call);
    QQuickWindow* panel = m_panel.get();
    const auto onNextFrame = [panel, call] {
        QObject::connect(panel, &QQuickWindow::frameSwapped, panel, call, Qt::SingleShotConnection);
    };
    const Lineup& lineup = m_radio->lineup();
    // More than the placeholder: stations on the dial.
    if (lineup.stations().size() > 1) {
        onNextFrame();
        return;
    }
    auto changed = std::make_shared<QMetaObject::Connection>();
    *changed = connect(&lineup, &Lineup::stationsChanged, panel, [&lineup, changed, onNextFrame] {
        if (lineup.stations().size() < 2)
            return;
        disconnect(*changed);
        onNextFrame();
    });
}

void AppDelegate::finishLaunch()
{
    if (m_sequence)
        m_sequence->finish();
}

bool AppDelegate::launchFinished() const
{
    return m_sequence && m_sequence->finished();
}

void AppDelegate::buildPanel()
{
    // One view both hosts and measures the player: its root item's implicit size
    // is the player's fitting size.
    m_playerScene = std::make_unique<PlayerScene>(*m_radio, *m_playerWindow, SwipeDemo::shared(), MusicVolume::shared(),
                                                  playerActions());
    // The first frame shows one form: the other is made once it is on screen.
    m_playerScene->setHiddenFormHeld(true);
    m_panel = m_panelEngine ? std::make_unique<FloatingPanel>(m_panelEngine.get()) : std::make_unique<FloatingPanel>();
    m_presence->setPanel(m_panel.get());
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
    m_panel->setPinned(m_playerWindow->pinned());
    connect(m_playerWindow.get(), &PlayerWindowState::pinnedChanged, m_panel.get(),
            [this] { m_panel->setPinned(m_playerWindow->pinned()); });

    m_panelController = std::make_unique<PanelController>(*m_panel, *m_playerWindow);
    m_panelController->isFullScreenOpen = [this] { return isFullScreenOpen(); };
    m_windows->setPanel(m_panel.get(), m_panelController.get());
}

void AppDelegate::observePanelMoves()
{
    connect(m_panel.get(), &FloatingPanel::moved, m_panelController.get(), &PanelController::savePanelPosition);
    // What only the panel shows is kept up to date only while it shows.
    m_playerWindow->setVisible(m_panel->isVisible());
    connect(m_panel.get(), &QWindow::visibleChanged, m_playerWindow.get(), &PlayerWindowState::setVisible);
}

void AppDelegate::observeAppearance()
{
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
    m_popupPalette = std::make_unique<PopupPalette>(Appearance::shared());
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
    finishLaunch();
    m_windows->hideAll();
}

void AppDelegate::setPinned(bool pinned)
{
    // The panel follows the state's pinnedChanged.
    m_playerWindow->setPinned(pinned);
}

void AppDelegate::replayTips()
{
    finishLaunch();
    Defaults::standard().setBool(PanelController::tipShownKey, false);
    SwipeDemo::shared().replay();
    if (m_playerWindow->mini())
        setMini(false);
    showPanel();
}

void AppDelegate::openFullScreenFromSettings(bool editWidgets)
{
    finishLaunch();
    m_windows->openFullScreenFromSettings(editWidgets);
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
    m_windows->setFullScreen(m_fullScreen.get());
}

bool AppDelegate::isFullScreenOpen() const
{
    return m_windows && m_windows->isFullScreenOpen();
}

void AppDelegate::popUpContextMenu(const QPoint& globalPos)
{
    finishLaunch();
    m_trayMenus->statusMenu(true, false).popup(globalPos);
}

void AppDelegate::reopen()
{
    m_windows->reopen();
}

void AppDelegate::terminate()
{
    // The listen in progress is kept when it is long enough.
    if (m_listeningStats)
        m_listeningStats->finishAndFlush();
}

void AppDelegate::showPanel()
{
    m_windows->showPanel();
}

void AppDelegate::hidePanel()
{
    m_windows->hidePanel();
}

void AppDelegate::setMini(bool mini)
{
    m_windows->setMini(mini);
}

void AppDelegate::toggleFullScreen(bool editWidgets)
{
    finishLaunch();
    m_windows->toggleFullScreen(editWidgets);
}

void AppDelegate::openSettings(std::optional<SettingsPage> page)
{
    finishLaunch();
    m_windows->openSettings(page);
}

SettingsWindow* AppDelegate::settingsWindow() const
{
    return m_windows ? m_windows->settingsWindow() : nullptr;
}

void AppDelegate::openColorPicker(PickerTarget target)
{
    finishLaunch();
    m_windows->openColorPicker(target);
}

FloatingPanel* AppDelegate::pickerWindow() const
{
    return m_windows ? m_windows->pickerWindow() : nullptr;
}

PickerModel* AppDelegate::pickerModel() const
{
    return m_windows ? m_windows->pickerModel() : nullptr;
}
