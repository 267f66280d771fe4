#include "Program.h"

#include "AppDelegate.h"
#include "CommandLine.h"
#include "ui/windows/FileDialogOpenPanel.h"
#include "FirstLaunch.h"
#include "ScriptInterpreter.h"
#include "ui/windows/FloatingPanel.h"
#include "ui/views/QmlModules.h"
#include "SingleInstance.h"

#include "intents/IntentsService.h"
#include "look/AppIcon.h"
#include "look/SystemFont.h"
#include "music/MusicQueue.h"
#include "music/simulated/SimulatedMusic.h"
#include "music/simulated/MusicLibrary.h"
#include "music/simulated/TrackOutput.h"
#include "platform/process/StandardOutput.h"
#include "platform/screen/ApplicationIcon.h"
#include "platform/screen/FontsAhead.h"
#include "platform/screen/MapExposeFilter.h"
#include "platform/time/BackgroundWork.h"
#include "platform/time/YieldingWork.h"
#include "platform/process/DebugLog.h"
#include "platform/files/Defaults.h"
#include "platform/desktop/SessionBusAhead.h"
#include "platform/process/StallProbe.h"
#include "platform/process/UnixSignals.h"
#include "presenters/SettingsPage.h"
#include "radio/Radio.h"
#include "radio/StationList.h"
#include "radio/Tuner.h"

#include <QApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

namespace {

// Window placement and staying on top need X11: on a Wayland desktop the panel
// goes through XWayland when it is there. A platform the user chose is kept.
void preferX11()
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return;
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") && qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

// The views draw nothing a graphics card helps with (blur, grain and saturation
// are computed on images), and Qt Quick's own software renderer starts in a
// fraction of the time an OpenGL context takes, far more so where OpenGL is
// itself emulated in software (no card, a virtual display). A backend the user
// chose is kept.
// Its render loop stays the one that draws on the main thread. The threaded one
// (QSG_RENDER_LOOP=threaded, still honoured) measured worse: a window's first
// frame still holds the main thread until its render thread has drawn it, and a
// hidden window lets its buffer go, so every opening of full screen drew into a
// new screen-sized buffer again (signal to first frame about 60 ms → 220 ms); the
// swipe tip and the live pill took two to three times the CPU, in hand-offs
// between the threads.
void preferSoftwareRendering()
{
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

// Where the simulated Music app's library comes from, as the launch sees it.
// A music folder named that is not there (a mistyped setting, a drive not
// mounted): the app stands in with its demo library until it is, and says so on
// standard error. Nothing the run writes meanwhile may become the user's settings:
// the demo's stations would be saved and the first run on the right folder would
// never choose stations. The run keeps its settings in a scratch folder, seeded
// with the user's, until the folder is read: then they are the user's own again.
// The user's own music folder, when nothing is named, is no such fault: while it
// holds no song the demo stands in with the user's settings, and the stations it
// picks are stored as the demo's (StationList::setLibraryIsDemo).
class LaunchLibrary {
public:
    LaunchLibrary()
        : m_source(MusicLibrarySource::fromEnvironment([this](const QString& line) { m_standInLine = line; }))
    {
        // The user's music folder is looked at on the library's thread: unknown until it tells.
        if (!m_source.isUsersFolder())
            m_demoStandsIn = !m_source.missingFolder.isEmpty();
        if (m_standInLine.isEmpty())
            return;
        m_folder = std::make_unique<QTemporaryDir>();
        if (!m_folder->isValid())
            return;
        Defaults& user = Defaults::standard();
        m_userSettings = user.folder();
        m_defaults = std::make_unique<Defaults>(m_folder->path());
        for (const QString& domain : {Defaults::applicationDomain, Defaults::globalDomain})
            m_defaults->setDomain(domain, user.domain(domain));
        m_installed = std::make_unique<SharedInstance<Defaults>::Scope>(*m_defaults);
    }

    // Why the demo library stands in for the folder named, as said on standard error;
    // empty when it does not (or no longer does).
    const QString& standInLine() const { return m_standInLine; }
    // Whether the demo stands in for a music folder now (as far as known).
    bool demoStandsIn() const { return m_demoStandsIn.value_or(false); }
    // The app told whether the demo stands in. True when this ends its standing in:
    // the folder is read, the settings are the user's own again and the library is
    // heard.
    bool told(bool demo)
    {
        if (demo || !demoStandsIn()) {
            m_demoStandsIn = demo;
            if (!demo)
                startSound();
            return false;
        }
        m_demoStandsIn = false;
        m_standInLine.clear();
        if (m_defaults)
            m_defaults->moveTo(m_userSettings);
        startSound();
        return true;
    }
    // The sound system may start (the windows made ahead are made): it does once the
    // library's songs have audio files, to be heard.
    void soundMayStart()
    {
        m_soundMayStart = true;
        startSound();
    }

private:
    void startSound()
    {
        if (m_soundMayStart && m_demoStandsIn == false && !std::exchange(m_soundStarted, true))
            TrackOutput::shared().warmUp();
    }

    QString m_standInLine;
    const MusicLibrarySource m_source;
    std::optional<bool> m_demoStandsIn;
    bool m_soundMayStart = false;
    bool m_soundStarted = false;
    QString m_userSettings;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<Defaults> m_defaults;
    std::unique_ptr<SharedInstance<Defaults>::Scope> m_installed;
};

// --help and --version answer before anything starts: they need no display.
std::optional<int> answerWithoutDisplay(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const std::optional<CommandLine::Answer> answer = CommandLine::answer(arguments);
    if (!answer)
        return std::nullopt;
    const bool outputClosed = StandardOutput::holdClosed();
    std::fputs(answer->err.toLocal8Bit().constData(), stderr);
    const QString failure = StandardOutput::write(answer->out.toLocal8Bit(), outputClosed);
    if (failure.isEmpty())
        return answer->exitCode;
    std::fputs(("mivaro: couldn't write the output: " + failure + u'\n').toLocal8Bit().constData(), stderr);
    return StandardOutput::writeErrorExitCode;
}

// What Qt reads as the application and the first QML engine are made: the window
// system, the renderer, and whether QML is interpreted.
void chooseBackends()
{
    preferX11();
    preferSoftwareRendering();
    ScriptInterpreter::preferInterpreted();
}

void nameApplication()
{
    // No organisation: the data and settings folders are plain "Mivaro".
    QApplication::setApplicationName(QStringLiteral("Mivaro"));
    // The taskbar finds the launcher's entry, its icon and actions, by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.tolvanhurst.mivaro"));
    // The panel is a tool window: hiding it must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);
}

// The player's view compiles on the QML loader thread while the main thread takes
// the instance's lock and makes the delegate: making the panel's view then waits
// only for what is left of it.
std::unique_ptr<QQmlEngine> compilePanelAhead()
{
    auto engine = std::make_unique<QQmlEngine>();
    QmlModules::compileAhead(*engine, QStringLiteral("PlayerView"));
    return engine;
}

// One instance per user, and the actions for other programs on its bus name.
// The lock comes first, before the settings it guards are read. A launch that
// finds it free claims the name once its panel is made (the bus connects
// meanwhile), and leaves before the panel shows should another instance answer
// on the name; one that finds it held claims now, to hand over or give up.
class InstanceClaim {
public:
    // The actions are exported before the name is claimed: a call that started
    // Mivaro on demand arrives as soon as the name is owned. They reach the
    // application once its launch has published it, and answer that it is not
    // ready before.
    InstanceClaim()
        : m_intents([] {
            AppDelegate* delegate = AppDelegate::current();
            if (!delegate)
                return IntentsApp{};
            return IntentsApp{&delegate->radio(), delegate->sleepAlarm(), [delegate](const QString& page) {
                                  delegate->openSettings(settingsPageFromText(page));
                              }};
        })
    {
    }

    // The exit status of a launch that is not to run: when another launch holds
    // the lock, the name is claimed at once.
    std::optional<int> lock()
    {
        if (m_instance.lock())
            return std::nullopt;
        return claim();
    }

    // The exit status of a launch that is not to run; none while it may. The name
    // is claimed once; a later call answers nothing.
    std::optional<int> claim()
    {
        if (std::exchange(m_claimed, true))
            return std::nullopt;
        m_intents.registerOn(QDBusConnection::sessionBus());
        const SingleInstance::Result claim = m_instance.claim();
        debugLaunchStep("instanceClaimed");
        if (claim == SingleInstance::Result::HandedOver)
            return 0;
        if (const QString notice = m_instance.notice(); !notice.isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(notice));
        if (!SingleInstance::mayRun(claim))
            return 1;
        return std::nullopt;
    }

    // A second launch asked this one to show or hide its panel.
    void onReopen(std::function<void()> reopen) { m_instance.onReopen = std::move(reopen); }

private:
    IntentsService m_intents;
    SingleInstance m_instance;
    bool m_claimed = false;
};

// The sound system starts on a thread of its own once the windows made ahead are
// made, not at the first tune: the libraries of its decoders, loaded then, would
// hold up those windows' own loading, and the views with it.
void warmUpSoundLast(AppDelegate& delegate, LaunchLibrary& launchLibrary)
{
    delegate.addWarmUpStep({QStringLiteral("sound"), [] { return false; },
                            [&launchLibrary](const std::function<void()>& done) {
                                launchLibrary.soundMayStart();
                                done();
                            }});
}

// MIVARO_STALL_PROBE: how long the main thread's turns stall, told on standard error.
void installStallProbe(QObject* owner)
{
    if (!qEnvironmentVariableIsSet("MIVARO_STALL_PROBE"))
        return;
    auto* probe = new StallProbe(5.0, [](StallProbe::Stall stall) {
        std::fprintf(stderr,
                     "stall probe: longest %.1f ms, running %.1f ms of it, waiting for a core "
                     "%.1f ms, woken %.1f ms late; busiest %.1f ms; longest own %.1f ms\n",
                     stall.longest * 1000, stall.running * 1000, stall.waitingForCore * 1000,
                     stall.wokenLate * 1000, stall.busiest * 1000, stall.longestOwn * 1000);
    }, owner);
    // In the trace, each long stall follows the lines of the turn that made it;
    // MIVARO_STALL_TRACE_MS tells shorter ones too, for a closer look.
    if (const double shortest = qEnvironmentVariable("MIVARO_STALL_TRACE_MS").toDouble(); shortest > 0)
        probe->longStall = shortest / 1000;
    probe->onLongStall = [](StallProbe::Stall stall) {
        debugLog([&]() -> QString {
            return QStringLiteral("stall: %1 ms, running %2 ms of it, waiting for a core %3 ms, woken %4 ms late")
                .arg(stall.longest * 1000, 0, 'f', 1)
                .arg(stall.running * 1000, 0, 'f', 1)
                .arg(stall.waitingForCore * 1000, 0, 'f', 1)
                .arg(stall.wokenLate * 1000, 0, 'f', 1);
        });
    };
}

// What waits for the panel's first frame, so as not to hold it back: the icons
// (held since before the delegate), the Music library's load, the sky drawn on a
// worker, and the stall probe.
void afterFirstFrame(AppDelegate& delegate)
{
    debugLaunchStep("firstFrame");
    debugLog([] { return QStringLiteral("panel: first frame"); });
    ApplicationIcon::release();
    SimulatedMusic::startLoading();
    // The sky's drawing (its blurred tile shadow, some 90 ms of CPU on a worker) waits
    // for the library's stations on the dial: on two cores it shared them with a large
    // library's load.
    delegate.afterStationsDrawn([] {
        BackgroundWork::run<QImage>(
            [] { return ApplicationIcon::windowImage(AppIcon::image(AppIcon::Picture::sky())); },
            [](const QImage& sky) { ApplicationIcon::setBundleIcon(ApplicationIcon::windowIcon(sky)); });
    }, AppDelegate::stationsWaitLimitSeconds);
    installStallProbe(&delegate);
}

// A line said on standard error about the library, as the status line shows it.
QString statusOfLine(const QString& line)
{
    static const QString prefix = QStringLiteral("Mivaro: ");
    QString status = line.startsWith(prefix) ? line.mid(prefix.size()) : line;
    if (!status.isEmpty())
        status[0] = status[0].toUpper();
    return status;
}

// The library's trouble stays in the status line and the tray's tooltip for as long
// as it holds: a folder named that is not there (the demo stands in) until it is
// read, an empty or unreadable one until a rescan finds music in it. A folder the
// demo stood in for, read at last, is the radio's library from then on, as at a
// start with the user's own settings.
void followLibrary(AppDelegate& delegate, LaunchLibrary& launchLibrary)
{
    Tuner& tuner = delegate.radio().tuner();
    StationList& stations = delegate.radio().stationList();
    const auto watchFolder = [&tuner] {
        SimulatedMusic::watchFolderState(&tuner, [&tuner](const QString& line) { tuner.setLibraryStatus(statusOfLine(line)); });
    };
    if (launchLibrary.standInLine().isEmpty())
        watchFolder();
    else
        tuner.setLibraryStatus(statusOfLine(launchLibrary.standInLine()));
    stations.setLibraryIsDemo(launchLibrary.demoStandsIn());
    SimulatedMusic::watchStandIn(&stations, [&launchLibrary, &stations, watchFolder](bool demo) {
        const bool hadLine = !launchLibrary.standInLine().isEmpty();
        const bool read = launchLibrary.told(demo);
        stations.setLibraryIsDemo(demo);
        if (!read)
            return;
        if (hadLine)
            watchFolder();
        stations.libraryReplaced();
    });
}

// The launch runs once the event loop does, as it would when launching finished.
// The name is claimed once the panel is made, just before it shows.
void launchWhenTheLoopRuns(AppDelegate& delegate, LaunchLibrary& launchLibrary, InstanceClaim& instance)
{
    QTimer::singleShot(0, &delegate, [&delegate, &launchLibrary, &instance] {
        delegate.launch([&instance] {
            const std::optional<int> status = instance.claim();
            if (status)
                QCoreApplication::exit(*status);
            return !status;
        });
        debugLaunchStep("launched");
        followLibrary(delegate, launchLibrary);
        // Frames are swapped on the render thread: the note comes back to this one.
        QObject::connect(
            delegate.panel(), &QQuickWindow::frameSwapped, &delegate, [&delegate] { afterFirstFrame(delegate); },
            Qt::SingleShotConnection);
    });
}

} // namespace

// The start, step by step: each step needs what the steps above it made, and the
// locals go in reverse, the delegate first, the application last.
int runProgram(int argc, char** argv)
{
    if (const std::optional<int> status = answerWithoutDisplay(argc, argv))
        return *status;
    debugLaunchStep("main");
    // Read on a thread while the application connects to the display.
    FontsAhead::start();
    // Before the application and the first QML engine, which read them.
    chooseBackends();
    QApplication app(argc, argv);

    // Work that needs the application, started on threads at once to overlap the rest
    // of the start: the font database and the panel's fonts' fallbacks, before the
    // view's first text asks for them.
    const FontsAhead::Filling panelFonts({SystemFont::font(11), QGuiApplication::font()});
    // Before any window shows: each one that shows draws and uploads itself once, not twice.
    MapExposeFilter mapExposes;
    app.installNativeEventFilter(&mapExposes);
    debugLaunchStep("application");
    // Before any data or settings folder is named.
    nameApplication();
    // Connected on a thread: the name is claimed on it once the panel is made.
    const SessionBusAhead sessionBus;
    std::unique_ptr<QQmlEngine> panelEngine = compilePanelAhead();

    // The lock before the settings it guards are read.
    InstanceClaim instance;
    if (const std::optional<int> status = instance.lock())
        return *status;
    debugLaunchStep("instanceLocked");

    // What the delegate finds in place as it is made. This computer's Music is the
    // simulated app: the bridge's scripts reach it from here on; its library is read
    // on a thread once the first frame is on screen (or at the first script): read
    // beside the frame, a large library's parse or the demo's drawn covers slowed it.
    SimulatedMusic::install();
    // The music folder, and a scratch settings folder when the demo stands in for it:
    // before the settings are first read.
    LaunchLibrary launchLibrary;
    FirstLaunch::prepare(Defaults::standard());
    // The icons wait for the first frame: drawing the shipped one (the sky, whose
    // blurred tile shadow is twice the main thread's instructions to the frame) and
    // handing icons to the window system would hold it back.
    ApplicationIcon::hold();
    // SIGTERM (logout, shutdown, kill), SIGINT (Ctrl+C), SIGHUP (the terminal closed),
    // SIGUSR1 and SIGUSR2 end the event loop normally, so aboutToQuit and the
    // destructors still run.
    UnixSignals unixSignals;
    QObject::connect(&unixSignals, &UnixSignals::terminationRequested, &app, &QCoreApplication::quit);
    FileDialogOpenPanel openPanel;
    const SharedInstance<OpenFilePanel>::Scope openPanelInstalled(openPanel);

    debugLaunchStep("appDelegate");
    AppDelegate delegate;
    delegate.setPanelEngine(std::move(panelEngine));
    warmUpSoundLast(delegate, launchLibrary);
    debugLaunchStep("appDelegateMade");
    instance.onReopen([&delegate] { delegate.reopen(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate, &AppDelegate::terminate);
    launchWhenTheLoopRuns(delegate, launchLibrary, instance);

    const int status = app.exec();
    // Background work ends before the application does: a job may paint or read fonts.
    for (QThreadPool* pool : {&BackgroundWork::pool(), &YieldingWork::pool()})
        BackgroundWork::endJobs(*pool, 10'000);
    // Music work still under way ends before the program does: it may use the
    // defaults and the scheduler, which static destruction takes down.
    MusicQueue::shared().finish();
    return status;
}
