#include "platform/time/YieldingWork.h"

#include <QTest>

#include <gtest/gtest.h>

#include <glib.h>

#include <algorithm>
#include <optional>

namespace yielding_work_test {

struct Seen {
    int own = 0;      // the yielding thread's niceness
    int started = 0;  // a thread GLib's shared pools start from it (as GStreamer's streaming threads are)
};

Seen seeOnTheYieldingThread()
{
    int started = -100;
    GThreadPool* shared = g_thread_pool_new([](gpointer data, gpointer) { *static_cast<int*>(data) = YieldingWork::threadNiceness(); },
                                            nullptr, 1, FALSE, nullptr);
    g_thread_pool_push(shared, &started, nullptr);
    g_thread_pool_free(shared, FALSE, TRUE);
    return {YieldingWork::threadNiceness(), started};
}

// The yielding thread runs nicer than the program, each time; the threads it starts
// through GLib's shared pools (the sound output's streaming threads among them) do not.
TEST(YieldingWork, RunsNicerThanTheProgramWithoutNicingTheThreadsItStarts)
{
    const int program = YieldingWork::threadNiceness();
    for (int round = 0; round < 2; ++round) {
        std::optional<Seen> seen;
        YieldingWork::run(nullptr, [] { return seeOnTheYieldingThread(); }, [&](Seen s) { seen = s; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return seen.has_value(); }, 20000)) << "the yielding work's result";
        EXPECT_EQ(seen->own, std::min(19, program + YieldingWork::extraNiceness)) << "round " << round;
        EXPECT_EQ(seen->started, program) << "round " << round;
    }
}

} // namespace yielding_work_test
