#include "ScriptHost.h"

#include "SimulatedMusicApp.h"

template <>
ScriptHost& SharedInstance<ScriptHost>::fallback()
{
    // Made once, on whichever thread asks first; kept for the life of the process,
    // since its timers and posts may still be under way while the process ends.
    static SimulatedMusicApp* const simulated = new SimulatedMusicApp(musicLibraryFromEnvironment());
    return *simulated;
}
