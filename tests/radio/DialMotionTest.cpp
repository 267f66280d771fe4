// The dial's motion on virtual time: steps, the spring, swipes, wheel notches, the
// early tune and arrival. Most tests turn the radio's dial; the last ones take the
// part alone, over a lineup of its own and hooks that stand in for the tuner.

#include "radio/DialMotion.h"
#include "radio/Radio.h"

#include "platform/time/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/time/VirtualTime.h"
#include "radio/RadioDefaults.h"
#include "radio/Tuner.h"
#include "support/RadioFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <optional>
#include <vector>

namespace dial_motion_test {

ScrollInput swipe(double dx, double dy, ScrollInput::Phase phase = ScrollInput::Phase::None)
{
    return ScrollInput{true, dx, dy, phase};
}

ScrollInput notch(double dx, double dy) { return ScrollInput{false, dx, dy, ScrollInput::Phase::None}; }

using DialOnTheRadio = DialFixture;

// ---- Steps --------------------------------------------------------------------

struct StepCase {
    const char* name;
    int start;
    bool byStation;  // stepStation, else stepDial
    std::vector<int> steps;
    int focused;
};

class DialSteps : public DialFixture, public testing::WithParamInterface<StepCase> {};

// Four stations and the placeholder: n = 5.
TEST_P(DialSteps, WrapAroundTheDial)
{
    const StepCase& c = GetParam();
    Radio& r = startDial(4);
    r.dialMotion().moveDial(c.start);
    rest();
    ASSERT_EQ(r.lineup().focused(), c.start);

    // Presses in quick succession add up from the unrounded target.
    for (int step : c.steps) {
        if (c.byStation)
            r.stepStation(step);
        else
            r.stepDial(step);
        time.advance(2.0 / 120);
    }
    rest();

    EXPECT_EQ(r.lineup().focused(), c.focused);
    EXPECT_EQ(r.dialMotion().pos(), double(c.focused)) << "arrival puts the needle back into [0, n)";
    EXPECT_FALSE(r.dialMotion().dialMoving());
    // Stepping a station switches the radio on and tunes it; stepping the dial only moves the needle.
    EXPECT_EQ(r.tuner().isOn(), c.byStation);
    if (c.byStation)
        EXPECT_EQ(r.tuner().tunedID(), std::optional<QString>(r.lineup().stations()[c.focused].id));
    else
        EXPECT_FALSE(r.tuner().tunedID().has_value());
}

INSTANTIATE_TEST_SUITE_P(
    DialMotion, DialSteps,
    testing::Values(StepCase{"DialRightOntoThePlaceholder", 4, false, {1}, 0},
                    StepCase{"DialLeftPastThePlaceholder", 1, false, {-1, -1}, 4},
                    StepCase{"DialTwoQuickPresses", 1, false, {1, 1}, 3},
                    StepCase{"DialThreeLapsBack", 2, false, {-5, -5, -5}, 2},
                    StepCase{"StationRightSkipsThePlaceholder", 4, true, {1}, 1},
                    StepCase{"StationLeftSkipsThePlaceholder", 1, true, {-1}, 4},
                    StepCase{"StationTwoQuickPresses", 3, true, {1, 1}, 1}),
    [](const testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

TEST_F(DialOnTheRadio, OnlyThePlaceholderDoesNotMove)
{
    Radio& r = startDial(0);
    ASSERT_EQ(r.lineup().stations().size(), 1);
    r.stepDial(1);
    r.stepStation(1);
    r.handleScroll(swipe(-200, 0, ScrollInput::Phase::Began));
    EXPECT_FALSE(r.dialMotion().dialMoving());
    EXPECT_EQ(r.dialMotion().pos(), 0.0);
    EXPECT_FALSE(r.tuner().isOn());
}

TEST_F(DialOnTheRadio, TheFrameTimerRunsOnlyWhileTheDialMoves)
{
    Radio& r = startDial(4);
    r.stepDial(-1);  // lets the timers of the start run out
    rest();
    const int idle = time.pendingTimers();
    r.stepDial(1);
    EXPECT_EQ(time.pendingTimers(), idle + 1);
    r.stepDial(1);  // a running timer is not started twice
    EXPECT_EQ(time.pendingTimers(), idle + 1);
    rest();
    EXPECT_EQ(time.pendingTimers(), idle);
    EXPECT_EQ(r.lineup().focused(), 2);
    time.advance(5);
    EXPECT_EQ(r.lineup().focused(), 2);
}

// ---- Scrolling ----------------------------------------------------------------

TEST_F(DialOnTheRadio, PreciseDeltasMoveTheNeedleDirectly)
{
    struct Case {
        double dx, dy, moved;
    };
    Radio& r = startDial(4);
    for (const Case& c : {Case{3, -3, 3.0 / 110},  // a tie goes horizontal
                          Case{0, 11, 0.06},        // vertical swipes count 0.6
                          Case{-22, 5, -0.2}}) {
        const double before = r.dialMotion().pos();
        r.handleScroll(swipe(c.dx, c.dy));
        EXPECT_NEAR(r.dialMotion().pos() - before, c.moved, 1e-12) << c.dx << ", " << c.dy;
    }
}

TEST_F(DialOnTheRadio, WheelNotchesStepOncePerEvent)
{
    struct Case {
        std::vector<double> deltas;
        int focused;  // from station 2
    };
    for (const Case& c : {Case{{-0.4, -0.4, -0.4}, 1},  // the third completes a step back
                          Case{{0.4, 0.4}, 2},          // not yet a step
                          Case{{1.5}, 3},               // one step, the rest dropped
                          Case{{1, 1}, 4},
                          Case{{0.6, 0.6, 0.6}, 3}}) {  // the sum restarts after a step
        Radio& r = startDial(4);
        r.dialMotion().moveDial(2);
        rest();
        for (double d : c.deltas)
            r.handleScroll(notch(0, d));
        rest();
        EXPECT_EQ(r.lineup().focused(), c.focused) << c.deltas.size() << " notches from " << c.deltas[0];
        radio.reset();
    }
}

struct BurstCase {
    const char* name;
    bool on;
};

class ScrollBurst : public DialFixture, public testing::WithParamInterface<BurstCase> {};

// A swipe with phases, as Wayland reports it: 143 points forward is 1.3 stations, so
// the needle snaps back to the next station.
TEST_P(ScrollBurst, EndsOnAStationAndTunesItOnce)
{
    Radio& r = startDial(4);
    if (GetParam().on) {
        r.switchOn();
        time.advance(2);
    }
    const qsizetype playsBefore = countOf<MusicScript::PlayTrack>();
    const int soundsBefore = switchSounds;

    r.handleScroll(swipe(0, 0, ScrollInput::Phase::Began));
    for (int i = 0; i < 11; ++i) {
        r.handleScroll(swipe(13, 0, ScrollInput::Phase::Changed));
        time.advance(1.0 / 120);
    }
    EXPECT_EQ(r.lineup().focused(), 2) << "the needle follows the fingers";
    r.handleScroll(swipe(0, 0, ScrollInput::Phase::Ended));
    rest();

    EXPECT_EQ(r.lineup().focused(), 2);
    EXPECT_EQ(r.dialMotion().pos(), 2.0);
    settle();
    if (GetParam().on) {
        EXPECT_EQ(r.tuner().tunedID(), std::optional<QString>(playlistID(2)));
        EXPECT_EQ(countOf<MusicScript::PlayTrack>(), playsBefore + 1);
        EXPECT_EQ(switchSounds, soundsBefore + 1);
    } else {
        EXPECT_FALSE(r.tuner().isOn());
        EXPECT_FALSE(r.tuner().tunedID().has_value());
        EXPECT_EQ(countOf<MusicScript::PlayTrack>(), playsBefore);
        EXPECT_EQ(switchSounds, soundsBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(DialMotion, ScrollBurst, testing::Values(BurstCase{"On", true}, BurstCase{"Off", false}),
                         [](const testing::TestParamInfo<BurstCase>& info) { return std::string(info.param.name); });

TEST_F(DialOnTheRadio, AFingerDownHoldsTheNeedleUntilLifted)
{
    Radio& r = startDial(4);
    r.handleScroll(swipe(0, 0, ScrollInput::Phase::Began));
    r.handleScroll(swipe(-55, 0, ScrollInput::Phase::Changed));  // half a station back
    time.advance(5);
    EXPECT_NEAR(r.dialMotion().pos(), 0.5, 1e-12) << "no snap while the finger rests";
    EXPECT_TRUE(r.dialMotion().dialMoving());

    r.handleScroll(swipe(0, 0, ScrollInput::Phase::Ended));
    time.advance(0.1);
    EXPECT_NEAR(r.dialMotion().pos(), 0.5, 1e-12) << "the snap waits for 0.12 s without scrolling";
    rest();
    EXPECT_EQ(r.dialMotion().pos(), 1.0);  // 0.5 rounds away from zero
}

// X11 reports no phases: a swipe ends once scrolling pauses.
TEST_F(DialOnTheRadio, WithoutPhasesASwipeEndsWhenScrollingPauses)
{
    Radio& r = startDial(4);
    for (int i = 0; i < 4; ++i) {
        r.handleScroll(swipe(-40, 0));
        time.advance(0.05);
    }
    EXPECT_NEAR(r.dialMotion().pos(), 1 - 160.0 / 110, 1e-9);
    rest();
    EXPECT_EQ(r.dialMotion().pos(), 0.0);
    EXPECT_EQ(r.lineup().focused(), 0);
    EXPECT_FALSE(r.dialMotion().dialMoving());
}

TEST_F(DialOnTheRadio, ASwipeStopsTheSpring)
{
    Radio& r = startDial(4);
    r.stepDial(2);
    time.advance(0.05);
    r.handleScroll(swipe(0, 0, ScrollInput::Phase::Began));
    const double held = r.dialMotion().pos();
    time.advance(1);
    EXPECT_EQ(r.dialMotion().pos(), held);
    r.handleScroll(swipe(0, 0, ScrollInput::Phase::Ended));
    rest();
    EXPECT_EQ(r.dialMotion().pos(), std::round(held));
}

// ---- Tuning as the dial settles ---------------------------------------------------

TEST_F(DialOnTheRadio, TheEarlyTuneSoundsOnceNearTheTargetAndTunesSilently)
{
    Radio& r = startDial(4);
    r.switchOn();
    time.advance(2);
    ASSERT_EQ(r.tuner().tunedID(), std::optional<QString>(playlistID(1)));
    const int soundsBefore = switchSounds;

    double soundAt = -1, soundDistance = -1, tunedAt = -1;
    r.tuner().switchSoundPlayer = [&] {
        ++switchSounds;
        soundAt = Clock::shared().monotonic();
                soundDistance = std::abs(2 - r.dialMotion().pos());
    };
    QObject::connect(&r.tuner(), &Tuner::tunedIDChanged, &r, [&] {
        if (tunedAt < 0)
            tunedAt = Clock::shared().monotonic();
    });

    r.stepDial(1);
    bool tunedBeforeArrival = false;
    for (int frame = 0; frame < 600 && r.dialMotion().dialMoving(); ++frame) {
        time.advance(1.0 / 120);
        tunedBeforeArrival = tunedBeforeArrival || (r.dialMotion().dialMoving() && tunedAt >= 0);
    }
    settle();

    EXPECT_EQ(switchSounds, soundsBefore + 1) << "one sound for the step; the tune itself is silent";
    EXPECT_LT(soundDistance, 0.08);
    EXPECT_EQ(r.tuner().tunedID(), std::optional<QString>(playlistID(2)));
    EXPECT_TRUE(tunedBeforeArrival);
    EXPECT_GE(tunedAt - soundAt, 0.15 - 1e-9);
    EXPECT_LT(tunedAt - soundAt, 0.15 + 2.0 / 120);
    EXPECT_EQ(countOf<MusicScript::PlayTrack>(), 2);
}

TEST_F(DialOnTheRadio, ArrivingOnThePlaceholderStopsTheMusicWithoutASound)
{
    Radio& r = startDial(4);
    r.switchOn();
    time.advance(2);
    const int soundsBefore = switchSounds;
    r.stepDial(-1);
    rest();
    EXPECT_EQ(r.lineup().focused(), 0);
    EXPECT_EQ(r.tuner().status(), QStringLiteral("Radio off"));
    EXPECT_EQ(switchSounds, soundsBefore);
    EXPECT_EQ(countOf<MusicScript::Pause>(), 1);
}

TEST_F(DialOnTheRadio, TuneToIndexTunesAtOnceOnlyWhenTheNeedleRestsThere)
{
    Radio& r = startDial(4);
    r.tuneToIndex(1);
    EXPECT_TRUE(r.tuner().isOn());
    EXPECT_EQ(r.tuner().tunedID(), std::optional<QString>(playlistID(1)));
    EXPECT_FALSE(r.dialMotion().dialMoving());

    r.tuneToIndex(4);  // the short way round: back over the placeholder
    EXPECT_EQ(r.tuner().tunedID(), std::optional<QString>(playlistID(1)));
    time.advance(2.0 / 120);
    EXPECT_LT(r.dialMotion().pos(), 1.0);
    rest();
    EXPECT_EQ(r.lineup().focused(), 4);
    EXPECT_EQ(r.tuner().tunedID(), std::optional<QString>(playlistID(4)));
}

// ---- Play ---------------------------------------------------------------------

struct PlayCase {
    const char* name;
    const char* last;  // "lastStation"; null: none stored
    int focused;
};

class PlayFromThePlaceholder : public DialFixture, public testing::WithParamInterface<PlayCase> {};

TEST_P(PlayFromThePlaceholder, TunesTheLastStationElseTheNext)
{
    const PlayCase& c = GetParam();
    if (c.last)
        Defaults::standard().setString(RadioDefaults::lastStation, QString::fromLatin1(c.last));
    Radio& r = startDial(4);
    r.dialMotion().moveDial(0);
    rest();
    r.play();
    EXPECT_TRUE(r.tuner().isOn());
    rest();
    EXPECT_EQ(r.lineup().focused(), c.focused);
    EXPECT_EQ(r.tuner().tunedID(), std::optional<QString>(playlistID(c.focused)));
}

INSTANTIATE_TEST_SUITE_P(DialMotion, PlayFromThePlaceholder,
                         testing::Values(PlayCase{"NoLastStation", nullptr, 1},
                                         PlayCase{"LastStation", "F000000000000003", 3},
                                         PlayCase{"LastStationGone", "F000000000000009", 1}),
                         [](const testing::TestParamInfo<PlayCase>& info) { return std::string(info.param.name); });

TEST_F(DialOnTheRadio, DialOffsetLiesInTheLowerHalfOpenRange)
{
    Radio& r = startDial(3);  // n = 4, the needle on 1
    struct Case {
        int index;
        double shift, offset;
    };
    for (const Case& c : {Case{1, 0, 0}, Case{3, 0, -2}, Case{2, 0, 1}, Case{0, 0, -1}, Case{0, 0.5, -1.5}})
        EXPECT_DOUBLE_EQ(r.dialMotion().dialOffset(c.index, c.shift), c.offset) << c.index << " shift " << c.shift;
}


// ---- The spring's path, frame by frame ------------------------------------------

// The spring worked out here on its own: semi-implicit Euler at the frame rate,
// stiffness 260 and damping 26 per second, the new velocity moving the position.
// It also says when the needle arrives, when the early tune's switch sound plays
// (within 0.08 of the target) and when the tune follows (0.15 s later, or at arrival).
struct SpringModel {
    double pos = 0;
    double vel = 0;
    std::optional<double> target;
    std::optional<double> soundAt;  // cleared by every change of the target
    int arrivedFrame = -1, soundFrame = -1, tuneFrame = -1;

    void setTarget(double t)
    {
        if (target != t)
            soundAt.reset();
        target = t;
    }
    // One frame at `now`; false once the needle has arrived.
    bool frame(int index, double now)
    {
        const double h = 1.0 / 120;
        vel += h * ((*target - pos) * 260 - 26 * vel);
        pos += h * vel;
        const double off = std::abs(*target - pos);
        if (off < 0.0015 && std::abs(vel) < 0.02) {
            arrivedFrame = index;
            if (tuneFrame < 0)
                tuneFrame = index;
            return false;
        }
        if (off < 0.08 && tuneFrame < 0) {
            if (!soundAt) {
                soundAt = now;
                soundFrame = index;
            } else if (now - *soundAt >= 0.15) {
                tuneFrame = index;
            }
        }
        return true;
    }
};

struct SpringInput {
    int beforeFrame;  // given just before this frame runs (0: from rest, the frame timer starts)
    bool wheel;       // a wheel notch (+1 or -1) through handleScroll, else stepDial
    int by;
};

struct SpringCase {
    const char* name;
    int start;
    std::vector<SpringInput> inputs;
    int lands;  // the station it comes to rest on (n = 5)
};

class DialSpringPath : public DialFixture, public testing::WithParamInterface<SpringCase> {};

// Every frame the needle stands where the spring puts it; the station under it, the
// switch sound, the tune and the arrival come on the frames the model names.
TEST_P(DialSpringPath, FollowsTheSpringFrameByFrame)
{
    const SpringCase& c = GetParam();
    Radio& r = startDial(4);
    r.tuneToIndex(c.start);  // switches on; the early tune needs the radio on
    rest();
    ASSERT_EQ(r.lineup().focused(), c.start);
    ASSERT_EQ(r.tuner().tunedID(), std::optional<QString>(playlistID(c.start)));
    ASSERT_FALSE(r.dialMotion().dialMoving());
    const int soundsBefore = switchSounds;
    int tunedFrame = -1, frame = 0;
    QObject::connect(&r.tuner(), &Tuner::tunedIDChanged, &r, [&] {
        if (tunedFrame < 0)
            tunedFrame = frame;
    });

    SpringModel model;
    model.pos = double(c.start);
    std::size_t next = 0;
    bool moving = true;
    for (frame = 0; moving && frame < 600; ++frame) {
        // A wheel notch or a step from the unrounded target, where there is one.
        for (; next < c.inputs.size() && c.inputs[next].beforeFrame == frame; ++next) {
            const SpringInput& in = c.inputs[next];
            if (in.wheel)
                r.handleScroll(notch(0, in.by));
            else
                r.stepDial(in.by);
            model.setTarget((model.target ? *model.target : std::round(model.pos)) + in.by);
        }
        if (frame == 0)
            continue;
        time.advance(1.0 / 120);
        moving = model.frame(frame, Clock::shared().monotonic());
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        ASSERT_EQ(r.dialMotion().dialMoving(), moving);
        if (moving) {
            ASSERT_NEAR(r.dialMotion().pos(), model.pos, 1e-9);
            const int n = 5;
            ASSERT_EQ(r.lineup().focused(), int((std::llround(model.pos) % n + n) % n));
        }
        EXPECT_EQ(switchSounds - soundsBefore, model.soundFrame >= 0 && frame >= model.soundFrame ? 1 : 0);
    }
    ASSERT_EQ(next, c.inputs.size()) << "the dial arrived before every input was given";
    ASSERT_GT(model.arrivedFrame, 0);
    ASSERT_GT(model.soundFrame, 0);
    ASSERT_GT(model.tuneFrame, model.soundFrame);

    EXPECT_EQ(r.dialMotion().pos(), double(c.lands));
    EXPECT_EQ(r.lineup().focused(), c.lands);
    EXPECT_EQ(switchSounds, soundsBefore + 1) << "one switch sound, however many presses";
    EXPECT_EQ(tunedFrame, model.tuneFrame);
    EXPECT_EQ(r.tuner().tunedID(), std::optional<QString>(playlistID(c.lands)));
}

// Four stations and the placeholder: n = 5.
INSTANTIATE_TEST_SUITE_P(
    DialMotion, DialSpringPath,
    testing::Values(SpringCase{"OneStepFromRest", 1, {{0, false, 1}}, 2},
                    SpringCase{"OneStepBack", 3, {{0, false, -1}}, 2},
                    // Two notches, then a step while the needle is still near 3: the
                    // target goes on from 5, not from the station under the needle.
                    SpringCase{"TwoNotchesThenAStepPastThePlaceholder", 3,
                               {{0, true, 1}, {1, true, 1}, {6, false, 1}}, 1},
                    SpringCase{"BackThenForwardAgainMidway", 4, {{0, true, -1}, {3, false, -1}, {20, false, 1}}, 3}),
    [](const testing::TestParamInfo<SpringCase>& info) { return std::string(info.param.name); });

// The first frames of a step from rest, written out: they do not depend on the model above.
TEST_F(DialOnTheRadio, AStepStartsOnTheSpringsFirstFrames)
{
    Radio& r = startDial(4);
    ASSERT_EQ(r.dialMotion().pos(), 1.0);
    r.stepDial(1);
    // v' = v + h (260 (2 - x) - 26 v), x' = x + h v' with h = 1/120.
    const double expected[] = {1.0180555555555555, 1.0499286265432097, 1.092049931948731, 1.1414384974117593,
                               1.1956280119323082, 1.2525998480912937, 1.3107225113808505, 1.3686972189466269,
                               1.4255092623088377, 1.480384779039771,  1.532752541968562};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        time.advance(1.0 / 120);
        EXPECT_NEAR(r.dialMotion().pos(), expected[i], 1e-9) << "frame " << i + 1;
        EXPECT_EQ(r.lineup().focused(), i + 1 < 11 ? 1 : 2) << "frame " << i + 1;
    }
}

// ---- The part alone ---------------------------------------------------------------

// A dial over four stations of its own, with hooks that tune as the tuner would: a
// tune takes the station under the needle when the radio is on.
class DialAlone : public ::testing::Test {
protected:
    DialAlone()
    {
        time.install();
        QList<Station> stations{Station::placeholder()};
        for (const char* id : {"A", "B", "C", "D"}) {
            Station station;
            station.id = QString::fromLatin1(id);
            station.name = station.id;
            stations.append(station);
        }
        lineup.setStations(stations);
    }

    DialMotion::Hooks hooks()
    {
        DialMotion::Hooks h;
        h.isOn = [this] { return on; };
        h.isTuned = [this](const QString& id) { return tuned == id; };
        h.powerOn = [this] { on = true; };
        h.switchOn = [this] {
            on = true;
            tunes.append(lineup.focusedStation().id + QStringLiteral(" (switch on)"));
            tuned = lineup.focusedStation().id;
        };
        h.tuneIfChanged = [this](bool silent) {
            if (!on || tuned == lineup.focusedStation().id)
                return;
            tuned = lineup.focusedStation().id;
            tunes.append(tuned + (silent ? QStringLiteral(" (silent)") : QString()));
        };
        h.playSwitchSound = [this] { ++switchSounds; };
        h.rememberedStation = [this] { return remembered; };
        h.focusMoved = [this] { ++focusMoves; };
        return h;
    }

    void rest()
    {
        for (int frame = 0; frame < 1200 && dial.dialMoving(); ++frame)
            time.advance(1.0 / 120);
    }

    VirtualTime time;
    Lineup lineup;
    bool on = false;
    QString tuned;
    QStringList tunes;
    int switchSounds = 0;
    int focusMoves = 0;
    std::optional<QString> remembered;
    DialMotion dial{lineup, hooks()};
};

TEST_F(DialAlone, AStepSpringsOnMovesTheLineupsNeedleAndTunesOnceWithTheSoundAhead)
{
    on = true;
    dial.place(1);
    lineup.setFocused(1);
    tuned = QStringLiteral("A");

    dial.stepDial(1);
    dial.stepDial(1);
    EXPECT_TRUE(dial.dialMoving());
    rest();
    EXPECT_FALSE(dial.dialMoving());
    EXPECT_EQ(dial.pos(), 3);
    EXPECT_EQ(lineup.focused(), 3);
    EXPECT_EQ(focusMoves, 2) << "B passed, C reached";
    // The early tune: the sound near the target, the tune silently a moment later.
    EXPECT_EQ(switchSounds, 1);
    EXPECT_EQ(tunes, QStringList{QStringLiteral("C (silent)")});
}

TEST_F(DialAlone, WithTheRadioOffTheNeedleMovesAndNothingIsTuned)
{
    dial.moveDial(4);
    rest();
    EXPECT_EQ(lineup.focused(), 4);
    EXPECT_EQ(dial.dialOffset(4), 0);
    EXPECT_EQ(dial.dialOffset(0), 1) << "the short way round";
    EXPECT_TRUE(tunes.isEmpty());
    EXPECT_EQ(switchSounds, 0);
}

TEST_F(DialAlone, PlayTunesTheNeedlesStationElseTheRememberedOneElseTheNext)
{
    // On a real station: switched on there.
    lineup.setFocused(2);
    dial.place(2);
    dial.play();
    EXPECT_EQ(tunes, QStringList{QStringLiteral("B (switch on)")});
    dial.play();
    EXPECT_EQ(tunes.size(), 1) << "already on";

    // On the placeholder: the remembered station, the dial turning there.
    on = false;
    tuned.clear();
    tunes.clear();
    lineup.setFocused(0);
    dial.place(0);
    remembered = QStringLiteral("D");
    dial.play();
    EXPECT_TRUE(on);
    rest();
    EXPECT_EQ(lineup.focused(), 4);
    EXPECT_EQ(tunes, QStringList{QStringLiteral("D (silent)")});

    // A remembered station that left the dial: the next real one.
    on = false;
    tuned.clear();
    tunes.clear();
    lineup.setFocused(0);
    dial.place(0);
    remembered = QStringLiteral("gone");
    dial.play();
    rest();
    EXPECT_EQ(lineup.focused(), 1);
    EXPECT_EQ(tunes, QStringList{QStringLiteral("A (silent)")});
}

TEST_F(DialAlone, TheDiceSpinOntoTheDrawnStationAndSwitchTheRadioOn)
{
    dial.place(1);
    lineup.setFocused(1);
    // Candidates B, C, D: a draw of 0.5 picks C.
    dial.setDiceRandom([] { return 0.5; });
    int ticks = 0;
    dial.tickSoundPlayer = [&ticks] { ++ticks; };
    dial.rollDice();
    EXPECT_TRUE(dial.isRolling());
    // The user cannot turn a rolling dial.
    dial.stepDial(1);
    rest();
    EXPECT_FALSE(dial.isRolling());
    EXPECT_TRUE(on);
    EXPECT_EQ(lineup.focusedStation().id, QStringLiteral("C"));
    EXPECT_EQ(tunes, QStringList{QStringLiteral("C")});
    EXPECT_GT(ticks, 10) << "a tick for each station passing the needle";
}

} // namespace dial_motion_test
