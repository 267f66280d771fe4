// The pill's motion: the critically damped spring at set instants, the eases, a
// motion retargeted from where it stands, and quiet when nothing changes.

#include "presenters/tray/PillMotion.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace pill_motion_test {

// Each expected value is 1 − (1 + ωt)·e^(−ωt) with ω = 2π divided by the response; at ωt = 1 that
// is 1 − 2/e. Responses 0.35 and 0.43 both reach 0.98640 at ωt = 2π, since only ωt counts, and a
// negative instant gives 0.
TEST(PillMotionTest, SpringIsCriticallyDampedByItsResponse)
{
    struct Case {
        double response;
        double omegaT;  // the instant, as ω·t
        double expected;
    };
    const double e = std::numbers::e;
    const Case cases[] = {
        {0.35, 0, 0},
        {0.35, 1, 1 - 2 / e},
        {0.35, 2, 1 - 3 / (e * e)},
        {0.35, 2 * std::numbers::pi, 1 - (1 + 2 * std::numbers::pi) * std::exp(-2 * std::numbers::pi)},
        {0.43, 1, 1 - 2 / e},
        {0.43, 2 * std::numbers::pi, 0.98640},
        {0.3, 10, 1 - 11 * std::exp(-10.0)},
        {0.35, -1, 0},
    };
    for (const Case& c : cases) {
        // Turns ωt back into seconds: t = ωt · response / 2π.
        const double t = c.omegaT * c.response / (2 * std::numbers::pi);
        EXPECT_NEAR(Tween::spring(t, c.response), c.expected, 1e-5) << c.response << " s at ωt " << c.omegaT;
    }
    // Never overshoots, always climbs.
    double last = 0;
    for (double t = 0.01; t < 2; t += 0.01) {
        const double x = Tween::spring(t, 0.35);
        ASSERT_GT(x, last);
        ASSERT_LT(x, 1);
        last = x;
    }
}

TEST(PillMotionTest, TweensRunFromWhereTheValueStands)
{
    struct Case {
        Tween tween;
        double at;
        double expected;
    };
    // At half time, 10.125, the ease-in stands at 0.3153 and the ease-out at its mirror, 0.6847.
    // Before the start, at 9, the value is still 0, and a Jump of zero length is at its target at
    // once. The spring from 0.5 reaches 0.5 + 0.5 · 0.986403 after one response.
    const Case cases[] = {
        {{0, 1, 10, 0.25, Tween::Curve::EaseIn}, 9, 0},
        {{0, 1, 10, 0.25, Tween::Curve::EaseIn}, 10.125, 0.3153},  // the cubic (0.42, 0, 1, 1) at half time
        {{0, 1, 10, 0.25, Tween::Curve::EaseOut}, 10.125, 0.6847},
        {{0, 1, 10, 0.25, Tween::Curve::EaseInOut}, 10.125, 0.5},  // (0.42, 0, 0.58, 1) is symmetric
        {{0, 1, 10, 0.25, Tween::Curve::EaseInOut}, 10.0625, 0.1291},
        {{0, 1, 10, 0.25, Tween::Curve::EaseIn}, 10.25, 1},
        {{1, 0, 10, 0, Tween::Curve::Jump}, 10, 0},
        {{0.5, 1, 10, 0.35, Tween::Curve::Spring}, 10.35, 0.5 + 0.5 * 0.986403},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.tween.valueAt(c.at), c.expected, 1e-3) << "at " << c.at;

    PillMotion motion;
    QSignalSpy changed(&motion, &PillMotion::changed);
    motion.setReveal(1, 0);
    motion.setSongShown(true, 0);
    motion.setFromLeft(false);
    motion.setRolled(24);
    // Setting the values a fresh PillMotion already holds emits no changed.
    EXPECT_EQ(changed.count(), 0) << "the initial values again";

    motion.setReveal(0, 100, Tween::Curve::EaseIn, 0.25);
    const double halfway = motion.reveal(100.1);
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 1);
    // Retargeted at 100.1 toward 1, the spring starts from where the reveal stood then, so the
    // reveal at 100.4 is that value plus the remaining gap times spring(0.3, 0.3).
    motion.setReveal(1, 100.1, Tween::Curve::Spring, 0.3);  // a comeback
    EXPECT_NEAR(motion.reveal(100.1), halfway, 1e-12) << "no jump";
    EXPECT_NEAR(motion.reveal(100.4), halfway + (1 - halfway) * Tween::spring(0.3, 0.3), 1e-12);
    EXPECT_FALSE(motion.settledAt(100.4));
    EXPECT_TRUE(motion.settledAt(101));
    EXPECT_EQ(changed.count(), 2);
    // Asking again for the target the motion already heads to emits nothing.
    motion.setReveal(1, 100.2, Tween::Curve::Spring, 0.3);
    EXPECT_EQ(changed.count(), 2) << "already heading there";
}

} // namespace pill_motion_test
