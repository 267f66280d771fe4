#include "ScriptHost.h"

#include "SimulatedMusicApp.h"

#include <atomic>

namespace {

std::atomic<ScriptHost*> installedHost{nullptr};

} // namespace

ScriptHost& ScriptHost::shared()
{
    if (ScriptHost* host = installedHost.load(std::memory_order_acquire))
        return *host;
    // Made once, on whichever thread asks first; kept for the life of the process,
    // since its timers and posts may still be under way while the process ends.
    static SimulatedMusicApp* const simulated = new SimulatedMusicApp(musicLibraryFromEnvironment());
    return *simulated;
}

void ScriptHost::setShared(ScriptHost* host)
{
    installedHost.store(host, std::memory_order_release);
}
