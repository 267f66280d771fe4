#include "music/MusicQueue.h"
#include "platform/time/VirtualTime.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// The names of the jobs that ran, in their order, noted from the queue's thread.
struct Notes {
    std::function<void()> note(const QString& name)
    {
        return [this, name] {
            std::lock_guard lock(mutex);
            ran << name;
        };
    }

    std::mutex mutex;
    QStringList ran;
};

class MusicQueueTest : public ::testing::Test {
protected:
    MusicQueueTest() { time.install(); }

    VirtualTime time;
    QObject context;
};

TEST_F(MusicQueueTest, NormalWorkGoesBeforeLowAndEachPriorityKeepsItsOrder)
{
    MusicQueue queue;
    Notes notes;
    QStringList& ran = notes.ran;
    auto note = [&notes](const QString& name) { return notes.note(name); };
    // The first job holds the worker while the rest queue up behind it.
    queue.run(MusicQueue::Priority::Low, [] { Clock::shared().sleepFor(1); });
    time.advance(0);
    for (const char* name : {"low1", "normal1", "low2", "normal2", "low3"})
        queue.run(QByteArray(name).startsWith("low") ? MusicQueue::Priority::Low : MusicQueue::Priority::Normal,
                  note(QString::fromLatin1(name)));
    time.advance(1);
    EXPECT_EQ(ran, (QStringList{"normal1", "normal2", "low1", "low2", "low3"}));
}

TEST_F(MusicQueueTest, WorkRunsOffTheMainThreadAndItsResultComesBackOnIt)
{
    MusicQueue queue;
    QThread* mainThread = QThread::currentThread();
    std::atomic<QThread*> workThread = nullptr;
    QThread* doneThread = nullptr;
    QString result;
    queue.run(MusicQueue::Priority::Normal, &context,
              [&] {
                  workThread = QThread::currentThread();
                  return QStringLiteral("played");
              },
              [&](QString value) {
                  doneThread = QThread::currentThread();
                  result = value;
              });
    time.advance(0);
    EXPECT_EQ(result, QStringLiteral("played"));
    EXPECT_NE(workThread.load(), mainThread);
    EXPECT_EQ(doneThread, mainThread);
}

TEST_F(MusicQueueTest, AResultForAContextThatIsGoneIsDropped)
{
    MusicQueue queue;
    auto owner = std::make_unique<QObject>();
    bool delivered = false;
    bool ran = false;
    queue.run(MusicQueue::Priority::Normal, owner.get(), [&] { ran = true; }, [&] { delivered = true; });
    owner.reset();
    time.advance(0);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(delivered);
}

TEST_F(MusicQueueTest, StoppingFinishesTheWorkInHandAndDropsTheRest)
{
    std::atomic<int> finished = 0;
    MusicQueue queue;
    queue.run(MusicQueue::Priority::Normal, [&] {
        Clock::shared().sleepFor(5);
        ++finished;
    });
    queue.run(MusicQueue::Priority::Normal, [&] { ++finished; });
    queue.run(MusicQueue::Priority::Low, [&] { ++finished; });
    time.advance(1);
    queue.stop();
    queue.run(MusicQueue::Priority::Normal, [&] { ++finished; });
    time.advance(10);
    EXPECT_EQ(finished.load(), 1);
}

} // namespace

namespace {

TEST_F(MusicQueueTest, HeldWorkWaitsInItsOrderOffTheClockUntilTheLastHoldGoes)
{
    MusicQueue queue;
    Notes notes;
    QStringList& ran = notes.ran;
    auto note = [&notes](const QString& name) { return notes.note(name); };
    // The first job is in hand, asleep on the clock, when the holds come.
    queue.run(MusicQueue::Priority::Normal, [&, noted = note(QStringLiteral("inHand"))] {
        Clock::shared().sleepFor(1);
        noted();
    });
    time.advance(0);
    auto first = std::make_unique<MusicQueue::Hold>(queue);
    auto second = std::make_unique<MusicQueue::Hold>(queue);
    queue.run(MusicQueue::Priority::Low, note(QStringLiteral("low")));
    queue.run(MusicQueue::Priority::Normal, note(QStringLiteral("normal")));
    // Held work is not in hand: the clock goes on without it (advance() aborts
    // otherwise), and the work in hand finishes.
    time.advance(5);
    EXPECT_EQ(ran, QStringList{QStringLiteral("inHand")});
    first.reset();
    time.advance(5);
    EXPECT_EQ(ran, QStringList{QStringLiteral("inHand")}) << "one hold is left";
    second.reset();
    time.advance(0);
    EXPECT_EQ(ran, (QStringList{QStringLiteral("inHand"), QStringLiteral("normal"), QStringLiteral("low")}));

    // Stopped while held, the queue drops the held work and its thread ends.
    {
        const MusicQueue::Hold held(queue);
        queue.run(MusicQueue::Priority::Normal, note(QStringLiteral("dropped")));
        queue.finish();
    }
    time.advance(1);
    EXPECT_EQ(ran.size(), 3);
}

TEST_F(MusicQueueTest, StoppingWithWorkNotYetStartedLeavesTheClockSettled)
{
    // The worker usually has not woken for the job when stop() drops it; the clock
    // must still learn that the queue fell idle, or advance() aborts the test
    // ("background work neither finished nor slept on the clock").
    for (int round = 0; round < 20; ++round) {
        MusicQueue queue;
        queue.run(MusicQueue::Priority::Normal, [] {});
        queue.stop();
        time.advance(0);
    }
}

} // namespace
