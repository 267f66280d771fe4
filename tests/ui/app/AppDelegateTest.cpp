#include "ui/tray/FakeTray.h"
#include "look/AppIcon.h"
#include "platform/files/Defaults.h"
#include "platform/screen/ApplicationIcon.h"
#include "platform/sound/PluginRegistry.h"
#include "presenters/panel/HiddenTipPresenter.h"
#include "presenters/panel/PanelController.h"
#include "presenters/panel/PlayerWindowState.h"
#include "radio/Radio.h"
#include "presenters/player/SwipeDemo.h"
#include "sleep/SleepAlarm.h"
#include "stats/ListeningStats.h"
#include "support/HostileFile.h"
#include "support/RadioFixture.h"
#include "support/TestEnvironment.h"
#include "SessionBus.h"
#include "ui/app/AppDelegate.h"
#include "ui/windows/FloatingPanel.h"
#include "ui/tray/HiddenTip.h"
#include "ui/tray/TrayMenus.h"
#include "ui/windows/FullScreenWindow.h"
#include "presenters/fullscreen/FakeIdleDesktop.h"
#include "presenters/fullscreen/FullScreenController.h"
#include "music/MusicVolume.h"
#include "presenters/panel/Presence.h"
#include "ui/app/PresenceController.h"
#include "ui/windows/SettingsWindow.h"
#include "ui/app/SingleInstance.h"
#include "ui/app/WindowController.h"
#include "ui/app/WindowWarmUp.h"
#include "ui/views/QmlModules.h"
#include "ui/views/ViewIncubation.h"
#include "presenters/settings/GeneralPagePresenter.h"
#include "presenters/settings/PresenceMirror.h"
#include "presenters/settings/SettingsModel.h"
#include "presenters/settings/SettingsScene.h"
#include "radio/Dial.h"
#include "radio/DialBounds.h"
#include "radio/DialMotion.h"
#include "radio/RadioDefaults.h"
#include "radio/StationArt.h"
#include "radio/StationList.h"
#include "radio/Lineup.h"
#include "radio/Tuner.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickItem>
#include <QQuickWidget>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <functional>

namespace {

// An item of a view by name, made or not: null when none is.
QQuickItem* itemNamed(QQuickItem* item, QLatin1String name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = itemNamed(child, name))
            return found;
    return nullptr;
}

// The application's delegate on the simulated Music app of the radio fixture.
class AppDelegateTest : public RadioFixture {
protected:
    AppDelegateTest()
    {
        setLibrary(LibraryBuilder().playlist(playlistID(1), QStringLiteral("Jazz FM"))
                       .playlist(playlistID(2), QStringLiteral("Rock FM")));
        AppIcon::resetState();
    }
    ~AppDelegateTest() override
    {
        delegate.reset();
        settle();
        AppIcon::resetState();
        ApplicationIcon::set(QImage());
    }

    // Launched whole: the tests below drive the program, not the order it is made in.
    AppDelegate& launch()
    {
        delegate = std::make_unique<AppDelegate>();
        delegate->launch();
        delegate->finishLaunch();
        time.advance(1);
        return *delegate;
    }

    // Launched with a fake tray, there or not.
    AppDelegate& launchWithTray(bool hasTray = true)
    {
        delegate = std::make_unique<AppDelegate>([this, hasTray] {
            auto made = std::make_unique<FakeTray>();
            made->hasTray = hasTray;
            tray = made.get();
            return made;
        });
        delegate->launch();
        delegate->finishLaunch();
        time.advance(1);
        return *delegate;
    }

    void press(Qt::Key key)
    {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(delegate->panel(), &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(delegate->panel(), &up);
    }

    // A control signal addressed to this process alone: tests side by side share the bus.
    static QDBusMessage controlSignal(const QDBusConnection& receiver, const QString& member)
    {
        return QDBusMessage::createTargetedSignal(receiver.baseService(), QStringLiteral("/"),
                                                  QStringLiteral("com.tolvanhurst.mivaro"), member);
    }

    std::unique_ptr<AppDelegate> delegate;
    FakeTray* tray = nullptr;
};

bool taskbarWindow(const FloatingPanel& panel)
{
    return (panel.flags() & Qt::WindowType_Mask) == Qt::Window;
}

const QStringList launchedBeforeTheFirstFrame{
    QStringLiteral("playerHost"),        QStringLiteral("measurePlayer"),     QStringLiteral("createPanel"),
    QStringLiteral("placePanel"),        QStringLiteral("observePanelMoves"), QStringLiteral("observeAppearance"),
    QStringLiteral("mayShow"),           QStringLiteral("orderFrontPanel"),
};
const QStringList launchedAfterTheFirstFrame{
    QStringLiteral("musicWork"),      QStringLiteral("hiddenPlayerForm"),
    QStringLiteral("prewarmSounds"),  QStringLiteral("restoreInterruptedFade"), QStringLiteral("controlNotifications"),
    QStringLiteral("sleepAlarm"),     QStringLiteral("listeningStats"),         QStringLiteral("fullScreen"),
    QStringLiteral("publishForIntents"), QStringLiteral("menuBar"),             QStringLiteral("radioCallbacks"),
    QStringLiteral("applyAppIcon"),   QStringLiteral("watchAppIcon"),           QStringLiteral("eventMonitors"),
    QStringLiteral("mainMenu"),       QStringLiteral("dockPresence"),           QStringLiteral("startRadio"),
    QStringLiteral("warmUpWindows"),
};

TEST_F(AppDelegateTest, LaunchesThePanelFirstAndTheRestOnceItsFirstFrameIsOnScreen)
{
    delegate = std::make_unique<AppDelegate>();
    delegate->launch();

    EXPECT_EQ(delegate->launchSteps(), launchedBeforeTheFirstFrame);
    EXPECT_TRUE(delegate->panel()->isVisible());
    EXPECT_EQ(AppDelegate::current(), nullptr) << "published with the rest";
    const auto miniForm = [&] { return itemNamed(delegate->panel()->rootObject(), QLatin1String("miniView")); };
    ASSERT_NE(itemNamed(delegate->panel()->rootObject(), QLatin1String("fullPlayer")), nullptr) << "the form that shows";
    EXPECT_EQ(miniForm(), nullptr) << "the hidden mini player is not in the first frame";
    // Only the panel's own frame lets the rest go on: the scheduler's time stands still.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            time.advance(0);
            return delegate->launchFinished();
        },
        20000));
    EXPECT_EQ(delegate->launchSteps(), launchedBeforeTheFirstFrame + launchedAfterTheFirstFrame);
    EXPECT_EQ(AppDelegate::current(), delegate.get());
    ASSERT_NE(miniForm(), nullptr) << "made once the frame is on screen";
    EXPECT_FALSE(miniForm()->isVisible());
}

TEST_F(AppDelegateTest, ALaunchThatIsToLeaveAsksOnceThePanelIsMadeAndNeverShowsIt)
{
    for (const bool mayShow : {false, true}) {
        SCOPED_TRACE(mayShow ? "may show" : "leaves");
        delegate = std::make_unique<AppDelegate>();
        int asked = 0;
        bool madeWhenAsked = false;
        delegate->launch([&] {
            ++asked;
            madeWhenAsked = delegate->panel() && delegate->panel()->rootObject();
            return mayShow;
        });
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(madeWhenAsked) << "asked once the panel is made, not before";
        EXPECT_EQ(delegate->panel()->isVisible(), mayShow);
        delegate->finishLaunch();
        time.advance(1);
        delegate.reset();
        settle();
    }
}

TEST_F(AppDelegateTest, ThePanelsViewIsMadeOnTheEngineCompilingItAheadWhichOutlivesThePanel)
{
    auto engine = std::make_unique<QQmlEngine>();
    QPointer<QQmlEngine> given = engine.get();
    QPointer<QQmlComponent> ahead = QmlModules::compileAhead(*engine, QStringLiteral("PlayerView"));
    ASSERT_TRUE(ahead->isLoading());
    delegate = std::make_unique<AppDelegate>();
    delegate->setPanelEngine(std::move(engine));
    // At once, while the view still compiles: the panel waits for what is left of it.
    delegate->launch();

    EXPECT_EQ(delegate->panel()->engine(), given.data());
    EXPECT_TRUE(delegate->panel()->errors().isEmpty());
    ASSERT_NE(delegate->panel()->rootObject(), nullptr);
    EXPECT_GT(delegate->panel()->fittingSize().width(), 0);
    delegate->finishLaunch();
    time.advance(1);

    delegate.reset();
    EXPECT_TRUE(given.isNull());
    EXPECT_TRUE(ahead.isNull());
}

TEST_F(AppDelegateTest, ACommandBeforeTheFirstFrameMakesTheRestAtOnce)
{
    struct Case {
        const char* name;
        std::function<void(AppDelegate&)> command;
        std::function<bool(AppDelegate&)> done;
    };
    const Case cases[] = {
        {"settings", [](AppDelegate& d) { d.openSettings(SettingsPage::Stations); },
         [](AppDelegate& d) { return d.settingsWindow() != nullptr; }},
        {"hide Mivaro", [](AppDelegate& d) { d.hideAll(); }, [](AppDelegate& d) { return d.trayMenus() != nullptr; }},
        {"the colour picker", [](AppDelegate& d) { d.openColorPicker(AppDelegate::PickerTarget::Custom); },
         [](AppDelegate& d) { return d.pickerModel() != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delegate = std::make_unique<AppDelegate>();
        delegate->launch();
        ASSERT_FALSE(delegate->launchFinished());
        c.command(*delegate);
        EXPECT_TRUE(delegate->launchFinished());
        EXPECT_EQ(delegate->launchSteps(), launchedBeforeTheFirstFrame + launchedAfterTheFirstFrame);
        EXPECT_TRUE(c.done(*delegate));
        delegate.reset();
        settle();
    }
}

TEST_F(AppDelegateTest, ShowsThePanelAtTheTopRightWithThePlayer)
{
    launch();

    FloatingPanel* panel = delegate->panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_NE(panel->rootObject(), nullptr) << "the player view loaded";
    const QRectF area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRectF frame = panel->frame();
    EXPECT_GT(frame.width(), 0);
    EXPECT_DOUBLE_EQ(frame.right() + 1, area.right() + 1 - 12);
    EXPECT_DOUBLE_EQ(frame.top(), area.top() + 8);
    // The launch applied the icon of the look in effect.
    EXPECT_TRUE(AppIcon::lastApplied().has_value());
}

TEST_F(AppDelegateTest, KeysOnThePanelSteerTheRadio)
{
    Radio& r = launch().radio();
    ASSERT_EQ(r.lineup().stations().size(), 3) << "the placeholder and two stations";

    press(Qt::Key_Right);
    time.advance(2);
    EXPECT_EQ(r.lineup().focused(), 2);
    press(Qt::Key_Space);
    time.advance(15);
    EXPECT_TRUE(r.tuner().isOn());
    EXPECT_EQ(music().player().playlistID, playlistID(2));
    press(Qt::Key_Space);
    time.advance(1);
    EXPECT_FALSE(r.tuner().isOn());
}

TEST_F(AppDelegateTest, AReopenShowsAHiddenOrHidingPanelAndHidesAShownOne)
{
    launch();
    FloatingPanel* panel = delegate->panel();
    PanelController* controller = delegate->panelController();

    delegate->reopen();
    EXPECT_TRUE(controller->hiding());
    // A second reopen while the hide runs brings the panel back.
    delegate->reopen();
    EXPECT_FALSE(controller->hiding());
    EXPECT_TRUE(panel->isVisible());
}

TEST_F(AppDelegateTest, ABurstOfToggleMiniInOneTurnChangesTheFormAtMostOnceToItsSum)
{
    SKIP_WITHOUT_SESSION_BUS();
    Radio& r = launch().radio();
    FloatingPanel* panel = delegate->panel();
    const QSizeF fullSize = panel->frame().size();
    BusConnections bus;
    const QDBusConnection sender = bus.open(QStringLiteral("sender"));
    const QDBusConnection receiver = QDBusConnection::sessionBus();
    syncWithBus(receiver);
    auto command = [&](const QString& member) { return controlSignal(receiver, member); };
    int changes = 0;
    QObject::connect(&delegate->playerWindow(), &PlayerWindowState::miniChanged, [&changes] { ++changes; });

    struct Burst {
        int toggles;
        bool mini;  // after it
        int changes;
    };
    for (const Burst burst : {Burst{1001, true, 1}, Burst{1000, true, 1}, Burst{3, false, 2}, Burst{2, false, 2}}) {
        SCOPED_TRACE(testing::Message() << burst.toggles << " toggles");
        // A roll last: once the dial rolls, the burst has been applied.
        QList<QDBusMessage> messages(burst.toggles, command(QStringLiteral("toggleMini")));
        messages.append(command(QStringLiteral("roll")));
        ASSERT_NO_FATAL_FAILURE(sendInOneTurn(sender, receiver, messages));
        for (int turn = 0; turn < 1000 && !r.dialMotion().isRolling(); ++turn)
            QCoreApplication::processEvents();
        ASSERT_TRUE(r.dialMotion().isRolling());
        EXPECT_EQ(changes, burst.changes);
        EXPECT_EQ(delegate->playerWindow().mini(), burst.mini);
        time.advance(10);
        EXPECT_FALSE(r.dialMotion().isRolling());
        EXPECT_EQ(changes, burst.changes) << "nothing more came of it";
        EXPECT_EQ(panel->frame().size() == fullSize, !burst.mini) << "the panel fits the form";
    }
}

TEST_F(AppDelegateTest, AnAlarmShowsThePanelAndQuittingKeepsTheListenInProgress)
{
    Radio& r = launch().radio();
    press(Qt::Key_Space);
    time.advance(30);
    ASSERT_TRUE(r.tuner().isOn());
    ListeningStats* stats = delegate->listeningStats();
    ASSERT_NE(stats, nullptr);
    ASSERT_TRUE(stats->current().has_value()) << "the radio plays a station's song";
    EXPECT_GE(stats->current()->seconds, 5);

    delegate->hidePanel();
    delegate->panelController()->orderOutNow();
    ASSERT_FALSE(delegate->panel()->isVisible());
    delegate->sleepAlarm()->ring();
    EXPECT_TRUE(delegate->panel()->isVisible());

    delegate->terminate();
    EXPECT_FALSE(stats->current().has_value());
    ASSERT_EQ(stats->entries().size(), 1);
    EXPECT_EQ(stats->loadEntries().size(), 1) << "written to its year file";
}

TEST_F(AppDelegateTest, ALaunchedProgramHandsASecondLaunchOver)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus: run under dbus-run-session (scripts/test.sh does)";
    if (QDBusConnection::sessionBus().interface()->isServiceRegistered(SingleInstance::serviceName).value())
        GTEST_SKIP() << "another Mivaro owns the session bus name";

    QTemporaryDir world;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), world.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), world.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    nameUsersMusicFolder(world.filePath(QStringLiteral("config")), world.filePath(QStringLiteral("Music")));
    auto launchProgram = [&](QProcess& process) {
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(BuiltProgram::mivaro(), {});
        return process.waitForStarted();
    };

    // Later launches come with the same settings folder (the lock is held: they claim
    // the name at once) and with another one (the lock is theirs: they claim it once
    // their panel is made, and leave before it shows).
    QTemporaryDir elsewhere;
    QProcessEnvironment otherSettings = environment;
    otherSettings.insert(QStringLiteral("XDG_CONFIG_HOME"), elsewhere.filePath(QStringLiteral("config")));
    otherSettings.insert(QStringLiteral("XDG_DATA_HOME"), elsewhere.filePath(QStringLiteral("data")));
    nameUsersMusicFolder(elsewhere.filePath(QStringLiteral("config")), elsewhere.filePath(QStringLiteral("Music")));

    QProcess first;
    ASSERT_TRUE(launchProgram(first));
    // The first launch owns the name once it is up.
    for (int i = 0; i < 200 && !QDBusConnection::sessionBus().interface()->isServiceRegistered(
                                    SingleInstance::serviceName).value();
         ++i)
        QThread::msleep(50);
    ASSERT_TRUE(QDBusConnection::sessionBus().interface()->isServiceRegistered(SingleInstance::serviceName).value());

    for (const QProcessEnvironment& later : {environment, otherSettings}) {
        SCOPED_TRACE(later.value(QStringLiteral("XDG_CONFIG_HOME")).toStdString());
        QProcess second;
        second.setProcessEnvironment(later);
        second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        second.start(BuiltProgram::mivaro(), {});
        ASSERT_TRUE(second.waitForStarted());
        ASSERT_TRUE(second.waitForFinished(20'000));
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_EQ(first.state(), QProcess::Running) << "the first launch goes on";
    }

    first.terminate();
    ASSERT_TRUE(first.waitForFinished(20'000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
}

// The program's environment for a run in `world`, offscreen and alone: a bus of its
// own would outlive the test, so it gets none.
QProcessEnvironment programAloneIn(const QTemporaryDir& world)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), world.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), world.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), world.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
    nameUsersMusicFolder(world.filePath(QStringLiteral("config")), world.filePath(QStringLiteral("Music")));
    return environment;
}

// Whether the process's main thread blocks SIGTERM now.
bool blocksTermination(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigBlk:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
    }
    return false;
}

// Started as the child that brings the sound's plugin registry up to date, the
// program does that only: the registry is written fresh, and it ends with status 0.
TEST_F(AppDelegateTest, TheProgramStartedAsThePluginRegistrysChildWritesItAndEnds)
{
    QTemporaryDir world;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("GST_REGISTRY_1_0"), world.filePath(QStringLiteral("registry.bin")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), world.path());
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
    ASSERT_TRUE(PluginRegistry::needsRefresh(PluginRegistry::places(environment)));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(BuiltProgram::mivaro(), {QString::fromLatin1(PluginRegistry::childArgument)});
    ASSERT_TRUE(child.waitForFinished(120'000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_FALSE(PluginRegistry::needsRefresh(PluginRegistry::places(environment)));
}

// SIGTERM, SIGINT, SIGHUP (the terminal closed) and SIGUSR1/2 at any moment of
// start-up, from the first line of main on, even before the handlers are in place,
// end the program through its event loop with status 0, never by the signal.
TEST_F(AppDelegateTest, ASignalDuringStartUpEndsTheProgramCleanly)
{
    struct Case {
        int signalNumber;
        int delayMs;
    };
    const Case cases[] = {{SIGTERM, 0}, {SIGINT, 0},   {SIGHUP, 0},    {SIGUSR1, 0},
                          {SIGUSR2, 0}, {SIGTERM, 40}, {SIGTERM, 150}, {SIGHUP, 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "signal " << c.signalNumber << " after " << c.delayMs << " ms");
        QTemporaryDir world;
        const QProcessEnvironment environment = programAloneIn(world);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        program.start(BuiltProgram::mivaro(), {});
        ASSERT_TRUE(program.waitForStarted());
        // Once main has begun: before that no code of ours runs. A loaded machine
        // can take seconds to get there.
        const QDeadlineTimer started(20'000);
        while (!blocksTermination(program.processId()) && !started.hasExpired())
            QThread::usleep(500);
        ASSERT_TRUE(blocksTermination(program.processId())) << "main never began";
        if (c.delayMs)
            QThread::msleep(c.delayMs);
        ::kill(pid_t(program.processId()), c.signalNumber);
        ASSERT_TRUE(program.waitForFinished(20'000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
    }
}

// A settings file that is a FIFO or a device never holds the launch: the program
// says which file it refused, goes on, and ends cleanly at SIGTERM.
TEST_F(AppDelegateTest, ASettingsFileThatIsNoFileIsRefusedAndTheProgramStarts)
{
    for (const HostileFile::Case& c : HostileFile::cases) {
        if (c.kind != HostileFile::Kind::Fifo && c.kind != HostileFile::Kind::LinkToRandom)
            continue;  // the others take the same path; the unit tests have them all
        SCOPED_TRACE(c.name);
        QTemporaryDir world;
        const QString settings = world.filePath(QStringLiteral("config/Mivaro/") + Defaults::applicationDomain + ".json");
        ASSERT_TRUE(QDir().mkpath(QFileInfo(settings).absolutePath()));
        ASSERT_TRUE(HostileFile::make(c.kind, settings));
        const QProcessEnvironment environment = programAloneIn(world);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(BuiltProgram::mivaro(), {});
        ASSERT_TRUE(program.waitForStarted());
        const QString line = settings + " " + c.reason;
        QString said;
        const QDeadlineTimer limit(60'000);
        while (!said.contains(line) && program.state() == QProcess::Running && !limit.hasExpired()) {
            program.waitForReadyRead(100);
            said += QString::fromLocal8Bit(program.readAllStandardError());
        }
        EXPECT_TRUE(said.contains(line)) << "no line refused the settings file within 60 s:\n" << said.toStdString();
        program.terminate();
        ASSERT_TRUE(program.waitForFinished(20'000)) << "SIGTERM did not end it";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_TRUE(QFileInfo(settings).isFile()) << "the settings were written in the file's place";
    }
}

} // namespace

// The tray icon is wanted unless Mivaro shows in the taskbar with the icon switched
// off; values of another type read as absent.
TEST_F(AppDelegateTest, TheTrayIconIsWantedUnlessInTheTaskbarWithTheIconOff)
{
    const QVariant absent;
    const QVariant text(QStringLiteral("false"));
    struct Case {
        QVariant showInTaskbar;
        QVariant trayIcon;
        bool shown;
    } cases[] = {
        {absent, absent, true},        {false, false, true},     {text, false, true},
        {true, absent, true},          {true, text, true},       {true, 0, true},
        {true, false, false},          {true, true, true},
    };
    Defaults& defaults = Defaults::standard();
    for (const Case& c : cases) {
        defaults.setValueIn(Defaults::applicationDomain, PanelController::showInTaskbarKey, c.showInTaskbar);
        defaults.setValueIn(Defaults::applicationDomain, Presence::trayIconKey, c.trayIcon);
        EXPECT_EQ(Presence::trayIconShown(defaults), c.shown) << c.showInTaskbar.toString().toStdString() << " / "
                                                                 << c.trayIcon.toString().toStdString();
    }
}

TEST_F(AppDelegateTest, PresenceMovesThePanelInAndOutOfTheTaskbarAndBringsItBack)
{
    launchWithTray();
    FloatingPanel* panel = delegate->panel();
    EXPECT_FALSE(taskbarWindow(*panel));
    EXPECT_TRUE(tray->visible);

    // Out of the taskbar the icon is Mivaro's only way in: it stays.
    delegate->presence().setFlag(false, Presence::trayIconKey);
    EXPECT_TRUE(tray->visible);
    EXPECT_TRUE(delegate->presence().trayIconShown());

    delegate->hidePanel();
    ASSERT_TRUE(delegate->panelController()->hiding());
    delegate->presence().setFlag(true, PanelController::showInTaskbarKey);
    EXPECT_EQ(Defaults::standard().boolValue(PanelController::showInTaskbarKey), std::optional<bool>(true));
    EXPECT_TRUE(taskbarWindow(*panel));
    EXPECT_FALSE(tray->visible);
    EXPECT_FALSE(delegate->presence().trayIconShown());
    // The player comes back on the next turn.
    time.advance(1);
    EXPECT_FALSE(delegate->panelController()->hiding());
    EXPECT_TRUE(panel->isVisible());

    delegate->presence().setFlag(false, PanelController::showInTaskbarKey);
    EXPECT_FALSE(taskbarWindow(*panel));
    EXPECT_TRUE(tray->visible);
    time.advance(1);
    EXPECT_TRUE(panel->isVisible());
}

TEST_F(AppDelegateTest, ALaunchInTheTaskbarPlacesThePanelThereAndFollowsTheIconSwitch)
{
    Defaults::standard().setBool(PanelController::showInTaskbarKey, true);
    Defaults::standard().setBool(Presence::trayIconKey, false);
    launchWithTray();
    EXPECT_TRUE(taskbarWindow(*delegate->panel()));
    EXPECT_TRUE(delegate->panel()->isVisible());
    EXPECT_FALSE(tray->visible);
}

TEST_F(AppDelegateTest, WithoutATrayTheIconCountsAsNotShownButIsReadyForOne)
{
    launchWithTray(false);
    EXPECT_FALSE(delegate->presence().trayIconShown());
    EXPECT_TRUE(tray->visible);
}

// The settings' tray switch mirrors the presence settings whether a tray runs or
// not; the model tells apart whether one runs. After a click on the greyed
// switch nothing changes.
TEST_F(AppDelegateTest, TheTraySwitchShowsThePresenceSettingsWithOrWithoutATray)
{
    const struct {
        bool hasTray;
        bool inTaskbar;
        bool iconSwitch;
        bool shown;
    } cases[] = {
        {true, false, false, true}, {false, false, false, true}, {true, true, false, false},
        {false, true, false, false}, {true, true, true, true},   {false, true, true, true},
    };
    launchWithTray();
    SettingsModel& model = delegate->settingsModel();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "tray " << c.hasTray << ", taskbar " << c.inTaskbar << ", switch "
                                        << c.iconSwitch);
        tray->hasTray = c.hasTray;
        delegate->presence().setFlag(c.iconSwitch, Presence::trayIconKey);
        delegate->presence().setFlag(c.inTaskbar, PanelController::showInTaskbarKey);
        time.advance(1);
        delegate->openSettings(SettingsPage::General);
        EXPECT_EQ(model.presence()->trayIcon(), c.shown);
        EXPECT_EQ(model.presence()->trayRunning(), c.hasTray);
        // A click: in the taskbar the switch acts; out of it the icon stays wanted.
        delegate->settingsActions().setTrayIcon(!c.iconSwitch);
        time.advance(1);
        EXPECT_EQ(model.presence()->trayIcon(), c.inTaskbar ? !c.iconSwitch : true);
    }
}

TEST_F(AppDelegateTest, TheTipsShowInTaskbarPutsMivaroThere)
{
    launchWithTray();
    delegate->presence().showInTaskbarFromTip();
    EXPECT_EQ(Defaults::standard().boolValue(PanelController::showInTaskbarKey), std::optional<bool>(true));
    EXPECT_TRUE(taskbarWindow(*delegate->panel()));
}

TEST_F(AppDelegateTest, TheHiddenTipPointsAtAShownIconAndShowingThePlayerClosesIt)
{
    struct Case {
        bool hasTray;
        bool iconShows;  // the small card, with the icon aglow
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << "a tray: " << c.hasTray);
        launchWithTray(c.hasTray);
        ASSERT_TRUE(delegate->panelController()->showHiddenTip);
        delegate->panelController()->showHiddenTip(delegate->panel()->frame());
        HiddenTip& tip = *delegate->hiddenTip();
        ASSERT_NE(tip.presenter(), nullptr);
        EXPECT_EQ(tip.presenter()->iconShows(), c.iconShows);
        EXPECT_EQ(delegate->trayMenus()->iconGlows(), c.iconShows);
        if (!c.iconShows) {
            tip.presenter()->showInTaskbar();
            EXPECT_EQ(Defaults::standard().boolValue(PanelController::showInTaskbarKey), std::optional<bool>(true));
            continue;
        }
        delegate->showPanel();
        EXPECT_EQ(tip.panel(), nullptr);
        EXPECT_FALSE(delegate->trayMenus()->iconGlows());
        delegate.reset();
        settle();
    }
}

TEST_F(AppDelegateTest, ReplayingTheTipsBringsTheFullPlayerAndBothTipsBack)
{
    launchWithTray();
    delegate->setMini(true);
    time.advance(1);
    ASSERT_TRUE(delegate->playerWindow().mini());
    SwipeDemo::shared().learned();
    Defaults::standard().setBool(PanelController::tipShownKey, true);
    delegate->hidePanel();

    delegate->replayTips();
    time.advance(1);
    EXPECT_FALSE(delegate->playerWindow().mini());
    EXPECT_EQ(Defaults::standard().boolValue(PanelController::tipShownKey), std::optional<bool>(false));
    EXPECT_TRUE(SwipeDemo::shared().wanted());
    EXPECT_FALSE(delegate->panelController()->hiding());
    EXPECT_TRUE(delegate->panel()->isVisible());
}

TEST_F(AppDelegateTest, PinningSetsThePanelsLevelAndIsKept)
{
    launchWithTray();
    FloatingPanel* panel = delegate->panel();
    for (bool pinned : {false, true}) {
        delegate->setPinned(pinned);
        EXPECT_EQ(panel->pinned(), pinned);
        EXPECT_EQ(panel->flags().testFlag(Qt::WindowStaysOnTopHint), pinned);
        EXPECT_EQ(Defaults::standard().boolValue(QStringLiteral("pinned")), std::optional<bool>(pinned));
        EXPECT_TRUE(panel->isVisible());
    }
}

TEST_F(AppDelegateTest, CtrlHHidesThePlayerAsItsCloseDoesAndEveryOtherWindow)
{
    launchWithTray();
    QWindow settings;
    settings.show();
    // Through the window system's path, shortcut map included, on the active panel.
    delegate->panel()->requestActivate();
    for (int turn = 0; turn < 100 && QGuiApplication::focusWindow() != delegate->panel(); ++turn)
        QCoreApplication::processEvents();
    ASSERT_EQ(QGuiApplication::focusWindow(), delegate->panel());
    QTest::keyClick(delegate->panel(), Qt::Key_H, Qt::ControlModifier);
    // Sliding away, or already gone where the machine stalled past the slide.
    EXPECT_TRUE(delegate->panelController()->hiding() || !delegate->panel()->isVisible());
    EXPECT_FALSE(settings.isVisible());
}

// After Ctrl+H, opening the settings activates Mivaro, and a hidden application's
// windows come back with it: the player, if it showed when hidden, whichever way
// the settings are opened. A player closed before stays closed.
TEST_F(AppDelegateTest, EveryOpenerOfTheSettingsAfterCtrlHBringsThePlayerBackIfItShowed)
{
    const struct {
        const char* opener;
        std::function<void(AppDelegate&)> open;
    } openers[] = {
        {"the main menu's Settings…",
         [](AppDelegate& d) {
             const std::unique_ptr<QMenuBar> bar(d.makeMainMenu());
             for (QAction* action : bar->findChildren<QAction*>())
                 if (action->text().startsWith(QStringLiteral("Settings")))
                     action->trigger();
         }},
        {"full screen's settings", [](AppDelegate& d) { d.fullScreen()->onSettings(SettingsPage::FullScreen); }},
        {"a page named by a bus call", [](AppDelegate& d) { d.openSettings(SettingsPage::Sound); }},
        {"the page shown last", [](AppDelegate& d) { d.openSettings(); }},
    };
    launch();
    FloatingPanel* panel = delegate->panel();
    PanelController* controller = delegate->panelController();
    for (const auto& o : openers) {
        for (const bool closedBefore : {false, true}) {
            SCOPED_TRACE(std::string(o.opener) + (closedBefore ? ", the player closed before" : ""));
            delegate->showPanel();
            if (closedBefore) {
                delegate->hidePanel();
                controller->orderOutNow();
            }
            delegate->hideAll();
            // The hide's slide ends at once.
            controller->orderOutNow();
            ASSERT_FALSE(panel->isVisible());
            o.open(*delegate);
            ASSERT_NE(delegate->settingsWindow(), nullptr);
            EXPECT_EQ(panel->isVisible() && !controller->hiding(), !closedBefore);
        }
    }
}

// The General page's tray row follows a tray that starts or ends while it shows,
// not only when the page is opened again.
TEST_F(AppDelegateTest, TheTrayRowFollowsATrayThatStartsOrEndsWhileTheSettingsShow)
{
    launchWithTray(false);
    delegate->openSettings(SettingsPage::General);
    ASSERT_NE(delegate->settingsWindow(), nullptr);
    GeneralPagePresenter* general = delegate->settingsWindow()->scene().general();
    const QString noTray = QStringLiteral("No tray is running; the icon shows when one starts.");
    EXPECT_EQ(general->trayIconDetail(), noTray);
    for (const bool running : {true, false, true}) {
        tray->hasTray = running;
        tray->onAvailabilityChanged();
        EXPECT_EQ(general->trayIconDetail() != noTray, running) << running;
        EXPECT_EQ(delegate->settingsModel().presence()->trayRunning(), running);
    }
}

TEST_F(AppDelegateTest, TheSettingsActionsReachTheDelegateAndNothingOnceItIsGone)
{
    launchWithTray();
    const SettingsActions actions = delegate->settingsActions();
    actions.setShowInTaskbar(true);
    EXPECT_TRUE(taskbarWindow(*delegate->panel()));
    actions.setTrayIcon(false);
    EXPECT_EQ(Defaults::standard().boolValue(Presence::trayIconKey), std::optional<bool>(false));
    EXPECT_FALSE(tray->visible);
    actions.setPinned(false);
    EXPECT_FALSE(delegate->panel()->pinned());

    delegate.reset();
    actions.setShowInTaskbar(false);
    actions.setPinned(true);
    actions.replayTips();
    EXPECT_EQ(Defaults::standard().boolValue(PanelController::showInTaskbarKey), std::optional<bool>(true));
}

TEST_F(AppDelegateTest, HooksFiredWhileThePartsGoReachNoneOfThem)
{
    launchWithTray();
    // What the parts hold of the delegate, kept past them and fired midway through the
    // teardown, once the window controller and the panel's controller are gone.
    const std::function<void()> ring = delegate->sleepAlarm()->onRing;
    const std::function<void()> openStations = delegate->radio().onOpenStations;
    const SettingsActions actions = delegate->settingsActions();
    ASSERT_TRUE(ring);
    ASSERT_TRUE(openStations);
    int fired = 0;
    QObject::connect(delegate->panel(), &QObject::destroyed, [&] {
        ring();
        openStations();
        actions.setShowInTaskbar(false);
        actions.setPinned(true);
        actions.replayTips();
        ++fired;
    });
    delegate.reset();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(Defaults::standard().boolValue(PanelController::showInTaskbarKey), std::nullopt);
}

namespace {

TEST_F(AppDelegateTest, TheColourPickerOpensCentredWithThePlayerAndAVisibleOneIsCancelledFirst)
{
    launchWithTray();
    Appearance& look = environment.appearance();
    look.setNightSwitch(false);
    look.setDayTheme(ThemeStyle::Classic);
    look.colors().setGlassAccent(RGB::fromHex("33CC99"));
    delegate->hidePanel();
    time.advance(1);

    delegate->openColorPicker(AppDelegate::PickerTarget::GlassAccent);
    FloatingPanel* picker = delegate->pickerWindow();
    ASSERT_TRUE(picker && delegate->pickerModel());
    EXPECT_TRUE(picker->isVisible());
    EXPECT_TRUE(delegate->panel()->isVisible());  // the player comes too
    EXPECT_EQ(look.dayTheme(), ThemeStyle::Glass);
    // At the view's fitting size, centred on the player's screen.
    EXPECT_EQ(picker->frame().size(), picker->fittingSize());
    EXPECT_GT(picker->frame().width(), 286);
    const QPointF centre = QRectF(delegate->panel()->screen()->availableGeometry()).center();
    EXPECT_NEAR(picker->frame().center().x(), centre.x(), 1);
    EXPECT_NEAR(picker->frame().center().y(), centre.y(), 1);

    // Reopened while showing: the first opening's changes are undone first.
    delegate->pickerModel()->setFromRGB(RGB::fromHex("FF0000"));
    delegate->openColorPicker(AppDelegate::PickerTarget::Custom);
    EXPECT_EQ(look.colors().glassAccent().text(), QStringLiteral("33CC99"));
    EXPECT_EQ(look.dayTheme(), ThemeStyle::Custom);
    EXPECT_EQ(delegate->pickerModel()->originalTheme(), ThemeStyle::Classic);

    // Closed with OK, then reopened: nothing is undone.
    delegate->pickerModel()->setFromRGB(RGB::fromHex("00FF00"));
    delegate->pickerWindow()->orderOut();
    delegate->openColorPicker(AppDelegate::PickerTarget::GlassAccent);
    EXPECT_EQ(look.colors().customColor().text(), QStringLiteral("00FF00"));
    EXPECT_EQ(look.dayTheme(), ThemeStyle::Glass);
    settle();
}

TEST_F(AppDelegateTest, TheSettingsWindowIsBuiltOnceAndOpensAtThePageAskedForElseTheLast)
{
    launchWithTray();
    EXPECT_EQ(delegate->settingsWindow(), nullptr);
    delegate->openSettings();
    SettingsWindow* window = delegate->settingsWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Mivaro Settings"));
    EXPECT_TRUE(window->menuBar());
    EXPECT_EQ(delegate->settingsModel().page(), SettingsPage::General);

    delegate->settingsModel().setPage(SettingsPage::Sound);
    window->close();
    EXPECT_FALSE(window->isVisible());
    delegate->openSettings();
    EXPECT_EQ(delegate->settingsWindow(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(delegate->settingsModel().page(), SettingsPage::Sound);
    delegate->openSettings(SettingsPage::Stats);
    EXPECT_EQ(delegate->settingsModel().page(), SettingsPage::Stats);

    // A presence switch flipped in the window: the model reads it back and the
    // window stays in front of the player that comes back.
    delegate->settingsActions().setShowInTaskbar(true);
    EXPECT_TRUE(delegate->settingsModel().presence()->showInTaskbar());
    time.advance(0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_GE(QRect(QPoint(), SettingsWindow::size).width(), SettingsWindow::minimumSize.width());
}

TEST_F(AppDelegateTest, AfterHideMivaroEveryWayToSettingsBringsTheWindowBackMappedInFront)
{
    launchWithTray();
    // The tray menu's item titled so, as shown (its key beside it).
    auto trayItem = [this](const QString& title) {
        QMenu& menu = delegate->trayMenus()->statusMenu(false, false);
        Q_EMIT menu.aboutToShow();
        for (QAction* action : menu.actions()) {
            if (action->text().section(u'\t', 0, 0) == title) {
                action->trigger();
                return;
            }
        }
        ADD_FAILURE() << "no tray item " << title.toStdString();
    };
    const struct {
        const char* opener;
        std::function<void()> open;
        SettingsPage page;
    } openers[] = {
        {"settings signal", [this] { delegate->openSettings(); }, SettingsPage::General},
        {"settings signal with a page", [this] { delegate->openSettings(SettingsPage::Sound); }, SettingsPage::Sound},
        {"Ctrl+, on the player", [this] {
             delegate->showPanel();
             QTest::keyClick(delegate->panel(), Qt::Key_Comma, Qt::ControlModifier);
         }, SettingsPage::Sound},
        {"tray Settings…", [&] { trayItem(QStringLiteral("Settings…")); }, SettingsPage::Sound},
        {"tray Edit Stations…", [&] { trayItem(QStringLiteral("Edit Stations…")); }, SettingsPage::Stations},
    };
    delegate->openSettings(SettingsPage::General);
    SettingsWindow* window = delegate->settingsWindow();
    ASSERT_TRUE(window && window->windowHandle());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 10000));
    for (const auto& row : openers) {
        SCOPED_TRACE(row.opener);
        // Ctrl+H as the settings window's own menu carries it.
        QAction* hide = nullptr;
        for (QAction* menu : window->menuBar()->actions()) {
            for (QAction* item : menu->menu() ? menu->menu()->actions() : QList<QAction*>())
                if (item->text().startsWith(QStringLiteral("Hide Mivaro")))
                    hide = item;
        }
        ASSERT_TRUE(hide);
        hide->trigger();
        ASSERT_FALSE(window->windowHandle()->isVisible());
        ASSERT_FALSE(window->isVisible());

        row.open();
        // A window opened on another page than it holds shows once that page is
        // made, on the clock's slices, and drawn unseen.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            time.advance(ViewIncubation::pauseSeconds);
            return window->shown();
        }, 60000));
        EXPECT_TRUE(window->windowHandle()->isVisible()) << "the native window is mapped again";
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window, 10000));
        EXPECT_EQ(delegate->settingsModel().page(), row.page);
    }
}

TEST(SettingsWindowFrameTest, AKeptFrameIsUsedOnlyWhenReadableAndOnAScreen)
{
    TestEnvironment environment;
    Defaults& defaults = environment.defaults();
    const QList<QRect> screens{QRect(0, 0, 1920, 1080)};
    EXPECT_FALSE(SettingsWindow::keptFrame(defaults, screens));
    defaults.setDictionary(SettingsWindow::frameKey, {{"x", 100}, {"y", 50}, {"width", 900}, {"height", 600}});
    EXPECT_EQ(SettingsWindow::keptFrame(defaults, screens), QRect(100, 50, 900, 600));
    // Never below the minimum.
    defaults.setDictionary(SettingsWindow::frameKey, {{"x", 100}, {"y", 50}, {"width", 10}, {"height", 10}});
    EXPECT_EQ(SettingsWindow::keptFrame(defaults, screens), QRect(QPoint(100, 50), SettingsWindow::minimumSize));
    // On no screen, or unreadable: none.
    defaults.setDictionary(SettingsWindow::frameKey, {{"x", 5000}, {"y", 50}, {"width", 900}, {"height", 600}});
    EXPECT_FALSE(SettingsWindow::keptFrame(defaults, screens));
    defaults.setDictionary(SettingsWindow::frameKey, {{"x", "left"}, {"y", 50}, {"width", 900}, {"height", 600}});
    EXPECT_FALSE(SettingsWindow::keptFrame(defaults, screens));
    defaults.setString(SettingsWindow::frameKey, QStringLiteral("100 50 900 600"));
    EXPECT_FALSE(SettingsWindow::keptFrame(defaults, screens));
}

class AppDelegateFullScreenTest : public AppDelegateTest {
protected:
    void pressOn(QWindow* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent down(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(window, &down);
        QKeyEvent up(QEvent::KeyRelease, key, modifiers);
        QCoreApplication::sendEvent(window, &up);
    }
    // The panel's show or hide runs in real time, as window animations do: waits
    // until the panel is as asked, with a limit far beyond the animation's length.
    static bool waitForPanel(QWindow* panel, bool visible)
    {
        return QTest::qWaitFor([&] { return panel->isVisible() == visible; }, 20000);
    }
};

TEST_F(AppDelegateFullScreenTest, OpensOverThePanelByKeyAndTheDotAndBringsItBackOnlyIfItShowed)
{
    launch();
    FloatingPanel* panel = delegate->panel();
    ASSERT_TRUE(panel->isVisible());

    // F11 on the panel: the panel goes at once, the window takes the focus.
    pressOn(panel, Qt::Key_F11);
    ASSERT_TRUE(delegate->isFullScreenOpen());
    EXPECT_FALSE(panel->isVisible());
    QWindow* window = delegate->fullScreenWindows()->openWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->screen(), panel->screen());
    // The panel stays out while full screen shows.
    delegate->showPanel();
    EXPECT_FALSE(panel->isVisible());
    // Ctrl+Meta+F on the full-screen window closes it; the panel comes back.
    pressOn(window, Qt::Key_F, Qt::ControlModifier | Qt::MetaModifier);
    EXPECT_FALSE(delegate->isFullScreenOpen());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel->opacity() == 1.0; }, 20000)) << "the panel's show ran out";

    // Put away first, it stays away.
    delegate->hidePanel();
    ASSERT_TRUE(waitForPanel(panel, false));
    delegate->toggleFullScreen();  // the player's green dot
    EXPECT_TRUE(delegate->isFullScreenOpen());
    delegate->toggleFullScreen();
    EXPECT_FALSE(delegate->isFullScreenOpen());
    EXPECT_FALSE(panel->isVisible());
}

// However full screen's window goes, Mivaro counts full screen closed: the next
// command shows it again (a window Mivaro counted open while none showed took two).
TEST_F(AppDelegateFullScreenTest, AWindowGoneAnyWayIsFullScreenClosedAndTheNextCommandShowsIt)
{
    const struct {
        const char* way;
        std::function<void(QWindow&)> go;
        // The player that showed before comes back as full screen closes; Ctrl+H hid
        // Mivaro, the player with it.
        bool playerBack;
    } ways[] = {
        {"closed by the window manager", [](QWindow& window) { window.close(); }, true},
        {"hidden behind Mivaro's back", [](QWindow& window) { window.hide(); }, true},
        {"minimized", [](QWindow& window) { window.showMinimized(); }, true},
        {"Ctrl+H on it", [this](QWindow& window) { pressOn(&window, Qt::Key_H, Qt::ControlModifier); }, false},
    };
    launch();
    FloatingPanel* panel = delegate->panel();
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        delegate->toggleFullScreen();
        ASSERT_TRUE(delegate->isFullScreenOpen());
        QWindow* window = delegate->fullScreenWindows()->openWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->isVisible());
        w.go(*window);
        EXPECT_FALSE(delegate->isFullScreenOpen());
        EXPECT_EQ(delegate->fullScreenWindows()->openWindow(), nullptr);
        EXPECT_TRUE(waitForPanel(panel, w.playerBack));
        // The next command shows it, in full screen.
        delegate->toggleFullScreen();
        EXPECT_TRUE(delegate->isFullScreenOpen());
        EXPECT_EQ(delegate->fullScreenWindows()->openWindow(), window);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowStates(), Qt::WindowFullScreen);
        delegate->toggleFullScreen();
        ASSERT_FALSE(delegate->isFullScreenOpen());
        delegate->showPanel();
        ASSERT_TRUE(waitForPanel(panel, true));
    }
}

// Ctrl+H in full screen closes it and hides every window at once; the player it put
// away stays hidden, and comes back with Mivaro (the next opening of the settings).
TEST_F(AppDelegateFullScreenTest, CtrlHInFullScreenHidesItAndThePlayerComesBackWithMivaro)
{
    launch();
    FloatingPanel* panel = delegate->panel();
    delegate->toggleFullScreen();
    QWindow* window = delegate->fullScreenWindows()->openWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(panel->isVisible());
    pressOn(window, Qt::Key_H, Qt::ControlModifier);
    EXPECT_FALSE(delegate->isFullScreenOpen());
    EXPECT_FALSE(window->isVisible()) << "hidden at once, not after a fade";
    EXPECT_FALSE(panel->isVisible());
    // Past the closing fade (its end puts the view to rest), the player is still away.
    QQuickItem* root = delegate->fullScreenWindows()->window()->rootObject();
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !root->isVisible(); }, 20000));
    EXPECT_FALSE(panel->isVisible());
    delegate->openSettings();
    EXPECT_TRUE(waitForPanel(panel, true));
}

// The windows are not made ahead while the playlists' artwork is fetched: a library's
// thousand pictures come in turns of their own, which a window's stretches would lengthen.
TEST_F(AppDelegateFullScreenTest, TheWarmUpWaitsWhileThePlaylistsArtworkIsFetched)
{
    delegate = std::make_unique<AppDelegate>();
    delegate->launch();
    delegate->finishLaunch();
    StationArt& art = delegate->radio().stationArt();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        time.advance(0.1);
        return delegate->radio().stationList().hasLibrary() && !art.fetchingMusicCovers();
    }, 20000));
    art.setFetchingMusicCovers(true);
    delegate->warmUp()->firstFrameShown();
    time.advance(WindowWarmUp::secondsAfterFirstFrame + WindowWarmUp::secondsAfterBusy + 1);
    EXPECT_EQ(delegate->fullScreenWindows()->window(), nullptr) << "nothing made while the artwork comes";
    art.setFetchingMusicCovers(false);
    time.advance(WindowWarmUp::busyCheckSeconds + WindowWarmUp::secondsAfterBusy + 0.1);
    EXPECT_NE(delegate->fullScreenWindows()->window(), nullptr) << "made once it is in";
}

TEST_F(AppDelegateFullScreenTest, TheWarmUpMakesFullScreenOnceAnOpeningMidwayFinishesThenTheSettingsWindow)
{
    delegate = std::make_unique<AppDelegate>();
    // A step added before the launch (the sound output's start) comes once the windows are made.
    bool laterStepAfterWindows = false;
    delegate->addWarmUpStep({QStringLiteral("later"), [] { return false; }, [&](const std::function<void()>& done) {
                                 const FullScreenWindow* made = delegate->fullScreenWindows()->window();
                                 laterStepAfterWindows = made && made->rootObject();
                                 done();
                             }});
    delegate->launch();
    delegate->finishLaunch();
    time.advance(1);
    EXPECT_EQ(delegate->fullScreenWindows()->window(), nullptr);
    delegate->warmUp()->firstFrameShown();
    time.advance(WindowWarmUp::secondsAfterFirstFrame);
    // Full screen's window is made, unmapped, its view on its way.
    FullScreenWindow* window = delegate->fullScreenWindows()->window();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible());

    // The views under the window's content: the items QML made (the window has one of
    // its own, which marks the parts it draws again).
    const auto views = [window] {
        QList<QQuickItem*> made;
        for (QQuickItem* item : window->contentItem()->childItems())
            if (qmlContext(item))
                made << item;
        return made;
    };
    // Opened before its view is made: the opening finishes that view, the only one.
    pressOn(delegate->panel(), Qt::Key_F11);
    ASSERT_TRUE(delegate->isFullScreenOpen());
    EXPECT_EQ(delegate->fullScreenWindows()->openWindow(), window);
    QQuickItem* root = window->rootObject();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->isVisible());
    EXPECT_EQ(views(), QList<QQuickItem*>{root});
    ASSERT_TRUE(QTest::qWaitFor([&] {
        time.advance(0.01);
        return delegate->warmUp()->finished();
    }, 60000));
    EXPECT_TRUE(laterStepAfterWindows);
    EXPECT_EQ(window->rootObject(), root);
    EXPECT_EQ(views(), QList<QQuickItem*>{root});

    // The settings window is made next, hidden, with its view, and opens with it;
    // the step added before the launch comes last.
    EXPECT_EQ(delegate->warmUp()->begun(),
              (QStringList{QStringLiteral("fullScreen"), QStringLiteral("settings"), QStringLiteral("later")}));
    SettingsWindow* settings = delegate->settingsWindow();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->viewReady());
    EXPECT_FALSE(settings->isVisible());
    EXPECT_TRUE(settings->testAttribute(Qt::WA_WState_Created)) << "its native window is made too, unmapped";
    ASSERT_NE(settings->windowHandle(), nullptr);
    EXPECT_FALSE(settings->windowHandle()->isVisible());
    // Its first frame drawn unseen: the view laid out at the window's size, and the
    // showing over; the window keeps no frame it was not shown in.
    EXPECT_FALSE(settings->testAttribute(Qt::WA_DontShowOnScreen));
    EXPECT_EQ(settings->view()->width(), settings->width());
    EXPECT_EQ(settings->view()->quickWindow()->size(), settings->view()->size());
    EXPECT_FALSE(Defaults::standard().dictionaryValue(SettingsWindow::frameKey));
    QQuickItem* settingsRoot = settings->view()->rootObject();
    ASSERT_NE(settingsRoot, nullptr);
    // Asked for again, it is ready at once, the same window.
    bool ready = false;
    delegate->windows().prepareSettings([&] { ready = true; });
    EXPECT_TRUE(ready);
    EXPECT_EQ(delegate->settingsWindow(), settings);
    // Opened on another page: that page is made in slices while the window stays
    // hidden, with what the page makes later (the Stats page's body), and the window
    // shows once all of it is made.
    delegate->openSettings(SettingsPage::Stats);
    EXPECT_EQ(delegate->settingsWindow(), settings);
    EXPECT_EQ(delegate->settingsModel().page(), SettingsPage::Stats);
    EXPECT_EQ(itemNamed(settingsRoot, QLatin1String("periodPicker")), nullptr) << "made on the clock's slices";
    constexpr int loaderReady = 1;  // Loader.Ready
    bool pageFirst = true, bodyFirst = true, mappedEarly = false;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        time.advance(ViewIncubation::pauseSeconds);
        if (!settings->shown()) {
            mappedEarly = mappedEarly || settings->windowHandle()->isVisible();
            return false;
        }
        pageFirst = settings->scene().pages()->settled();
        const QQuickItem* body = itemNamed(settingsRoot, QLatin1String("statsBody"));
        bodyFirst = body && body->property("status").toInt() == loaderReady;
        return true;
    }, 60000));
    EXPECT_TRUE(pageFirst) << "the window showed before its page was made";
    EXPECT_TRUE(bodyFirst) << "the window showed before the page's body was made";
    EXPECT_FALSE(mappedEarly) << "the native window was mapped before the window showed";
    QQuickItem* picker = itemNamed(settingsRoot, QLatin1String("periodPicker"));
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_TRUE(settings->windowHandle()->isVisible());
    EXPECT_EQ(settings->view()->rootObject(), settingsRoot);
    // Closed and opened on the page it holds: it shows at once.
    settings->close();
    EXPECT_FALSE(settings->isVisible());
    delegate->openSettings(SettingsPage::Stats);
    EXPECT_TRUE(settings->isVisible());
}

TEST_F(AppDelegateFullScreenTest, EscClosesAWindowTheSignalOpenedAfterLeavingEditing)
{
    SKIP_WITHOUT_SESSION_BUS();
    launch();
    BusConnections bus;
    const QDBusConnection sender = bus.open(QStringLiteral("sender"));
    const QDBusConnection receiver = QDBusConnection::sessionBus();
    syncWithBus(receiver);
    auto command = [&](const QString& member) { return controlSignal(receiver, member); };
    ASSERT_NO_FATAL_FAILURE(sendInOneTurn(sender, receiver, {command(QStringLiteral("fullScreenWidgets"))}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate->isFullScreenOpen(); }, 20000));
    QWindow* window = delegate->fullScreenWindows()->openWindow();
    ASSERT_NE(window, nullptr);
    FullScreenController* fullScreen = delegate->fullScreen();
    EXPECT_TRUE(fullScreen->state().editing());
    // Arrows belong to the editor while it is open.
    const double level = fullScreen->volume().level();
    pressOn(window, Qt::Key_Up);
    EXPECT_EQ(fullScreen->volume().level(), level);

    pressOn(window, Qt::Key_Escape);
    EXPECT_FALSE(fullScreen->state().editing());
    EXPECT_TRUE(delegate->isFullScreenOpen());
    pressOn(window, Qt::Key_Escape);
    EXPECT_FALSE(delegate->isFullScreenOpen());
    // A second Esc during the fade goes nowhere.
    pressOn(window, Qt::Key_Escape);
    EXPECT_FALSE(delegate->isFullScreenOpen());
    EXPECT_TRUE(delegate->panel()->isVisible());

    // The signal toggles: twice in two turns opens and closes.
    ASSERT_NO_FATAL_FAILURE(sendInOneTurn(sender, receiver, {command(QStringLiteral("fullScreen"))}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate->isFullScreenOpen(); }, 20000));
    ASSERT_NO_FATAL_FAILURE(sendInOneTurn(sender, receiver, {command(QStringLiteral("fullScreen"))}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !delegate->isFullScreenOpen(); }, 20000));
}

} // namespace

namespace {

TEST_F(AppDelegateFullScreenTest, OpensByItselfWhenTheUserSteppedAwayWhileTheRadioPlays)
{
    FakeIdleDesktop desktop;
    SharedInstance<IdleDesktop>::Scope desktopInstalled(desktop);
    environment.defaults().setBool(FullScreenSettings::autoStartKey, true);
    environment.defaults().setInteger(FullScreenSettings::idleMinutesKey, 1);
    Radio& r = launch().radio();
    EXPECT_TRUE(FullScreenSettings::shared().autoStart()) << "the delegate's settings are the shared ones";
    desktop.idleSeconds = 60;
    time.advance(FullScreenController::idleCheckSeconds);
    EXPECT_FALSE(delegate->isFullScreenOpen()) << "the radio is off";
    r.tuner().setIsOn(true);
    r.tuner().musicState().setMusicPlaying(true);
    desktop.locked = true;
    time.advance(FullScreenController::idleCheckSeconds);
    EXPECT_FALSE(delegate->isFullScreenOpen()) << "the screen is locked";
    desktop.locked = false;
    time.advance(FullScreenController::idleCheckSeconds);
    EXPECT_TRUE(delegate->isFullScreenOpen());
    EXPECT_FALSE(delegate->panel()->isVisible());
    EXPECT_EQ(desktop.activityDeclared, 1);
}

} // namespace

namespace {

// A quit while a scene's view is still being made: what the making has made so far
// outlives its window (Qt lets go of it later), with bindings on the scene that run
// as the scene goes. Each quit comes twice as many slices into the making, until one
// finds the view made; a hundred dials give full screen's dial list and the settings'
// Dials page a hundred rows each in the making.
TEST_F(AppDelegateFullScreenTest, AQuitWhileAViewIsStillMakingItsItemsRunsNoBindingOnAGoneEngine)
{
    QList<Dial> dials;
    for (int n = 0; n < DialBounds::dials; ++n)
        dials << Dial{QStringLiteral("D%1").arg(n), QStringLiteral("Dial %1").arg(n), {playlistID(1), playlistID(2)}, {}};
    environment.defaults().setData(RadioDefaults::dials, dialsJSON(dials));
    environment.defaults().setString(RadioDefaults::dial, QStringLiteral("D0"));
    const struct {
        const char* scene;
        // Begins making the view, hidden, as the warm-up does.
        std::function<void(AppDelegate&)> make;
        std::function<QQmlEngine*(AppDelegate&)> engine;
        std::function<bool(AppDelegate&)> made;
    } scenes[] = {
        {"full screen",
         [](AppDelegate& d) { d.fullScreenWindows()->prepare(); },
         [](AppDelegate& d) { return d.fullScreenWindows()->window()->engine(); },
         [](AppDelegate& d) { return d.fullScreenWindows()->viewReady(); }},
        {"the settings on the Dials page",
         [](AppDelegate& d) {
             d.settingsModel().setPage(SettingsPage::Dials);
             d.windows().prepareSettings({});
         },
         [](AppDelegate& d) { return d.settingsWindow() ? d.settingsWindow()->view()->engine() : nullptr; },
         [](AppDelegate& d) { return d.windows().settingsReady(); }},
    };
    for (const auto& s : scenes) {
        SCOPED_TRACE(s.scene);
        int quitsWithRowsInTheMaking = 0;
        bool madeAtQuit = false;
        for (int slices = 1; !madeAtQuit; slices *= 2) {
            SCOPED_TRACE("quit after " + std::to_string(slices) + " slices");
            launch();
            s.make(*delegate);
            QQmlIncubationController* making = nullptr;
            ASSERT_TRUE(QTest::qWaitFor([&] {
                time.advance(ViewIncubation::pauseSeconds);
                QQmlEngine* engine = s.engine(*delegate);
                making = engine ? engine->incubationController() : nullptr;
                return making && making->incubatingObjectCount() > 0;
            }, 60000)) << "the view's making never began";
            for (int slice = 0; slice < slices && !s.made(*delegate); ++slice)
                time.advance(ViewIncubation::pauseSeconds);
            madeAtQuit = s.made(*delegate);
            if (making->incubatingObjectCount() > 1)
                ++quitsWithRowsInTheMaking;
            delegate.reset();
            settle();
        }
        EXPECT_GT(quitsWithRowsInTheMaking, 0) << "no quit came while the rows were being made";
    }
}

} // namespace
