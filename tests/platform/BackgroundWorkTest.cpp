#include "platform/time/BackgroundWork.h"

#include <QImage>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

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

} // namespace background_work_test
