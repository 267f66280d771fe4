// The dice roll on virtual time, with the random draws given by the test: first the
// station, then the jitter, then the extra duration, each uniform in [0, 1].

#include "radio/Radio.h"

#include "platform/screen/ScrollInput.h"
#include "platform/time/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/screen/ReduceMotion.h"
#include "radio/DialMotion.h"
#include "radio/Lineup.h"
#include "radio/StationList.h"
#include "radio/Tuner.h"
#include "support/RadioFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <vector>

namespace dice_roll_test {

class DiceRoll : public DialFixture {
protected:
    // Four stations and the placeholder (n = 5), the needle on station 1.
    Radio& startRoll(std::deque<double> draws)
    {
        Radio& r = startDial(4);
        m_draws = std::move(draws);
        r.dialMotion().setDiceRandom([this] {
            EXPECT_FALSE(m_draws.empty()) << "an unexpected draw";
            if (m_draws.empty())
                return 0.0;
            const double u = m_draws.front();
            m_draws.pop_front();
            return u;
        });
        return r;
    }

private:
    std::deque<double> m_draws;
};

TEST_F(DiceRoll, LapsTheDialWithATickPerStationAndTunesTheChosenOne)
{
    // Candidates 2, 3, 4: the middle one; jitter +0.38; 4.3 s.
    Radio& r = startRoll({0.5, 1.0, 0.0});
    // The spin's end switches the radio on: note where it stopped.
    double spinEnd = -1;
    int ticksAtSpinEnd = -1;
    QObject::connect(&r.tuner(), &Tuner::isOnChanged, &r, [&] {
        spinEnd = Clock::shared().monotonic();
        ticksAtSpinEnd = ticks;
        EXPECT_NEAR(r.dialMotion().pos(), 33.38, 1e-9) << "six laps of five and two stations on, plus the jitter";
        EXPECT_EQ(r.lineup().focused(), 3);
        EXPECT_TRUE(r.dialMotion().isRolling()) << "still rolling during the final spring";
    });
    const double start = Clock::shared().monotonic();
    r.rollDice();
    EXPECT_TRUE(r.dialMotion().isRolling());
    EXPECT_FALSE(r.tuner().isOn()) << "on only when the spin ends";

    rest();
    EXPECT_NEAR(spinEnd - start, 4.3, 1.5 / 120);
    EXPECT_EQ(ticksAtSpinEnd, 32);
    EXPECT_FALSE(r.dialMotion().isRolling());
    EXPECT_EQ(r.dialMotion().pos(), 3.0);
    EXPECT_EQ(ticks, 32);
    EXPECT_EQ(r.tuner().tunedID(), std::optional<QString>(playlistID(3)));
    EXPECT_EQ(switchSounds, 1);
    settle();
    EXPECT_EQ(countOf<MusicScript::PlayTrack>(), 1);
}

TEST_F(DiceRoll, TheDialIgnoresTheUserUntilTheRollArrives)
{
    Radio& r = startRoll({0.0, 0.0, 0.0});  // station 2, jitter -0.38
    r.rollDice();
    time.advance(1);
    r.turnOff();  // does not stop the roll
    r.stepDial(1);
    r.dialMotion().moveDial(4);
    r.handleScroll(ScrollInput{true, 300, 0, ScrollInput::Phase::Began});
    r.handleScroll(ScrollInput{false, 0, 1, ScrollInput::Phase::None});
    time.advance(3.4);
    ASSERT_TRUE(r.dialMotion().isRolling());
    ASSERT_TRUE(r.tuner().isOn()) << "the spin has ended";

    // In the final spring: no new roll, no steps.
    r.rollDice();
    r.stepDial(1);
    r.stepStation(1);
    rest();
    EXPECT_FALSE(r.dialMotion().isRolling());
    EXPECT_EQ(r.lineup().focused(), 2);
    EXPECT_EQ(r.dialMotion().pos(), 2.0);
    EXPECT_TRUE(r.tuner().isOn()) << "the end of the spin switches the radio on again";
    EXPECT_EQ(r.tuner().tunedID(), std::optional<QString>(playlistID(2)));
}

struct SpeedCase {
    const char* name;
    int again;
    double speed;
};

class DiceSpeed : public DiceRoll, public testing::WithParamInterface<SpeedCase> {};

// Each roll during the spin doubles its speed, up to 16 times: after 0.1 s the
// ease-out has come as far as progress 0.1 × speed / 4.3 gives.
TEST_P(DiceSpeed, RollingAgainSpinsFasterUpTo16Times)
{
    const SpeedCase& c = GetParam();
    Radio& r = startRoll({1.0, 0.5, 0.0});  // station 4, no jitter, 4.3 s
    const double from = r.dialMotion().pos();
    r.rollDice();
    for (int i = 0; i < c.again; ++i)
        r.rollDice();
    time.advance(12.5 / 120);
    const double to = 1 + 6 * 5 + 3;
    const double eased = 1 - std::pow(1 - 0.1 * c.speed / 4.3, 4);
    EXPECT_NEAR(r.dialMotion().pos(), from + (to - from) * eased, 1e-9);
    rest();
    EXPECT_EQ(r.lineup().focused(), 4);
}

INSTANTIATE_TEST_SUITE_P(DiceRoll, DiceSpeed,
                         testing::Values(SpeedCase{"Once", 0, 1}, SpeedCase{"Twice", 1, 2},
                                         SpeedCase{"FourTimes", 3, 8}, SpeedCase{"FiveTimes", 4, 16},
                                         SpeedCase{"SevenTimesStaysAt16", 6, 16}),
                         [](const testing::TestParamInfo<SpeedCase>& info) { return std::string(info.param.name); });

struct ChoiceCase {
    const char* name;
    int stations;
    double draw;
    int chosen;
};

class DiceChoice : public DiceRoll, public testing::WithParamInterface<ChoiceCase> {};

// With Reduce Motion the needle goes straight there: no spin, no ticks, no frame timer.
TEST_P(DiceChoice, ReduceMotionGoesStraightToTheChosenStation)
{
    const ChoiceCase& c = GetParam();
    Defaults::standard().setValueIn(Defaults::globalDomain, ReduceMotion::key, true);
    Radio& r = startRoll({c.draw});
    for (int i = 0; i < 4 - c.stations; ++i)
        r.stationList().toggleStation(playlistID(4 - i));  // fewer stations on the dial
    ASSERT_EQ(r.lineup().stations().size(), c.stations + 1);
    ASSERT_EQ(r.lineup().focused(), 1);
    r.rollDice();

    EXPECT_FALSE(r.dialMotion().isRolling());
    EXPECT_FALSE(r.dialMotion().dialMoving());
    EXPECT_EQ(r.dialMotion().pos(), double(c.chosen));
    EXPECT_EQ(r.lineup().focused(), c.chosen);
    EXPECT_EQ(ticks, 0);
    if (c.chosen == 1) {
        // The only station is under the needle: nothing to roll to.
        EXPECT_FALSE(r.tuner().isOn());
        EXPECT_EQ(switchSounds, 0);
    } else {
        EXPECT_TRUE(r.tuner().isOn());
        EXPECT_EQ(r.tuner().tunedID(), std::optional<QString>(playlistID(c.chosen)));
        EXPECT_EQ(switchSounds, 1);
    }
}

// Never the station under the needle, never the placeholder.
INSTANTIATE_TEST_SUITE_P(DiceRoll, DiceChoice,
                         testing::Values(ChoiceCase{"First", 4, 0.0, 2}, ChoiceCase{"Last", 4, 0.999999, 4},
                                         ChoiceCase{"DrawOfOne", 4, 1.0, 4}, ChoiceCase{"TwoStations", 2, 0.3, 2},
                                         ChoiceCase{"NoCandidate", 1, 0.5, 1}),
                         [](const testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });


struct TickCase {
    const char* name;
    int againAfterTicks;  // rolls again right after this many ticks; 0: never
    int again;            // how many times
    double speed;         // the speed then
};

class DiceRollTicks : public DiceRoll, public testing::WithParamInterface<TickCase> {};

// Each station passing the needle ticks on the first frame at or after the moment
// the ease-out carries the needle half way past it. Rolling again mid-spin speeds up
// the progress from that frame on, so the remaining ticks come sooner.
TEST_P(DiceRollTicks, TickWhenTheEaseOutPassesEachStation)
{
    const TickCase& c = GetParam();
    // Station 3, jitter +0.38, 4.3 s: six laps of five and two stations on, from 1.
    Radio& r = startRoll({0.5, 1.0, 0.0});
    ASSERT_FALSE(r.dialMotion().dialMoving());
    ASSERT_EQ(r.dialMotion().pos(), 1.0);
    std::vector<double> tickTimes;
    r.dialMotion().tickSoundPlayer = [&] {
        ++ticks;
        tickTimes.push_back(Clock::shared().monotonic());
    };
    double spinEnd = -1;
    QObject::connect(&r.tuner(), &Tuner::isOnChanged, &r, [&] { spinEnd = Clock::shared().monotonic(); });

    const double from = 1, to = 33.38, duration = 4.3;
    const double start = Clock::shared().monotonic();
    r.rollDice();
    double pressedAt = -1, pressProgress = 0;
    for (int frame = 0; frame < 1200 && r.dialMotion().isRolling(); ++frame) {
        if (c.again > 0 && pressedAt < 0 && ticks == c.againAfterTicks) {
            pressedAt = Clock::shared().monotonic();
            pressProgress = (pressedAt - start) / duration;
            for (int i = 0; i < c.again; ++i)
                r.rollDice();
        }
        time.advance(1.0 / 120);
    }
    ASSERT_FALSE(r.dialMotion().isRolling());
    ASSERT_EQ(r.lineup().focused(), 3);
    if (c.again > 0) {
        ASSERT_GT(pressedAt, start) << "the second roll was never pressed";
    }

    // When the spin's progress reaches p, with the speed raised at the press.
    const auto progressTime = [&](double p) {
        if (pressedAt < 0 || p <= pressProgress)
            return start + p * duration;
        return pressedAt + (p - pressProgress) * duration / c.speed;
    };
    // The progress at which the ease-out reaches x.
    const auto progressAt = [&](double x) { return 1 - std::pow(1 - (x - from) / (to - from), 0.25); };

    // From 1 to 33.38 the needle passes 1.5, 2.5 … 32.5: 32 stations.
    ASSERT_EQ(tickTimes.size(), 32u) << "one tick per station, none lost to a fast frame";
    for (std::size_t j = 0; j < tickTimes.size(); ++j) {
        const double due = progressTime(progressAt(double(j) + 1.5));
        EXPECT_GE(tickTimes[j], due - 1e-9) << "tick " << j + 1;
        EXPECT_LE(tickTimes[j], due + 1.0 / 120 + 1e-9) << "tick " << j + 1;
    }
    const double end = progressTime(1);
    EXPECT_GE(spinEnd, end - 1e-9);
    EXPECT_LE(spinEnd, end + 1.0 / 120 + 1e-9);

    if (c.again > 0) {
        // Tick by tick the rest of the spin runs `speed` times as fast as a lone roll would.
        const std::size_t k = std::size_t(c.againAfterTicks);
        const double alone = start + progressAt(32.5) * duration - pressedAt;
        EXPECT_NEAR(tickTimes.back() - pressedAt, alone / c.speed, 1.0 / 120 + 1e-9);
        const double gapBefore = tickTimes[k - 1] - tickTimes[k - 2];
        const double gapAfter = tickTimes[k + 1] - tickTimes[k];
        EXPECT_LT(gapAfter, gapBefore) << "the ticks right after the press come faster";
    }
}

INSTANTIATE_TEST_SUITE_P(DiceRoll, DiceRollTicks,
                         testing::Values(TickCase{"Alone", 0, 0, 1}, TickCase{"AgainAfterTenTicks", 10, 1, 2},
                                         TickCase{"TwiceAgainAfterTwentyTicks", 20, 2, 4}),
                         [](const testing::TestParamInfo<TickCase>& info) { return std::string(info.param.name); });

} // namespace dice_roll_test
