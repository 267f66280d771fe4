/*
 * Checks the two Scheduler implementations. VirtualTime, installed as the shared clock and
 * scheduler, runs timers, posts and sleeping MusicQueue work only when advance moves its time, so
 * the tests can assert exact firing times and orders. QtScheduler is checked on Qt's event loop
 * with real waits. Callbacks are tied to a context QObject and must not run once that object is
 * destroyed. The last test checks that a delay too long for QTimer's int milliseconds is reached
 * in shorter legs and never fires early.
 */
#include "music/MusicQueue.h"
#include "platform/time/QtScheduler.h"
#include "platform/time/VirtualTime.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace scheduler_test {

// One callback run: its name and the monotonic time at which it ran.
struct Fired {
    QString name;
    double at;
    bool operator==(const Fired&) const = default;
};

void PrintTo(const Fired& fired, std::ostream* out)
{
    *out << fired.name.toStdString() << "@" << fired.at;
}

class VirtualTimeTest : public ::testing::Test {
protected:
    // Installing in the constructor makes this clock the shared one for the whole test; the member
    // is already built by then.
    VirtualTimeTest() { time.install(); }

    Scheduler::Task record(const QString& name)
    {
        // Captures the name by value and records the virtual monotonic time at the moment the
        // callback runs.
        return [this, name] { fired.push_back({name, time.monotonic()}); };
    }

    // The wall clock starts at 1000 seconds and the monotonic one at 0, so advance(2.5) gives
    // 1002.5 and 2.5.
    VirtualTime time{1000.0};
    QObject context;
    std::vector<Fired> fired;
};

TEST_F(VirtualTimeTest, IsTheSharedClockAndSchedulerWhileInstalled)
{
    EXPECT_EQ(&Clock::shared(), &time);
    EXPECT_EQ(&Scheduler::shared(), &time);
    {
        VirtualTime other;
        other.install();
        EXPECT_EQ(&Clock::shared(), &other);
    }
    // Installing other replaced time, and destroying other does not bring time back.
    EXPECT_NE(&Clock::shared(), static_cast<Clock*>(&time)) << "a destroyed clock stays installed";
}

TEST_F(VirtualTimeTest, WallClockAndMonotonicClockMoveTogether)
{
    time.advance(2.5);
    EXPECT_DOUBLE_EQ(time.now(), 1002.5);
    EXPECT_DOUBLE_EQ(time.monotonic(), 2.5);
    // A negative step leaves the clock where it is.
    time.advance(-1);
    EXPECT_DOUBLE_EQ(time.monotonic(), 2.5) << "time never runs backwards";
}

TEST_F(VirtualTimeTest, TimersFireInDueOrderAtTheirTimesAndTiesKeepTheirOrder)
{
    // These are scheduled out of order. advance(2.5) runs only those due by 2.5, in due order: the
    // zero delay first, then the two at 2 in the order they were added.
    time.after(3, &context, record("c"));
    time.after(1, &context, record("a"));
    time.after(2, &context, record("b1"));
    time.after(2, &context, record("b2"));
    time.after(0, &context, record("now"));
    time.advance(2.5);
    EXPECT_EQ(fired, (std::vector<Fired>{{"now", 0}, {"a", 1}, {"b1", 2}, {"b2", 2}}));
    time.advance(10);
    // The remaining timer, c at 3, runs during the later advance, which leaves no timer pending.
    EXPECT_EQ(fired.back(), (Fired{"c", 3}));
    EXPECT_EQ(time.pendingTimers(), 0);
}

TEST_F(VirtualTimeTest, RepeatingTimersAndCancelling)
{
    // Trace: ticks at 1, 2 and 3 run within advance(3), and cancelling afterwards leaves nothing
    // for the next 5 seconds; cancelling an id twice, or id 0, changes nothing.
    const TimerId tick = time.every(1, &context, record("tick"));
    const TimerId never = time.after(1.5, &context, record("never"));
    time.cancel(never);
    time.cancel(never);  // twice is harmless
    time.cancel(0);
    time.advance(3);
    time.cancel(tick);
    time.advance(5);
    EXPECT_EQ(fired, (std::vector<Fired>{{"tick", 1}, {"tick", 2}, {"tick", 3}}));
}

TEST_F(VirtualTimeTest, ATimerCanCancelItselfAndScheduleFromItsCallback)
{
    TimerId self = 0;
    int ticks = 0;
    // self is assigned when every() returns, before any tick, so the callback reads the real id
    // through its reference.
    self = time.every(1, &context, [&] {
        if (++ticks == 2) {
            time.cancel(self);
            // The tick at 2 cancels its own timer and adds one due 0.5 later, which the same
            // advance still runs, at 2.5.
            time.after(0.5, &context, record("follow-up"));
        }
    });
    time.advance(10);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(fired, (std::vector<Fired>{{"follow-up", 2.5}}));
}

TEST_F(VirtualTimeTest, NothingRunsForAContextThatIsGone)
{
    auto owner = std::make_unique<QObject>();
    time.after(1, owner.get(), record("timer"));
    time.every(1, owner.get(), record("repeating"));
    time.post(owner.get(), record("posted"));
    // A null context guards nothing, so this post runs even though owner is gone.
    time.post(nullptr, record("unguarded"));
    owner.reset();
    time.advance(5);
    EXPECT_EQ(fired, (std::vector<Fired>{{"unguarded", 0}}));
    EXPECT_EQ(time.pendingTimers(), 0) << "a repeating timer of a gone context is dropped";
}

TEST_F(VirtualTimeTest, PostsFromAnyThreadRunOnTheMainThreadInOrder)
{
    std::vector<int> order;
    QThread* mainThread = QThread::currentThread();
    bool allOnMain = true;
    // Posts made from another thread are queued and run on the thread that calls advance.
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i)
            time.post(&context, [&, i] {
                order.push_back(i);
                allOnMain = allOnMain && QThread::currentThread() == mainThread;
            });
    });
    worker.join();
    EXPECT_TRUE(order.empty()) << "posted work waits for the clock";
    // A zero advance is enough to run the posted work.
    time.advance(0);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(allOnMain);
}

TEST_F(VirtualTimeTest, WorkerSleepsAndMainThreadTimersInterleaveInTimeOrder)
{
    MusicQueue queue;
    std::mutex logMutex;
    auto log = [&](const QString& name) {
        std::lock_guard lock(logMutex);
        fired.push_back({name, time.monotonic()});
    };
    // The worker sleeps on the virtual clock, so its wake-ups interleave with the main thread's
    // timers by time; logMutex guards fired because the worker writes it from its own thread.
    queue.run(MusicQueue::Priority::Normal, [&] {
        for (int step = 1; step <= 3; ++step) {
            Clock::shared().sleepFor(1);
            log(QStringLiteral("worker"));
        }
    });
    time.after(0.5, &context, [&] { log(QStringLiteral("timer")); });
    time.after(2.5, &context, [&] { log(QStringLiteral("timer")); });
    time.advance(10);
    EXPECT_EQ(fired, (std::vector<Fired>{{"timer", 0.5}, {"worker", 1}, {"worker", 2}, {"timer", 2.5},
                                         {"worker", 3}}));
}

TEST_F(VirtualTimeTest, APollingWaitOnTheQueueRunsItsVirtualSecondsAtOnce)
{
    MusicQueue queue;
    int polls = -1;
    // Twelve virtual seconds in steps of 0.05 make 12 / 0.05 = 240 sleeps; the 1e-9 margin keeps
    // rounding in the summed steps from adding one more.
    queue.run(MusicQueue::Priority::Normal, &context, [] {
        Clock& clock = Clock::shared();
        const double deadline = clock.monotonic() + 12;
        int count = 0;
        while (clock.monotonic() < deadline - 1e-9) {
            clock.sleepFor(0.05);
            ++count;
        }
        return count;
    }, [&](int count) { polls = count; });
    // At 11.9 the loop is still short of its deadline; the further 0.2 takes it past 12, and the
    // result is delivered within that advance.
    time.advance(11.9);
    EXPECT_EQ(polls, -1) << "the wait is not over before its twelve seconds";
    time.advance(0.2);
    EXPECT_EQ(polls, 240);
}

TEST_F(VirtualTimeTest, ResultsOfQueuedWorkWaitForTheClock)
{
    MusicQueue queue;
    bool delivered = false;
    // The work returns at once, yet its result handler runs only when the clock is advanced.
    queue.run(MusicQueue::Priority::Normal, &context, [] { return 7; }, [&](int) { delivered = true; });
    EXPECT_FALSE(delivered);
    time.advance(0);
    EXPECT_TRUE(delivered);
}

// The real scheduler, on Qt's event loop.
class QtSchedulerTest : public ::testing::Test {
protected:
    QtScheduler scheduler;
    QObject context;
};

TEST_F(QtSchedulerTest, TimersFireInOrderAndCancelledOnesDoNot)
{
    QStringList fired;
    // The late timer is added first; a timer cancelled before the loop runs never fires.
    scheduler.after(0.03, &context, [&] { fired << QStringLiteral("late"); });
    scheduler.after(0.01, &context, [&] { fired << QStringLiteral("early"); });
    const TimerId cancelled = scheduler.after(0.02, &context, [&] { fired << QStringLiteral("cancelled"); });
    scheduler.cancel(cancelled);
    // qWaitFor spins the event loop for up to 20 seconds; the extra 50 ms gives a wrongly kept
    // timer time to show.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fired.size() == 2; }, 20000));
    QTest::qWait(50);
    EXPECT_EQ(fired, (QStringList{QStringLiteral("early"), QStringLiteral("late")}));
}

TEST_F(QtSchedulerTest, RepeatingTimerRunsUntilCancelledAndNothingRunsForAGoneContext)
{
    int ticks = 0;
    TimerId timer = 0;
    timer = scheduler.every(0.005, &context, [&] {
        if (++ticks == 3)
            scheduler.cancel(timer);
    });
    auto owner = std::make_unique<QObject>();
    bool ownerFired = false;
    scheduler.after(0.005, owner.get(), [&] { ownerFired = true; });
    scheduler.post(owner.get(), [&] { ownerFired = true; });
    // Owner is destroyed before the loop runs, so both its timer and its post are dropped.
    owner.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, 20000));
    QTest::qWait(50);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(ownerFired);
}

TEST_F(QtSchedulerTest, PostsFromAnotherThreadRunOnTheMainThreadInOrder)
{
    std::vector<int> order;
    bool allOnMain = true;
    QThread* mainThread = QThread::currentThread();
    std::thread worker([&] {
        for (int i = 0; i < 5; ++i)
            scheduler.post(&context, [&, i] {
                order.push_back(i);
                allOnMain = allOnMain && QThread::currentThread() == mainThread;
            });
    });
    worker.join();
    EXPECT_TRUE(QTest::qWaitFor([&] { return order.size() == 5; }, 20000));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(allOnMain);
}

// QTimer holds int milliseconds: a far deadline must neither wrap into an early
// shot nor be cut short.
TEST_F(QtSchedulerTest, AWaitLongerThanATimerCanHoldIsNeverEarly)
{
    // 2^32 ms and a little: in int milliseconds that wraps to a few ms.
    const double wrapsToAFewMilliseconds = (4294967296.0 + 10) / 1000;
    bool farFired = false;
    // The far one-shot and the far repeating timer must both stay silent for as long as this test
    // runs.
    scheduler.after(wrapsToAFewMilliseconds, &context, [&] { farFired = true; });
    scheduler.every(wrapsToAFewMilliseconds + 0.01, &context, [&] { farFired = true; });

    // The same chain, seen at a scale a test can wait for: legs of at most 4 ms.
    QtScheduler shortLegs(std::chrono::milliseconds(4));
    QElapsedTimer clock;
    clock.start();
    qint64 onceAt = -1;
    QList<qint64> repeats;
    shortLegs.after(0.03, &context, [&] { onceAt = clock.elapsed(); });
    TimerId repeating = 0;
    repeating = shortLegs.every(0.015, &context, [&] {
        repeats.append(clock.elapsed());
        if (repeats.size() == 3)
            shortLegs.cancel(repeating);
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return onceAt >= 0 && repeats.size() == 3; }, 20000));
    QTest::qWait(50);
    // The one-shot fires no sooner than 30 ms, and the n-th repeat no sooner than 15·n ms of real
    // time.
    EXPECT_GE(onceAt, 30);
    ASSERT_EQ(repeats.size(), 3);
    for (qsizetype i = 0; i < repeats.size(); ++i)
        EXPECT_GE(repeats[i], 15 * (i + 1)) << "repeat " << i;
    EXPECT_FALSE(farFired);
}

} // namespace scheduler_test
