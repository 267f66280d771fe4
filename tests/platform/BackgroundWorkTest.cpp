#include "platform/time/BackgroundWork.h"

#include <QImage>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

namespace background_work_test {

// Qt's painter splits a large fill or smooth scale of the main thread over Qt's global
// pool and waits for every part: work of ours held there (a file synced, a picture
// decoded) would hold the main thread's frame. Ours keeps every thread of its own busy
// while the global pool stays free, and the main thread's scale goes through.
TEST(BackgroundWork, LeavesQtsGlobalPoolToThePainter)
{
    const int jobs = std::max(2, QThreadPool::globalInstance()->maxThreadCount());
    QSemaphore release;
    std::atomic<int> running = 0;
    int done = 0;
    for (int n = 0; n < jobs; ++n) {
        BackgroundWork::run<bool>(
            [&] {
                ++running;
                return release.tryAcquire(1, 20000);
            },
            [&](bool released) {
                EXPECT_TRUE(released);
                ++done;
            });
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return running >= std::min(jobs, BackgroundWork::pool().maxThreadCount()); }, 20000));
    EXPECT_EQ(QThreadPool::globalInstance()->activeThreadCount(), 0) << "none of our work on Qt's global pool";

    QImage large(2000, 2000, QImage::Format_ARGB32_Premultiplied);
    large.fill(Qt::red);
    EXPECT_EQ(large.scaled(1500, 1500, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixel(750, 750), 0xffff0000u);

    release.release(jobs);
    EXPECT_TRUE(QTest::qWaitFor([&] { return done == jobs; }, 20000)) << done << " of " << jobs << " results back";
}

// With every core busy, the main thread must not wait for a core behind our own
// decoding: each of the pool's threads runs behind it, however many jobs it has run.
TEST(BackgroundWork, RunsBehindTheMainThreadForACore)
{
    const auto niceOfThisThread = [] { return ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid))); };
    const int mainNice = niceOfThisThread();
    const int jobs = 2 * BackgroundWork::pool().maxThreadCount();
    QList<int> nices;
    for (int n = 0; n < jobs; ++n)
        BackgroundWork::run<int>(niceOfThisThread, [&](int nice) { nices.append(nice); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return nices.size() == jobs; }, 20000)) << nices.size() << " of " << jobs << " results back";
    for (int nice : nices)
        EXPECT_GT(nice, mainNice);
    EXPECT_EQ(niceOfThisThread(), mainNice) << "the main thread keeps its place";
}

} // namespace background_work_test
