#include "platform/time/BackgroundWork.h"

#include "platform/time/YieldingWork.h"

#include <QSemaphore>

#include <cstdio>

#include <atomic>
#include <memory>

namespace BackgroundWork {

QThreadPool& pool()
{
    // Destroyed at exit after the jobs in hand end, as Qt's global pool is.
    static QThreadPool made;
    static const bool setUp = [] {
        made.setObjectName(QStringLiteral("mivaro.work"));
        keepThreads(made);
        return true;
    }();
    Q_UNUSED(setUp);
    return made;
}

namespace detail {

void yieldCoresToTheMainThread()
{
    YieldingWork::yieldOnce();
}

} // namespace detail

bool endJobs(QThreadPool& pool, int limitMs)
{
    pool.clear();
    if (pool.waitForDone(limitMs))
        return true;
    std::fprintf(stderr, "Mivaro: gave up waiting %d s for the work of \"%s\" at the quit\n", limitMs / 1000,
                 qUtf8Printable(pool.objectName()));
    return false;
}

void makeThreadsAhead()
{
    QThreadPool& threads = pool();
    const int count = threads.maxThreadCount();
    struct Gate {
        std::atomic<int> arrived = 0;
        QSemaphore open;
    };
    auto gate = std::make_shared<Gate>();
    for (int n = 0; n < count; ++n) {
        // Each job holds its thread until all have arrived, so that each start makes a
        // thread rather than handing the job to one already idle; a thread never made
        // holds the others at most a moment.
        threads.start([gate, count] {
            detail::yieldCoresToTheMainThread();
            if (++gate->arrived == count)
                gate->open.release(count);
            (void)gate->open.tryAcquire(1, 200);
        });
    }
}

} // namespace BackgroundWork
