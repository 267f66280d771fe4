#include "platform/process/LateWakeups.h"

#include "platform/time/Clock.h"

#include <glib.h>

namespace {

GPollFunc wrappedPoll = nullptr;
double lateSeconds = 0;

gint timedPoll(GPollFD* fds, guint count, gint timeoutMs)
{
    const double asleep = Clock::shared().monotonic();
    const gint ready = wrappedPoll(fds, count, timeoutMs);
    // A poll that waits without end has no due time to be late for; one woken early by
    // a descriptor is not late either.
    if (timeoutMs >= 0) {
        const double late = Clock::shared().monotonic() - asleep - timeoutMs / 1000.0;
        if (late > 0)
            lateSeconds += late;
    }
    return ready;
}

}  // namespace

void LateWakeups::watch(GMainContext* context)
{
    if (wrappedPoll)
        return;
    if (!context)
        context = g_main_context_default();
    wrappedPoll = g_main_context_get_poll_func(context);
    g_main_context_set_poll_func(context, timedPoll);
}

double LateWakeups::seconds() { return lateSeconds; }
