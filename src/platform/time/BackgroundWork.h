#pragma once

#include "platform/time/Scheduler.h"

#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

// Costly steps that take plain values (decoding, parsing, reading files) run on a
// thread pool; their result comes back to the main thread through the scheduler,
// which knows meanwhile that work is in hand (so a virtual clock lets it settle
// before it moves on).
namespace BackgroundWork {

// The program's own pool for its costly steps, as many threads as cores, kept once
// made. Never Qt's global pool: Qt's painter splits a large fill, blend or smooth
// scale of the main thread over that pool and waits for every part, so a job of ours
// there (a playlist's artwork written and synced, a picture decoded) held a frame of
// the main thread behind it (220-310 ms as a library's artwork arrived). Any thread.
QThreadPool& pool();
// Makes every thread of pool() now, from the calling thread, and returns without waiting
// for them: `main` calls it first thing, while no other thread holds the dynamic
// loader's lock, which making a thread waits for (the launch's first jobs would
// otherwise make them on the main thread, amid the libraries other threads load).
void makeThreadsAhead();

// Drops pool's jobs not begun and waits up to limitMs for the running ones, saying on
// standard error what it gave up waiting for. The program's pools end so before the
// application object goes, as Qt's own pool does: a job still painting then (an icon
// drawn ahead at a quit during the start) crashed in the painter. Returns whether
// they ended. Main thread.
bool endJobs(QThreadPool& pool, int limitMs);

namespace detail {

// Runs the calling thread of pool() YieldingWork::extraNiceness steps nicer, once per
// thread, so that the main thread and the sound's threads win a busy core: the main
// thread otherwise waited for a core behind our own decoding (14 ms of a 28-ms frame
// as a library's artwork arrived). The work still gets a share. Any pool thread.
void yieldCoresToTheMainThread();

// Tells the scheduler that work is in hand for as long as it lives: until its job
// has run and posted its result, or was dropped from the pool unrun.
class InHand {
public:
    explicit InHand(Scheduler& scheduler) : m_scheduler(scheduler) { m_scheduler.workBegan(); }
    ~InHand() { m_scheduler.workEnded(); }
    InHand(const InHand&) = delete;
    InHand& operator=(const InHand&) = delete;

private:
    Scheduler& m_scheduler;
};

} // namespace detail

// Runs work on pool, then done(result) on the main thread, unless context (an object
// of the main thread; none for no condition) is gone by then. Any thread.
template <typename Work, typename Done>
void runOn(QThreadPool& pool, QObject* context, Work work, Done done)
{
    using Result = std::invoke_result_t<Work&>;
    Scheduler& scheduler = Scheduler::shared();
    auto inHand = std::make_shared<detail::InHand>(scheduler);
    pool.start([&scheduler, inHand, bound = context != nullptr, guard = QPointer<QObject>(context),
                work = std::move(work), done = std::move(done)]() mutable {
        detail::yieldCoresToTheMainThread();
        Result result = work();
        scheduler.post(nullptr, [bound, guard, done = std::move(done), result = std::move(result)]() mutable {
            if (!bound || guard)
                done(std::move(result));
        });
    });
}

// Keeps pool's threads once made, however long they idle. A thread is made on the
// thread that starts work when none is idle, and making one waits for the dynamic
// loader's lock (its thread-local storage is set up under it), which a thread loading
// a library holds throughout: a tune's decoders, loaded meanwhile, held the main
// thread up to 160 ms. An idle thread costs only the stack it has touched. Any thread.
inline void keepThreads(QThreadPool& pool)
{
    pool.setExpiryTimeout(-1);
}

// runOn the program's pool, unconditionally: then runs later on the main thread,
// exactly once, with work's result. Any thread.
template <typename Result>
void run(std::function<Result()> work, std::function<void(Result)> then)
{
    runOn(pool(), nullptr, std::move(work), std::move(then));
}

} // namespace BackgroundWork
