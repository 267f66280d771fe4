#include "ScriptHost.h"

#include "SimulatedMusicApp.h"

#include <QCoreApplication>

#include <cstdlib>

template <>
ScriptHost& SharedInstance<ScriptHost>::fallback()
{
    // Made once, on whichever thread asks first; kept for the life of the process,
    // since its timers and posts may still be under way while the process ends.
    // Its library is read on a thread of its own: only scripts wait for it.
    static SimulatedMusicApp* const simulated =
        new SimulatedMusicApp(SimulatedMusicApp::LibraryLoader(musicLibraryFromEnvironment));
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
