#include "music/simulated/UnderrunWatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace underrun_watch_test {

// The sound's clock stands still from `at` for `seconds` of the wall's.
struct Stall {
    double at;
    double seconds;
};

struct Case {
    const char* name;
    std::vector<Stall> stalls;
    std::vector<double> gaps;     // told, in order
    double rate = 1;              // the sound's clock's rate against the wall's
    double jitter = 0;            // each reading off by up to this much, either way
    double minutes = 0.5;
};

// Read every quarter second, as the output does, from a restart at 0.
std::vector<double> watch(const Case& c)
{
    UnderrunWatch watch;
    watch.restart(0);
    std::vector<double> told;
    const int readings = int(c.minutes * 60 * 4);
    for (int i = 1; i <= readings; ++i) {
        const double wall = i * 0.25;
        double stood = 0;
        for (const Stall& stall : c.stalls)
            stood += std::clamp(wall - stall.at, 0.0, stall.seconds);
        const double off = c.jitter * ((i % 3) - 1);
        if (const std::optional<double> gap = watch.read(wall, (wall - stood) * c.rate + off))
            told.push_back(*gap);
    }
    return told;
}

TEST(UnderrunWatchTest, TellsEachGapOnceWholeAndNothingElse)
{
    const Case cases[] = {
        {"steady", {}, {}},
        {"steady, each reading off by a millisecond", {}, {}, 1, 0.001},
        {"a sound card's own rate, 200 ppm slow, for ten minutes", {}, {}, 1 - 200e-6, 0, 10},
        {"a gap under the shortest told", {{5.1, 0.008}}, {}},
        {"a gap within one reading", {{5.1, 0.05}}, {0.05}},
        {"a gap seen over three readings, told once it ended", {{5.1, 0.6}}, {0.6}},
        {"two gaps", {{5.1, 0.02}, {12.6, 0.1}}, {0.02, 0.1}},
        {"the stream's start, before the sound arrives", {{0.1, 0.3}}, {}},
        {"a stream that keeps running dry, told a second at a time", {{5.1, 2.2}}, {1.15, 1.05}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> told = watch(c);
        ASSERT_EQ(told.size(), c.gaps.size());
        for (std::size_t i = 0; i < told.size(); ++i)
            EXPECT_NEAR(told[i], c.gaps[i], 0.003);
    }
}

// A pause, a jump's flush or the song's end stops the stream: nothing is told until
// it plays again, and then only what comes after.
TEST(UnderrunWatchTest, StoppedOrRestartedNothingBeforeCounts)
{
    UnderrunWatch watch;
    watch.restart(0);
    EXPECT_FALSE(watch.read(1, 1));
    watch.stop();
    EXPECT_FALSE(watch.read(2, 1));  // paused: the sound's clock stands still
    EXPECT_FALSE(watch.read(3, 1));
    watch.restart(3);
    EXPECT_FALSE(watch.read(3.6, 1.6));
    EXPECT_FALSE(watch.read(3.85, 1.85));
    EXPECT_FALSE(watch.read(4.1, 2.1));
    EXPECT_FALSE(watch.read(4.35, 2.25));  // a gap, still growing
    const std::optional<double> gap = watch.read(4.6, 2.5);
    ASSERT_TRUE(gap);
    EXPECT_NEAR(*gap, 0.1, 1e-9);
}

} // namespace underrun_watch_test
