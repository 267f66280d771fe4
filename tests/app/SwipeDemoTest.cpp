/*
 * Tests SwipeDemo against a virtual clock and a defaults store of the test's own. The tests check
 * whether the tip is wanted at start given the stored learned flag, how repeated rests push back
 * the moment the demo starts again, and that learning turns it off for good. Each demo is made
 * through makeDemo after the fixture has installed the clock, so startedAt reads the virtual start
 * of 1000 s. Signal spies count each change the demo announces.
 */
#include "app/SwipeDemo.h"

#include "platform/Defaults.h"
#include "platform/VirtualTime.h"
#include "support/TestEnvironment.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

class SwipeDemoTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so time exists here; installing it in the
    // constructor puts it in place before any test body makes a demo.
    SwipeDemoTest() { time.install(); }

    // Made after the clock is installed, so that its loop starts on virtual time.
    std::unique_ptr<SwipeDemo> makeDemo() { return std::make_unique<SwipeDemo>(); }

    TestEnvironment environment;
    // The virtual clock starts at 1000 s, which is why startedAt is expected as 1000 and, after 2
    // + 3 + 1 s, as 1006.
    VirtualTime time{1000.0};
};

TEST_F(SwipeDemoTest, StartsWantedUnlessLearned)
{
    const struct {
        const char* name;
        QVariant stored;  // invalid: absent
        bool wanted;
    } cases[] = {
        {"absent", QVariant(), true},
        {"false", false, true},
        {"true", true, false},
        {"not a flag", QStringLiteral("yes"), true},
    };
    // Only a stored true counts as learned: a string such as "yes" is not taken as a flag, so the
    // tip stays wanted. Each case writes its value first, then makes a fresh demo.
    for (const auto& c : cases) {
        environment.defaults().setValueIn(Defaults::applicationDomain, SwipeDemo::learnedKey, c.stored);
        const auto demo = makeDemo();
        EXPECT_EQ(demo->wanted(), c.wanted) << c.name;
        // A fresh demo is never resting, and its start time is the clock's reading when it was
        // made.
        EXPECT_FALSE(demo->resting()) << c.name;
        EXPECT_EQ(demo->startedAt(), 1000.0) << c.name;
    }
}

TEST_F(SwipeDemoTest, OnlyTheLastRestEndsTheRest)
{
    const auto demo = makeDemo();
    QSignalSpy resting(demo.get(), &SwipeDemo::restingChanged);
    QSignalSpy started(demo.get(), &SwipeDemo::startedAtChanged);

    // First rest at 1000 s, second at 1002 s. The wait counts from the latest rest, so it ends at
    // 1006 s, not at 1004 s.
    demo->rest();
    time.advance(2);
    demo->rest();
    EXPECT_TRUE(demo->resting());
    EXPECT_EQ(resting.count(), 1) << "a second rest changes nothing yet";

    time.advance(3);  // 4 s after the first rest
    EXPECT_TRUE(demo->resting());
    EXPECT_EQ(started.count(), 0);

    time.advance(1);  // 4 s after the last rest
    EXPECT_FALSE(demo->resting());
    // startedAt moves to the moment the rest ended: 1000 + 2 + 3 + 1 = 1006.
    EXPECT_EQ(demo->startedAt(), 1006.0);
    EXPECT_EQ(resting.count(), 2);
    EXPECT_EQ(started.count(), 1);
    EXPECT_TRUE(demo->wanted());

    // Ten more seconds bring no further signal: the ended rest leaves nothing that fires again.
    time.advance(10);
    EXPECT_EQ(resting.count(), 2);
    EXPECT_EQ(started.count(), 1);
}

TEST_F(SwipeDemoTest, LearnedStopsWantingForGood)
{
    const auto demo = makeDemo();
    QSignalSpy wanted(demo.get(), &SwipeDemo::wantedChanged);

    demo->learned();
    EXPECT_FALSE(demo->wanted());
    // learned writes true under learnedKey and emits wantedChanged once, carrying false.
    EXPECT_EQ(environment.defaults().boolValue(SwipeDemo::learnedKey), true);
    ASSERT_EQ(wanted.count(), 1);
    EXPECT_EQ(wanted.first().first(), QVariant(false));
    EXPECT_FALSE(makeDemo()->wanted()) << "a tip made after learning is not wanted either";

    // Once learned, nothing more is written or told.
    environment.defaults().remove(SwipeDemo::learnedKey);
    // With the key removed, a second learned neither writes it back nor signals: the demo keeps
    // its own learned state.
    demo->learned();
    EXPECT_FALSE(environment.defaults().exists(SwipeDemo::learnedKey));
    EXPECT_EQ(wanted.count(), 1);
}

TEST_F(SwipeDemoTest, RestAfterLearnedDoesNothing)
{
    const auto demo = makeDemo();
    demo->learned();
    QSignalSpy resting(demo.get(), &SwipeDemo::restingChanged);
    QSignalSpy started(demo.get(), &SwipeDemo::startedAtChanged);

    demo->rest();
    EXPECT_FALSE(demo->resting());
    // A rest after learning starts no timer at all, so no later advance can change anything.
    EXPECT_EQ(time.pendingTimers(), 0);
    time.advance(5);
    EXPECT_EQ(resting.count(), 0);
    EXPECT_EQ(started.count(), 0);
}

} // namespace
