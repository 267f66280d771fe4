#pragma once

#include "Scheduler.h"

#include <QThreadPool>

#include <functional>
#include <utility>

// Costly steps that take plain values (decoding, parsing, reading files) run on
// Qt's thread pool; their result comes back to the main thread through the
// scheduler, which knows meanwhile that work is in hand (so a virtual clock lets it
// settle before it moves on).
namespace BackgroundWork {

// Any thread. then runs later on the main thread, exactly once, with work's result.
template <typename Result>
void run(std::function<Result()> work, std::function<void(Result)> then)
{
    Scheduler& scheduler = Scheduler::shared();
    scheduler.workBegan();
    QThreadPool::globalInstance()->start([&scheduler, work = std::move(work), then = std::move(then)] {
        Result result = work();
        scheduler.post(nullptr, [then, result = std::move(result)] { then(result); });
        scheduler.workEnded();
    });
}

} // namespace BackgroundWork
