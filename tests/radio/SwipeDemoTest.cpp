/*
 * Tests SwipeDemo under a virtual clock: whether the tip is wanted, how rests pause and restart
 * its loop, how learning and replay change the stored flag, how the loop is sampled into finger
 * positions, and how the scroll direction is read. The fixture installs the clock before any demo
 * is made. Each test then advances time by hand and counts the demo's change signals with
 * QSignalSpy.
 */
#include "radio/SwipeDemo.h"

#include "platform/Defaults.h"
#include "platform/VirtualTime.h"
#include "support/TestEnvironment.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

class SwipeDemoTest : public ::testing::Test {
protected:
    // Installing in the body runs after both members exist, so the clock and its timers are
    // virtual before makeDemo is called.
    SwipeDemoTest() { time.install(); }

    // Made after the clock is installed, so that its loop starts on virtual time.
    std::unique_ptr<SwipeDemo> makeDemo() { return std::make_unique<SwipeDemo>(); }

    TestEnvironment environment;
    // Starting at 1000 s makes every expected startedAt read as 1000 plus the seconds advanced.
    VirtualTime time{1000.0};
};

TEST_F(SwipeDemoTest, StartsWantedUnlessLearned)
{
    // Only a stored boolean true counts as learned; the string "yes" is not a flag, so that tip is
    // still wanted.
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
    for (const auto& c : cases) {
        // Written before each demo is made, because the demo reads the flag when it is built.
        environment.defaults().setValueIn(Defaults::applicationDomain, SwipeDemo::learnedKey, c.stored);
        const auto demo = makeDemo();
        EXPECT_EQ(demo->wanted(), c.wanted) << c.name;
        EXPECT_FALSE(demo->resting()) << c.name;
        EXPECT_EQ(demo->startedAt(), 1000.0) << c.name;
    }
}

// Each rest restarts a 4 s wait. Rests at 1000 and 1002 end at 1002 + 4 = 1006, not at 1004.
TEST_F(SwipeDemoTest, OnlyTheLastRestEndsTheRest)
{
    const auto demo = makeDemo();
    QSignalSpy resting(demo.get(), &SwipeDemo::restingChanged);
    QSignalSpy started(demo.get(), &SwipeDemo::startedAtChanged);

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
    // The loop restarts at the moment the rest ends.
    EXPECT_EQ(demo->startedAt(), 1006.0);
    EXPECT_EQ(resting.count(), 2);
    EXPECT_EQ(started.count(), 1);
    EXPECT_TRUE(demo->wanted());

    // The end of the rest fires once; later time brings no further signals.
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
    EXPECT_EQ(environment.defaults().boolValue(SwipeDemo::learnedKey), true);
    ASSERT_EQ(wanted.count(), 1);
    EXPECT_EQ(wanted.first().first(), QVariant(false));
    // A new demo reads the flag that learned() wrote.
    EXPECT_FALSE(makeDemo()->wanted()) << "a tip made after learning is not wanted either";

    // Once learned, nothing more is written or told.
    environment.defaults().remove(SwipeDemo::learnedKey);
    // The removed key stays absent, so a demo that is no longer wanted neither writes nor emits.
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
    // A demo that is not wanted schedules no end of rest at all.
    EXPECT_EQ(time.pendingTimers(), 0);
    time.advance(5);
    EXPECT_EQ(resting.count(), 0);
    EXPECT_EQ(started.count(), 0);
}

TEST_F(SwipeDemoTest, ReplayEndsARestAndItsPendingEnd)
{
    const auto demo = makeDemo();
    demo->rest();
    time.advance(2);
    QSignalSpy resting(demo.get(), &SwipeDemo::restingChanged);
    QSignalSpy started(demo.get(), &SwipeDemo::startedAtChanged);

    // Replay at 1002 ends the rest early, restarts the loop at the current time and writes the
    // flag back to false.
    demo->replay();
    EXPECT_FALSE(demo->resting());
    EXPECT_TRUE(demo->wanted());
    EXPECT_EQ(demo->startedAt(), 1002.0);
    EXPECT_EQ(environment.defaults().boolValue(SwipeDemo::learnedKey), false);
    EXPECT_EQ(resting.count(), 1);
    EXPECT_EQ(started.count(), 1);

    // The rest from 1000 would have ended at 1004; replay cancelled that timer, so reaching 1007
    // changes nothing.
    time.advance(5);  // past the end the rest had planned
    EXPECT_EQ(demo->startedAt(), 1002.0) << "the loop does not start over";
    EXPECT_EQ(resting.count(), 1);
    EXPECT_EQ(started.count(), 1);
}

TEST_F(SwipeDemoTest, ReplayBringsALearnedTipBack)
{
    const auto demo = makeDemo();
    demo->learned();
    time.advance(7);
    QSignalSpy wanted(demo.get(), &SwipeDemo::wantedChanged);

    // Seven seconds after learning, replay makes the tip wanted again and restarts the loop at
    // 1007.
    demo->replay();
    EXPECT_TRUE(demo->wanted());
    ASSERT_EQ(wanted.count(), 1);
    EXPECT_EQ(wanted.first().first(), QVariant(true));
    EXPECT_EQ(demo->startedAt(), 1007.0);
    EXPECT_EQ(environment.defaults().boolValue(SwipeDemo::learnedKey), false);
    EXPECT_TRUE(makeDemo()->wanted()) << "and so does the next launch";

    demo->rest();
    EXPECT_TRUE(demo->resting()) << "a replayed tip rests again";
}

TEST_F(SwipeDemoTest, MomentFollowsTheLoop)
{
    const auto demo = makeDemo();
    const struct {
        double t;  // seconds after the loop started
        SwipeDemo::Moment moment;
        // Scale eases linearly from 1.25 with the fingers up to 1 with them down, so fingers 0.5
        // gives 1.125. Opacity follows fingers. With natural scrolling, x runs from 18.7 to -18.7
        // as swipe goes from 0 to 1.
        double scale, x;  // of the fingertips, with natural scrolling
    } cases[] = {
        {0, {0, 0, 0}, 1.25, 18.7},
        {0.5, {0, 0, 0}, 1.25, 18.7},
        {0.725, {0, 0.5, 0}, 1.125, 18.7},  // halfway down
        {1.3, {0.5, 1, 0.17}, 1, 0},        // halfway across, the strip half leaning
        {2.2, {1, 0, 0.17}, 1.25, -18.7},   // lifted; the strip halfway back
        {3.0, {1, 0, 0}, 1.25, -18.7},
        {3.6 + 1.3, {0.5, 1, 0.17}, 1, 0},  // the next loop
        {-5, {0, 0, 0}, 1.25, 18.7},        // before the loop started
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        // The loop started at 1000 s, so each case is sampled at an absolute time.
        const SwipeDemo::Moment m = demo->moment(1000.0 + c.t);
        EXPECT_NEAR(m.swipe, c.moment.swipe, 1e-9);
        EXPECT_NEAR(m.fingers, c.moment.fingers, 1e-9);
        EXPECT_NEAR(m.lean, c.moment.lean, 1e-9);
        const SwipeDemo::Fingertips f = SwipeDemo::fingertips(m, true);
        EXPECT_NEAR(f.scale, c.scale, 1e-9);
        EXPECT_NEAR(f.opacity, c.moment.fingers, 1e-9);
        EXPECT_NEAR(f.x, c.x, 1e-9);
        EXPECT_EQ(f.y, 14);
    }
}

TEST_F(SwipeDemoTest, ScrollingDirectionComesFromTheSystemSetting)
{
    // With swipe 0, x sits at one end of its range, and the sign depends on the direction.
    const SwipeDemo::Moment start{0, 1, 0};  // fingers down, not yet moved
    const struct {
        const char* name;
        QVariant stored;  // in the global domain; invalid: absent
        bool natural;
    } cases[] = {
        {"false", false, false},
        {"true", true, true},
        {"absent", QVariant(), true},
        {"text", QStringLiteral("false"), true},
        {"false again", false, false},  // read anew at every call
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This key lives in the global domain, unlike the learned flag. Only a stored boolean
        // false turns natural scrolling off, so the text "false" still counts as natural.
        environment.defaults().setValueIn(Defaults::globalDomain, SwipeDemo::scrollDirectionKey, c.stored);
        EXPECT_EQ(SwipeDemo::naturalScrolling(), c.natural);
        // Natural scrolling starts right of centre; the other direction left.
        EXPECT_NEAR(SwipeDemo::fingertips(start, SwipeDemo::naturalScrolling()).x, c.natural ? 18.7 : -18.7, 1e-9);
    }
}

} // namespace
