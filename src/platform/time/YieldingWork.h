#pragma once

#include "platform/time/BackgroundWork.h"

#include <QThreadPool>

#include <utility>

// Background work the user waits for but the main thread must not wait behind
// (decoding a chosen sound): one pool thread of its own, kept, so that it never waits
// behind the program's other work, that runs `extraNiceness` steps nicer than the
// thread that made it (as BackgroundWork's threads do), so the main thread wins a busy core
// while the work still gets a share of it (SCHED_IDLE would starve it under a
// hog; Qt's thread priorities do nothing for ordinary threads on Linux). An
// unprivileged thread cannot lower its niceness again, so the thread is this
// pool's alone. GLib gives every thread of its shared pools (GStreamer's
// streaming threads) the scheduling of the thread that made the first such pool,
// which the pool's thread sees to before it is niced, so that it never nices the
// program's sound output; a decode on it starts its streaming threads itself
// (AudioOutput), so they take its niceness and end with the decode.
namespace YieldingWork {

inline constexpr int extraNiceness = 7;

// The pool; runs each job at the raised niceness. Any thread.
QThreadPool& pool();
// Raises the calling thread's niceness by extraNiceness the first time it runs on
// a thread. What pool() runs calls it first.
void yieldOnce();
// Whether the calling thread is niced: this pool's or BackgroundWork's.
bool onYieldingThread();
// The calling thread's niceness.
int threadNiceness();
// Has GLib take its shared pools' scheduling from the calling thread unless a pool
// was made before: a thread about to nice itself calls it first, so that it never
// nices the shared pools' threads (GStreamer's streaming threads).
void keepSharedPoolsUnniced();
// Makes the pool's thread now, from the calling thread (a worker at the launch):
// a main thread that makes a thread waits for the dynamic loader's lock.
void makeThreadAhead();

// BackgroundWork::runOn on the pool: work at the raised niceness, then done(result)
// on the main thread unless context is gone. Any thread.
template <typename Work, typename Done>
void run(QObject* context, Work work, Done done)
{
    BackgroundWork::runOn(
        pool(), context,
        [work = std::move(work)]() mutable {
            yieldOnce();
            return work();
        },
        std::move(done));
}

} // namespace YieldingWork
