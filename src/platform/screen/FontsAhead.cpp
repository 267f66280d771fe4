#include "platform/screen/FontsAhead.h"

#include <fontconfig/fontconfig.h>

#include <mutex>
#include <thread>

namespace FontsAhead {

void start()
{
    static std::once_flag started;
    std::call_once(started, [] {
        // Detached: nothing waits for it. Should the text need the configuration
        // first, fontconfig reads it there as it would have, and keeps one of the two.
        std::thread([] { FcInit(); }).detach();
    });
}

} // namespace FontsAhead
