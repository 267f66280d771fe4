#include "SleepAlarmFixture.h"
#include "radio/Radio.h"
#include "radio/Tuner.h"
#include "support/SkewedClock.h"

#include <climits>
#include <limits>

namespace sleep_timer_test {

class SleepTimer : public SleepAlarmFixture {
protected:
    // Four stations, the radio off, Music at `volume`, the alarm switched off.
    void start(int volume = 50)
    {
        startDial();
        music().setSoundVolume(volume);
        makeAlarm();
    }
    void turnOn()
    {
        radio->switchOn();
        time.advance(2);  // the tune and its own short fade-in are done
    }
};

TEST(SleepFade, StepsInTruncatedIntegerArithmetic)
{
    QList<int> out, in;
    for (int k = 1; k <= 13; ++k)
        out.append(SleepAlarm::fadeVolume(50, 0, k, 13));
    for (int k = 1; k <= 6; ++k)
        in.append(SleepAlarm::fadeVolume(0, 60, k, 40));
    EXPECT_EQ(out, (QList<int>{47, 43, 39, 35, 31, 27, 24, 20, 16, 12, 8, 4, 0}));
    EXPECT_EQ(in, (QList<int>{1, 3, 4, 6, 7, 9}));
    EXPECT_EQ(SleepAlarm::fadeVolume(0, 60, 40, 40), 60);
}

TEST_F(SleepTimer, MinutesLeftRoundsUpAndNeverReadsZeroWhileRunning)
{
    start();
    EXPECT_EQ(alarm->minutesLeft(), 0);
    EXPECT_FALSE(alarm->isSleeping());

    struct Case {
        qint64 minutes;
        double after;  // seconds, a multiple of the 5-s tick
        int expected;
    };
    const Case cases[] = {
        {61, 30, 61},   // 60.5 minutes left
        {30, 0, 30},
        {2, 65, 1},     // 55 s left
        {2, 95, 1},     // 25 s left, just before the fade
        {std::numeric_limits<int>::max(), 5, INT_MAX},
        {std::numeric_limits<qint64>::max(), 5, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minutes << " minutes, after " << c.after << " s");
        const EpochSeconds started = time.now();
        alarm->startSleep(c.minutes);
        time.advance(c.after);
        EXPECT_TRUE(alarm->isSleeping());
        EXPECT_EQ(alarm->minutesLeft(), c.expected);
        ASSERT_TRUE(alarm->sleepEnd().has_value());
        // Huge counts end far away, never wrapped into the past.
        EXPECT_GT(*alarm->sleepEnd(), started);
        alarm->cancelSleep();
        EXPECT_EQ(alarm->minutesLeft(), 0);
    }
}

TEST_F(SleepTimer, StartingWithTheRadioOffTurnsItOnAndTurningItOffByHandEndsTheTimer)
{
    start();
    alarm->startSleep(30);
    time.advance(2);
    EXPECT_TRUE(radio->tuner().isOn());
    EXPECT_EQ(radio->tuner().tunedID(), playlistID(1));
    const int plays = countOf<MusicScript::PlayTrack>();

    // A radio already on is left alone.
    alarm->startSleep(45);
    time.advance(1);
    EXPECT_EQ(countOf<MusicScript::PlayTrack>(), plays);

    radio->turnOff();
    settle();
    const qsizetype before = commands().size();
    time.advance(5);
    EXPECT_FALSE(alarm->isSleeping());
    time.advance(60);
    EXPECT_TRUE(volumesFrom(before).isEmpty()) << "no fade";
    EXPECT_FALSE(radio->tuner().isOn());
}

TEST_F(SleepTimer, FadesOutTurnsOffAndGivesTheVolumeBack)
{
    struct Case {
        const char* name;
        std::optional<qint64> pending;  // a fade-in of the radio's own under way
        int music;
        QList<qint64> firstSteps;
        qint64 restored;
    };
    const Case cases[] = {
        {"Music's volume", std::nullopt, 50, {47, 43, 39}, 50},
        {"pending fade-in volume", 70, 0, {65, 60, 54}, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.music);
        turnOn();
        alarm->startSleep(1);
        time.advance(35);
        if (c.pending)
            Defaults::standard().setInteger(MusicBridge::fadeInVolumeKey, *c.pending);
        const qsizetype before = commands().size();
        time.advance(5);  // the tick at 40 s: 20 s before the end
        EXPECT_FALSE(alarm->isSleeping());
        EXPECT_TRUE(radio->tuner().isOn());
        time.advance(19);
        EXPECT_TRUE(radio->tuner().isOn()) << "still fading";
        time.advance(1.01);
        EXPECT_FALSE(radio->tuner().isOn());
        EXPECT_EQ(music().soundVolume(), 0);
        QList<qint64> steps = volumesFrom(before);
        ASSERT_EQ(steps.size(), 13);
        EXPECT_EQ(steps.mid(0, 3), c.firstSteps);
        EXPECT_EQ(steps.last(), 0);

        time.advance(1.5);
        EXPECT_EQ(volumesFrom(before).size(), 14);
        EXPECT_EQ(music().soundVolume(), c.restored);
        EXPECT_FALSE(Defaults::standard().exists(MusicBridge::fadeInVolumeKey));
        alarm.reset();
        radio.reset();
        settle();
    }
}

// A command given during the fade-out before the end is done, not swallowed: the
// fade stops, the volume it started from comes back, the radio stays on, and an
// alarm fades in to that volume rather than to the half-faded one.
TEST_F(SleepTimer, ACommandDuringTheFadeOutStopsItAndGivesTheVolumeBack)
{
    enum class Command { Cancel, NewTimer, RingWithFadeIn, RingWithoutFade };
    struct Case {
        const char* name;
        Command command;
        bool sleepingAfter;
    };
    const Case cases[] = {
        {"cancel", Command::Cancel, false},
        {"a new timer", Command::NewTimer, true},
        {"the alarm, fading in", Command::RingWithFadeIn, false},
        {"the alarm, at once", Command::RingWithoutFade, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(50);
        turnOn();
        alarm->settings().setFadeIn(c.command != Command::RingWithoutFade);
        alarm->startSleep(0);
        time.advance(5);  // the first tick starts the fade
        time.advance(10);
        ASSERT_LT(music().soundVolume(), 50) << "fading";
        switch (c.command) {
        case Command::Cancel:
            alarm->cancelSleep();
            break;
        case Command::NewTimer:
            alarm->startSleep(30);
            break;
        case Command::RingWithFadeIn:
        case Command::RingWithoutFade:
            alarm->ring();
            break;
        }
        time.advance(70);  // past the old fade's end and any fade-in
        EXPECT_TRUE(radio->tuner().isOn());
        EXPECT_EQ(alarm->isSleeping(), c.sleepingAfter);
        EXPECT_EQ(music().soundVolume(), 50);
        alarm.reset();
        radio.reset();
        settle();
    }
}

TEST_F(SleepTimer, AVolumeThatCannotBeReadTurnsTheRadioOffAtOnce)
{
    start();
    turnOn();
    alarm->startSleep(0);
    music().setAutomationAllowed(false);
    const qsizetype before = commands().size();
    time.advance(5);
    EXPECT_FALSE(radio->tuner().isOn());
    EXPECT_FALSE(alarm->isSleeping());
    music().setAutomationAllowed(true);
    time.advance(30);
    EXPECT_TRUE(volumesFrom(before).isEmpty());
    EXPECT_EQ(music().soundVolume(), 50);
}

TEST_F(SleepTimer, IsNotKeptAcrossLaunches)
{
    start();
    alarm->startSleep(30);
    alarm.reset();
    makeAlarm();
    EXPECT_FALSE(alarm->isSleeping());
    EXPECT_EQ(alarm->minutesLeft(), 0);
}

// The timer counts time that passes: a wall clock set forward or back moves the
// date of its end, never what is left.
TEST_F(SleepTimer, RunsOnTheTimeThatPassesWhateverTheWallClockDoes)
{
    for (const double jump : {2.0 * 60 * 60, -24.0 * 60 * 60}) {
        SCOPED_TRACE(testing::Message() << "the wall clock moved by " << jump << " s");
        SkewedClock clock{time};
        const SharedInstance<Clock>::Scope clockInstalled(clock);
        start();
        turnOn();
        alarm->startSleep(3);
        time.advance(10);
        clock.skew = jump;
        time.advance(5);  // the tick after the jump: 165 s left
        EXPECT_TRUE(alarm->isSleeping());
        EXPECT_EQ(alarm->minutesLeft(), 3);
        ASSERT_TRUE(alarm->sleepEnd());
        EXPECT_NEAR(*alarm->sleepEnd() - clock.now(), 165, 1e-6);
        time.advance(140);  // 25 s left
        EXPECT_TRUE(alarm->isSleeping());
        EXPECT_EQ(alarm->minutesLeft(), 1);
        EXPECT_TRUE(radio->tuner().isOn());
        time.advance(26);  // the fade began 20 s before the end, and is over
        EXPECT_FALSE(alarm->isSleeping());
        EXPECT_FALSE(radio->tuner().isOn());
    }
}

} // namespace sleep_timer_test
