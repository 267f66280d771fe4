#include "ScriptHost.h"

#include "MusicFolder.h"
#include "SimulatedMusicApp.h"

#include <QCoreApplication>

#include <cstdlib>

template <>
ScriptHost& SharedInstance<ScriptHost>::fallback()
{
    // Made once, on whichever thread asks first; kept for the life of the process,
    // since its timers and posts may still be under way while the process ends.
    // Its library is read on a thread of its own: only scripts wait for it.
    static SimulatedMusicApp* const simulated = [] {
        const MusicLibrarySource source = MusicLibrarySource::fromEnvironment();
        if (source.folder.isEmpty())
            return new SimulatedMusicApp([file = source.file] { return musicLibraryForPath(file); });
        // A music folder is read again now and then, as Music notices new files.
        auto folder = std::make_shared<MusicFolder>(source.folder, MusicFolder::defaultCacheFile(),
                                                    std::make_shared<TagLibReader>());
        const auto scan = [folder] { return folder->scan(); };
        return new SimulatedMusicApp(scan, scan);
    }();
    // A load still under way ends before Qt does: it draws cover art.
    static const bool awaitedAtExit = [] {
        void (*await)() = [] { simulated->library(); };
        if (QCoreApplication::instance())
            qAddPostRoutine(await);
        else
            std::atexit(await);
        return true;
    }();
    Q_UNUSED(awaitedAtExit);
    return *simulated;
}
