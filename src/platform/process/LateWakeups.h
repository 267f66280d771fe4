#pragma once

struct _GMainContext;

// A measuring aid for the stall probe: how late the kernel woke the thread that runs a
// glib main loop. Each poll asks to sleep at most until its next timer is due; the
// time a poll comes back after that is the machine's (a virtual core not scheduled, a
// late timer interrupt), not work of ours. Qt's event loop on Linux runs on glib's.
class LateWakeups {
public:
    // From now on, wraps the polls of this context (the main thread's when none is
    // given). Once per process: later calls change nothing.
    static void watch(_GMainContext* context = nullptr);

    // Seconds, summed over every poll since watching began, by which polls came back
    // after the timeout they asked for; on Clock::shared(). Read on the watched thread.
    static double seconds();
};
