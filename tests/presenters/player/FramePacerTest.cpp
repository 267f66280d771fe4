#include "presenters/player/FramePacer.h"

#include "platform/time/VirtualTime.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace frame_pacer_test {

class FramePacerTest : public ::testing::Test {
protected:
    FramePacerTest() { time.install(); }

    // Counts its runs and keeps the model's value each saw.
    std::unique_ptr<FramePacer> makePacer(double rate)
    {
        auto pacer = std::make_unique<FramePacer>([this] {
            ++runs;
            shown = model;
        });
        pacer->setRate(rate);
        return pacer;
    }

    VirtualTime time;
    int model = 0;
    int shown = -1;
    int runs = 0;
};

TEST_F(FramePacerTest, WithoutARateEveryChangeRunsAtOnce)
{
    for (const double rate : {0.0, -60.0, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(rate);
        runs = 0;
        const auto pacer = makePacer(rate);
        EXPECT_EQ(pacer->rate(), 0);
        for (model = 1; model <= 3; ++model) {
            pacer->request();
            EXPECT_EQ(runs, model);
            EXPECT_EQ(shown, model);
        }
    }
}

TEST_F(FramePacerTest, A120HzModelIsFollowedAtMostOncePerFrameEndingOnItsLastState)
{
    const auto pacer = makePacer(60);
    // A lone change after a quiet spell shows at once.
    model = 1;
    pacer->request();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(shown, 1);

    // One second of steps at 120 Hz: no more runs than frames, each showing the
    // model as it stands then.
    for (int step = 0; step < 120; ++step) {
        time.advance(1.0 / 120);
        ++model;
        pacer->request();
        // A frame is two steps; a third when a frame falls due with a step.
        ASSERT_GE(shown, model - 3) << "never more than a frame behind";
    }
    EXPECT_LE(runs, 1 + 61);
    EXPECT_GE(runs, 1 + 59);
    // The last step shows within a frame.
    time.advance(1.0 / 60);
    EXPECT_EQ(shown, model);
    const int settled = runs;
    time.advance(1);
    EXPECT_EQ(runs, settled) << "nothing runs without a change";
}

TEST_F(FramePacerTest, ARunNowTakesTheWaitingFrameAndNoRateRunsItAtOnce)
{
    const auto pacer = makePacer(60);
    pacer->request();
    model = 1;
    pacer->request();  // within the frame: waits
    EXPECT_EQ(shown, 0);
    pacer->runNow();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(runs, 2);
    time.advance(1);
    EXPECT_EQ(runs, 2) << "the waiting frame went with it";

    pacer->request();
    model = 2;
    pacer->request();
    EXPECT_EQ(shown, 1);
    pacer->setRate(0);
    EXPECT_EQ(shown, 2) << "no longer paced, the waiting frame runs now";
    EXPECT_EQ(runs, 4);
    time.advance(1);
    EXPECT_EQ(runs, 4);
}

TEST_F(FramePacerTest, AFrameWaitingWhenThePacerGoesNeverRuns)
{
    auto pacer = makePacer(60);
    pacer->request();
    pacer->request();
    EXPECT_EQ(time.pendingTimers(), 1);
    pacer.reset();
    EXPECT_EQ(time.pendingTimers(), 0);
    time.advance(1);
    EXPECT_EQ(runs, 1);
}

} // namespace frame_pacer_test
