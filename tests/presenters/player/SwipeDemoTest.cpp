/*
 * Checks the swipe tip presenter on a virtual clock that starts at 1000 s. It covers whether a new
 * tip is wanted given the stored learned flag, and how rest holds the loop and later restarts it.
 * It covers how learned and replay write that flag and signal. It also covers the pure functions
 * that turn a date into a moment, fingertips, still stretches and frames drawn in whole steps.
 * Every demo is made after the clock is installed, so its startedAt reads 1000 and advancing the
 * clock runs its pending waits.
 */
#include "presenters/player/SwipeDemo.h"

#include "platform/files/Defaults.h"
#include "platform/time/VirtualTime.h"
#include "support/TestEnvironment.h"

#include <QSignalSpy>

#include <cmath>

#include <gtest/gtest.h>

#include <memory>

namespace swipe_demo_test {

class SwipeDemoTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the clock, already at 1000 s, is installed
    // before any test makes a demo.
    SwipeDemoTest() { time.install(); }

    // Made after the clock is installed, so that its loop starts on virtual time.
    std::unique_ptr<SwipeDemo> makeDemo() { return std::make_unique<SwipeDemo>(); }

    TestEnvironment environment;
    VirtualTime time{1000.0};
};

TEST_F(SwipeDemoTest, StartsWantedUnlessLearned)
{
    // Only a stored true counts as learned: an absent value, false and a string that is not a bool
    // all leave the tip wanted.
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
        environment.defaults().setValueIn(Defaults::applicationDomain, SwipeDemo::learnedKey, c.stored);
        // A fresh demo per case, since the stored flag is seen by demos made after it is written.
        const auto demo = makeDemo();
        EXPECT_EQ(demo->wanted(), c.wanted) << c.name;
        EXPECT_FALSE(demo->resting()) << c.name;
        EXPECT_EQ(demo->startedAt(), 1000.0) << c.name;
    }
}

TEST_F(SwipeDemoTest, OnlyTheLastRestEndsTheRest)
{
    const auto demo = makeDemo();
    QSignalSpy resting(demo.get(), &SwipeDemo::restingChanged);
    QSignalSpy started(demo.get(), &SwipeDemo::startedAtChanged);

    // Each rest restarts a 4 s wait. The first rest, at 1000, would end at 1004, but the second,
    // at 1002, moves the end to 1006. Only then does resting end and the loop restart at 1006,
    // with one startedAtChanged and a second restingChanged.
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
    EXPECT_EQ(demo->startedAt(), 1006.0);
    EXPECT_EQ(resting.count(), 2);
    EXPECT_EQ(started.count(), 1);
    EXPECT_TRUE(demo->wanted());

    // Ten more seconds bring no signal, so ending the rest leaves nothing that restarts the loop
    // again.
    time.advance(10);
    EXPECT_EQ(resting.count(), 2);
    EXPECT_EQ(started.count(), 1);
}

TEST_F(SwipeDemoTest, LearnedStopsWantingForGood)
{
    const auto demo = makeDemo();
    QSignalSpy wanted(demo.get(), &SwipeDemo::wantedChanged);

    // learned stores true under learnedKey and sends wantedChanged once, carrying false.
    demo->learned();
    EXPECT_FALSE(demo->wanted());
    EXPECT_EQ(environment.defaults().boolValue(SwipeDemo::learnedKey), true);
    ASSERT_EQ(wanted.count(), 1);
    EXPECT_EQ(wanted.first().first(), QVariant(false));
    EXPECT_FALSE(makeDemo()->wanted()) << "a tip made after learning is not wanted either";

    // Once learned, nothing more is written or told.
    environment.defaults().remove(SwipeDemo::learnedKey);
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
    // No pending timer shows that rest on a learned tip never arms its wait.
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

    // Replay at 1002 ends the rest at once, restarts the loop at the current date and stores
    // false.
    demo->replay();
    EXPECT_FALSE(demo->resting());
    EXPECT_TRUE(demo->wanted());
    EXPECT_EQ(demo->startedAt(), 1002.0);
    EXPECT_EQ(environment.defaults().boolValue(SwipeDemo::learnedKey), false);
    EXPECT_EQ(resting.count(), 1);
    EXPECT_EQ(started.count(), 1);

    time.advance(5);  // past the end the rest had planned
    // The end the rest had planned, at 1004, passes without moving startedAt or signalling, so
    // replay dropped that pending end too.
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

    // Replay at 1007 makes a learned tip wanted again with one wantedChanged carrying true, and
    // restarts the loop at 1007. It stores false, so the next demo is wanted and can rest again.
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
    // The loop repeats every 3.6 s, and a date before it started gives its first moment. Opacity
    // equals fingers and y stays 14. Scale goes from 1.25 with fingers lifted to 1 fully down.
    // With natural scrolling, x goes from 18.7 at swipe 0 through 0 at half to -18.7 at swipe 1,
    // so fingers 0.5 at 0.725 s give scale 1.125.
    const struct {
        double t;  // seconds after the loop started
        SwipeDemo::Moment moment;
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

TEST_F(SwipeDemoTest, StillStretchesNeedNoFrames)
{
    const auto demo = makeDemo();
    // stillUntil returns the date up to which nothing visible changes, or the asked date itself
    // while something moves. At 1.7 the lean holds until lifting starts at 1.85. From 2.45 all
    // rests until the next loop's fingers come down at 4.2.
    const struct {
        double t;      // seconds after the loop started
        double until;  // the same for the answer
    } cases[] = {
        {-5, 0.6},          // before the loop started
        {0, 0.6},           // the fingers not yet down
        {0.599, 0.6},
        {0.6, 0.6},         // they come down: it moves
        {1.0, 1.0},
        {1.699, 1.699},
        {1.7, 1.85},        // swiped and leaning, not yet lifting
        {1.8, 1.85},
        {2.2, 2.2},         // lifted; the strip eases back
        {2.45, 3.6 + 0.6},  // all at rest until the next loop's fingers
        {3.0, 3.6 + 0.6},
        {3.6 + 0.3, 3.6 + 0.6},
        {3.6 + 1.0, 3.6 + 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_NEAR(demo->stillUntil(1000.0 + c.t), 1000.0 + c.until, 1e-9);
    }
    // Over two loops: wherever it says still, what shows stays as it is until then
    // (lifted fingertips are not seen, wherever they are).
    auto same = [](const SwipeDemo::Moment& a, const SwipeDemo::Moment& b) {
        auto near = [](double x, double y) { return std::abs(x - y) < 1e-9; };
        const bool seen = a.fingers > 1e-9 || b.fingers > 1e-9;
        return near(a.fingers, b.fingers) && near(a.lean, b.lean) && (!seen || near(a.swipe, b.swipe));
    };
    // Sweeps two loops in 0.01 s steps and samples every 0.005 s inside each reported stretch, so
    // any stretch that reaches past a change fails here.
    for (double t = -1; t < 2 * SwipeDemo::loopSeconds; t += 0.01) {
        SCOPED_TRACE(t);
        const double date = 1000.0 + t;
        const double until = demo->stillUntil(date);
        ASSERT_GE(until, date);
        for (double between = date; between < until; between += 0.005)
            ASSERT_TRUE(same(demo->moment(between), demo->moment(date))) << between - 1000.0;
        EXPECT_TRUE(same(demo->moment(until), demo->moment(date))) << "it moves off where it rested";
    }
}

TEST_F(SwipeDemoTest, FrameShowsTheMomentInWholeSteps)
{
    constexpr double leanPoints = 82.24;
    const SwipeDemo::Frame last{{1, 0.5, 5, 14}, 3 / leanPoints};
    // Frames round the moment to whole steps. Scale goes to 1/45 steps, so 1.125 becomes 51/45; x
    // goes to whole points, so 18.7 × 0.4 = 7.48 becomes 7. Lean is measured in the cover's
    // points, so 0.1 × 82.24 = 8.224 becomes 8 / 82.24. When fingers 0.01 round to opacity 0, the
    // tips keep last's scale 1 and x 5. With points 0 the lean passes through unrounded.
    const struct {
        const char* name;
        SwipeDemo::Moment moment;
        bool natural;
        double points;
        SwipeDemo::Frame frame;
    } cases[] = {
        {"halfway across", {0.5, 1, 0.17}, true, leanPoints, {{1, 1, 0, 14}, 14 / leanPoints}},
        {"coming down", {0.3, 0.5, 0.1}, true, leanPoints, {{51 / 45.0, 0.5, 7, 14}, 8 / leanPoints}},
        {"the other direction", {0.3, 0.5, 0.1}, false, leanPoints, {{51 / 45.0, 0.5, -7, 14}, 8 / leanPoints}},
        {"almost lifted: unseen, where they stood", {0.9, 0.01, 0.2}, true, leanPoints,
         {{1, 0, 5, 14}, 16 / leanPoints}},
        {"no cover to measure: the lean as it is", {0.5, 1, 0.17}, true, 0, {{1, 1, 0, 14}, 0.17}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SwipeDemo::Frame f = SwipeDemo::frame(c.moment, c.natural, c.points, last);
        EXPECT_NEAR(f.tips.scale, c.frame.tips.scale, 1e-12);
        EXPECT_NEAR(f.tips.opacity, c.frame.tips.opacity, 1e-12);
        EXPECT_EQ(f.tips.x, c.frame.tips.x);
        EXPECT_EQ(f.tips.y, c.frame.tips.y);
        EXPECT_NEAR(f.lean, c.frame.lean, 1e-12);
    }
}

TEST_F(SwipeDemoTest, ScrollingDirectionComesFromTheSystemSetting)
{
    const SwipeDemo::Moment start{0, 1, 0};  // fingers down, not yet moved
    // Only a stored bool false turns natural scrolling off; absent, and even the text "false",
    // keep it on.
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
        environment.defaults().setValueIn(Defaults::globalDomain, SwipeDemo::scrollDirectionKey, c.stored);
        EXPECT_EQ(SwipeDemo::naturalScrolling(), c.natural);
        // Natural scrolling starts right of centre; the other direction left.
        EXPECT_NEAR(SwipeDemo::fingertips(start, SwipeDemo::naturalScrolling()).x, c.natural ? 18.7 : -18.7, 1e-9);
    }
}

} // namespace swipe_demo_test
