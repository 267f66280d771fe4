#include "FreedMemory.h"

#include "platform/time/BackgroundWork.h"
#include "platform/time/Scheduler.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace FreedMemory {

namespace {

// Which call is the latest: only its timer trims, so a burst trims once.
quint64 lastCall = 0;

} // namespace

void giveBackAfter(double settleSeconds, QObject* context, std::function<bool()> busy)
{
    const quint64 call = ++lastCall;
    Scheduler::shared().after(settleSeconds, context, [call, busy = std::move(busy)] {
        if (call != lastCall || (busy && busy()))
            return;
#ifdef __GLIBC__
        BackgroundWork::run<int>([] { return ::malloc_trim(0); }, [](int) {});
#endif
    });
}

void fewerArenas()
{
#ifdef __GLIBC__
    // The main thread's arena and one more, which threads take as they find them unlocked.
    ::mallopt(M_ARENA_MAX, 2);
#endif
}

} // namespace FreedMemory
