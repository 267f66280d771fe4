#include "SimulatedMusic.h"

#include "AwaitedMusicFolder.h"
#include "MusicFolder.h"
#include "SimulatedMusicApp.h"
#include "SimulatedMusicKitLibrary.h"

#include "platform/time/Scheduler.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <mutex>
#include <optional>

#include <cstdlib>

namespace {

SimulatedMusicApp* app = nullptr;  // once installed

// The music folder's state, told by scans on the library's thread to the watcher.
struct FolderState {
    std::mutex mutex;
    QString line;
    QPointer<QObject> context;
    std::function<void(const QString&)> told;

    // On the scanning thread. The watcher is looked at on the main thread only.
    void tell(const QString& now)
    {
        {
            std::lock_guard lock(mutex);
            line = now;
        }
        if (QCoreApplication* application = QCoreApplication::instance())
            QMetaObject::invokeMethod(application, [this, now] {
                if (context)
                    told(now);
            }, Qt::QueuedConnection);
    }
};

FolderState& folderState()
{
    static FolderState* const state = new FolderState;  // scans may still tell it as the process ends
    return *state;
}

// Whether the demo library stands in for a music folder, told by the loads and the
// Music queue to the watcher on the main thread; unknown until the first load.
struct StandInState {
    std::mutex mutex;
    std::optional<bool> demo;
    QPointer<QObject> context;
    std::function<void(bool)> told;

    // Any thread; the watcher hears of changes only.
    void tell(bool now)
    {
        {
            std::lock_guard lock(mutex);
            if (demo == now)
                return;
            demo = now;
        }
        // Posted as the Music queue posts its answers: in order with them. The state
        // as it is by then, which a watcher that came meanwhile was told already.
        Scheduler::shared().post(nullptr, [this] {
            std::optional<bool> demo;
            {
                std::lock_guard lock(mutex);
                demo = this->demo;
            }
            if (context && demo)
                told(*demo);
        });
    }
};

StandInState& standInState()
{
    static StandInState* const state = new StandInState;  // as folderState's
    return *state;
}

// The demo library standing in for a music folder until it can be read: one named
// that is not there, or the user's own. The first load tells whether it stands in,
// and the first script that finds the folder's library tells that it no longer does.
SimulatedMusicApp* makeAwaitingApp(const MusicLibrarySource& source)
{
    const bool named = !source.missingFolder.isEmpty();
    auto awaited = std::make_shared<AwaitedMusicFolder>(
        named ? source.missingFolder : QString(), named ? AwaitedMusicFolder::Kind::Named : AwaitedMusicFolder::Kind::Users,
        MusicFolder::defaultCacheFile(), std::make_shared<TagLibReader>());
    awaited->setStateReport([](const QString& line) { folderState().tell(line); });
    auto* app = new SimulatedMusicApp(
        [awaited] {
            MusicLibrary library = awaited->read();
            // Posted before any script can find the library: the watcher hears first.
            standInState().tell(!awaited->isRead());
            return library;
        },
        [awaited] { return awaited->read(); }, SimulatedMusicApp::Load::WhenStarted,
        [awaited](const QString& file, double seconds) { return awaited->keepLength(file, seconds); });
    app->setLibraryReplacedListener([awaited] {
        if (awaited->isRead())
            standInState().tell(false);
    });
    return app;
}

} // namespace

void SimulatedMusic::install()
{
    // Kept for the life of the process, since its timers and posts may still be
    // under way while the process ends.
    static SimulatedMusicApp* const simulated = [] {
        const MusicLibrarySource source = MusicLibrarySource::fromEnvironment();
        if (source.folder.isEmpty() && source.file.isEmpty())
            return makeAwaitingApp(source);
        standInState().tell(false);
        if (source.folder.isEmpty())
            return new SimulatedMusicApp([file = source.file] { return musicLibraryForPath(file); }, {},
                                         SimulatedMusicApp::Load::WhenStarted);
        // A music folder is read again now and then, as Music notices new files.
        auto folder = std::make_shared<MusicFolder>(source.folder, MusicFolder::defaultCacheFile(),
                                                    std::make_shared<TagLibReader>());
        folder->setStateReport([](const QString& line) { folderState().tell(line); });
        const auto scan = [folder] { return folder->scan(); };
        return new SimulatedMusicApp(scan, scan, SimulatedMusicApp::Load::WhenStarted,
                                     [folder](const QString& file, double seconds) { return folder->keepLength(file, seconds); });
    }();
    app = simulated;
    // Its playlists' artwork, read from the app installed here.
    static SimulatedMusicKitLibrary* const library = new SimulatedMusicKitLibrary;
    // A load still under way ends before Qt does: it draws cover art. The
    // artwork files go then too, or every run would leave a folder of them behind.
    static const bool tidiedAtExit = [] {
        void (*tidy)() = [] {
            simulated->finishLoading();
            library->removeArtworkFiles();
        };
        if (QCoreApplication::instance())
            qAddPostRoutine(tidy);
        else
            std::atexit(tidy);
        return true;
    }();
    Q_UNUSED(tidiedAtExit);
    SharedInstance<ScriptHost>::install(simulated);
    SharedInstance<MusicKitLibrary>::install(library);
}

void SimulatedMusic::startLoading()
{
    if (app)
        app->startLoading();
}

void SimulatedMusic::watchFolderState(QObject* context, std::function<void(const QString& line)> told)
{
    FolderState& state = folderState();
    state.context = context;
    state.told = std::move(told);
    QString line;
    {
        std::lock_guard lock(state.mutex);
        line = state.line;
    }
    if (context)
        state.told(line);
}

void SimulatedMusic::watchStandIn(QObject* context, std::function<void(bool demo)> told)
{
    StandInState& state = standInState();
    std::optional<bool> demo;
    {
        std::lock_guard lock(state.mutex);
        state.context = context;
        state.told = std::move(told);
        demo = state.demo;
    }
    if (context && demo)
        state.told(*demo);
}
