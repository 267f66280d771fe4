#include "SimulatedMusic.h"

#include "MusicFolder.h"
#include "SimulatedMusicApp.h"
#include "SimulatedMusicKitLibrary.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <mutex>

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

} // namespace

void SimulatedMusic::install()
{
    // Kept for the life of the process, since its timers and posts may still be
    // under way while the process ends.
    static SimulatedMusicApp* const simulated = [] {
        const MusicLibrarySource source = MusicLibrarySource::fromEnvironment();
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
