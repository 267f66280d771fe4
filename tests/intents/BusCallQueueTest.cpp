// The bus calls waiting for their answers: answered in order, a slice of work per
// turn of the event loop, and refused beyond the bound.

#include "intents/BusCallQueue.h"

#include "platform/time/Clock.h"
#include "platform/time/VirtualTime.h"

#include <gtest/gtest.h>

#include <vector>

namespace bus_call_queue_test {

// What the answers cost: each answer moves it on by its cost, as the main
// thread's own time would.
class CostClock final : public Clock {
public:
    double spent = 0;
    EpochSeconds now() const override { return spent; }
    double monotonic() const override { return spent; }
    void sleepFor(double) override {}
    void sleepUntil(double) override {}
};

class BusCallQueueTest : public ::testing::Test {
protected:
    BusCallQueueTest() { time.install(); }

    // The answers each turn gives until none waits: the first turn comes after the
    // one that took the calls, each next one after a rest.
    std::vector<int> answersPerTurn(BusCallQueue& queue)
    {
        std::vector<int> turns;
        for (int turn = 0; queue.waiting() > 0 && turn < 10'000; ++turn) {
            const int before = int(answered.size());
            time.advance(turn == 0 ? 0 : BusCallQueue::restSeconds);
            turns.push_back(int(answered.size()) - before);
        }
        return turns;
    }

    BusCallQueue::Answer costing(double ms, int index)
    {
        return [this, ms, index] {
            cost.spent += ms / 1000;
            answered.push_back(index);
        };
    }

    VirtualTime time;
    CostClock cost;
    std::vector<int> answered;
};

TEST_F(BusCallQueueTest, AnswersInOrderAFewMillisecondsPerTurn)
{
    const struct {
        const char* name;
        double costMs;
        int calls;
        std::vector<int> perTurn;
    } cases[] = {
        {"1.5 ms answers: three fill a 4 ms slice", 1.5, 7, {3, 3, 1}},
        {"3 ms answers: two", 3.0, 5, {2, 2, 1}},
        {"an answer longer than a slice runs alone", 25.0, 3, {1, 1, 1}},
        {"a single call", 1.5, 1, {1}},
        {"answers that cost nothing all fit one turn", 0.0, 1000, {1000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answered.clear();
        BusCallQueue queue(BusCallQueue::defaultCapacity, &cost);
        for (int i = 0; i < c.calls; ++i)
            ASSERT_TRUE(queue.add(costing(c.costMs, i)));
        // Nothing is answered in the turn that took the calls.
        EXPECT_TRUE(answered.empty());
        EXPECT_EQ(answersPerTurn(queue), c.perTurn);
        std::vector<int> inOrder(c.calls);
        for (int i = 0; i < c.calls; ++i)
            inOrder[i] = i;
        EXPECT_EQ(answered, inOrder);
    }
}

TEST_F(BusCallQueueTest, RefusesBeyondItsCapacityAndTakesAgainOnceAnswered)
{
    const struct {
        const char* name;
        int capacity;
        int calls;
        int taken;
    } cases[] = {
        {"under the bound", 4, 3, 3},
        {"at the bound", 4, 4, 4},
        {"beyond the bound", 4, 9, 4},
        {"the default bound", BusCallQueue::defaultCapacity, BusCallQueue::defaultCapacity + 5,
         BusCallQueue::defaultCapacity},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answered.clear();
        BusCallQueue queue(c.capacity, &cost);
        int taken = 0;
        for (int i = 0; i < c.calls; ++i)
            taken += queue.add(costing(0, i)) ? 1 : 0;
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(queue.waiting(), c.taken);
        // The refused ones were never run; once answered, a call is taken again.
        time.advance(0);
        EXPECT_EQ(int(answered.size()), c.taken);
        EXPECT_TRUE(queue.add(costing(0, c.calls)));
        time.advance(0);
        EXPECT_EQ(answered.back(), c.calls);
    }
}

} // namespace bus_call_queue_test
