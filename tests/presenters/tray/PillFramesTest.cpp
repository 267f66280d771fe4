// The live pill's frames: the whole window while the capsule moves, only the song
// while it scrolls, one whole pixel a frame and never more than 30 a second, and
// nothing while nothing moves.

#include "presenters/tray/PillFrames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace pill_frames_test {

// A line of 90 points and the gap of 30 make a period of 5 s at 24 points a second;
// `start` begins one.
constexpr double width = 90;
constexpr EpochSeconds start = referenceDate + 1000;

TEST(PillFramesTest, SongShiftsInWholePixelsAndStartsOverEachPeriod)
{
    struct Case {
        double seconds, ratio;
        int shift;
    };
    const Case cases[] = {
        {0, 1, 0},       {0.02, 1, 0},    {0.02, 2, 0},  {0.05, 1, 1}, {0.5, 1, 12},
        {0.5, 2, 24},    {0.5, 1.5, 18},  {4.99, 1, 119}, {5, 1, 0},   {5.5, 2, 24},
        {-0.5, 1, 108},  // before the period: the one before it
    };
    for (const Case& c : cases)
        EXPECT_EQ(PillFrames::songShift(start + c.seconds, width, c.ratio), c.shift)
            << c.seconds << " s at ratio " << c.ratio;
}

TEST(PillFramesTest, NextFrameIsTheWholeWhileMovingTheSongWhileScrollingElseNone)
{
    using PillFrames::Part;
    struct Case {
        const char* name;
        bool moving, scrolling;
        double lineWidth, ratio;
        std::optional<PillFrames::Frame> frame;
    };
    const Case cases[] = {
        {"the capsule moves", true, false, width, 1, PillFrames::Frame{Part::Whole, 1.0 / 60}},
        {"moves and scrolls", true, true, width, 2, PillFrames::Frame{Part::Whole, 1.0 / 60}},
        {"a pixel a frame, 24 points a second", false, true, width, 1, PillFrames::Frame{Part::Song, 1.0 / 24}},
        {"pixels at 48 a second: 30 frames", false, true, width, 2, PillFrames::Frame{Part::Song, 1.0 / 30}},
        {"pixels at 12 a second", false, true, width, 0.5, PillFrames::Frame{Part::Song, 1.0 / 12}},
        {"nothing moves", false, false, width, 1, std::nullopt},
        {"no line", false, true, 0, 1, std::nullopt},
        {"no pixels", false, true, width, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto frame = PillFrames::next(c.moving, c.scrolling, c.lineWidth, c.ratio);
        ASSERT_EQ(frame.has_value(), c.frame.has_value());
        if (!frame)
            continue;
        EXPECT_EQ(frame->part, c.frame->part);
        EXPECT_NEAR(frame->delay, c.frame->delay, 1e-12);
    }
}

TEST(PillFramesTest, EveryScrollingFrameMovesTheSongAndAtMostThirtyASecond)
{
    struct Case {
        double lineWidth, ratio;
        int frames;  // over 10 s
    };
    // 24 points a second: 24 pixels at ratio 1; 30 frames a second at most beyond it.
    const Case cases[] = {{width, 1, 240}, {width, 1.25, 300}, {width, 2, 300}, {457.3, 1, 240}, {457.3, 1.5, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.lineWidth << ", ratio " << c.ratio);
        const auto frame = PillFrames::next(false, true, c.lineWidth, c.ratio);
        ASSERT_TRUE(frame);
        ASSERT_EQ(frame->part, PillFrames::Part::Song);
        ASSERT_GE(frame->delay, 1.0 / 30);
        EpochSeconds time = start + 0.013;
        int shift = PillFrames::songShift(time, c.lineWidth, c.ratio);
        int frames = 0;
        std::set<int> shown;
        for (; time + frame->delay < start + 10.013; time += frame->delay) {
            const int now = PillFrames::songShift(time + frame->delay, c.lineWidth, c.ratio);
            ASSERT_NE(now, shift) << "a frame that moves nothing, at " << time - start << " s";
            shown.insert(now);
            shift = now;
            ++frames;
        }
        EXPECT_NEAR(frames, c.frames, 1);
        if (c.ratio == 1) {
            EXPECT_EQ(int(shown.size()), std::min(frames, int(std::ceil((c.lineWidth + 30) * c.ratio))))
                << "every pixel shown in turn";
        }
    }
}

} // namespace pill_frames_test
