/*
 * Checks how ScrollInput turns a Qt wheel event into a precise or stepped scroll with
 * forward-signed deltas and a phase, and that momentum events yield nothing.
 */
#include "platform/screen/ScrollInput.h"

#include <QWheelEvent>

#include <gtest/gtest.h>

namespace scroll_input_test {

QWheelEvent wheelEvent(QPoint pixelDelta, QPoint angleDelta, Qt::ScrollPhase phase)
{
    // A fixed position with no buttons or modifiers, the phase under test, and the inverted flag
    // off.
    return QWheelEvent(QPointF(10, 10), QPointF(10, 10), pixelDelta, angleDelta, Qt::NoButton, Qt::NoModifier, phase,
                       false);
}

struct MappingCase {
    const char* name;
    QPoint pixelDelta;
    QPoint angleDelta;
    Qt::ScrollPhase phase;
    bool precise;
    double deltaX;
    double deltaY;
    // Phase expected after mapping.
    ScrollInput::Phase mapped;
};

class ScrollInputMapping : public testing::TestWithParam<MappingCase> {};

TEST_P(ScrollInputMapping, TellsTrackpadsFromWheelsAndSignsThemForward)
{
    const MappingCase& c = GetParam();
    const std::optional<ScrollInput> input = ScrollInput::fromWheelEvent(wheelEvent(c.pixelDelta, c.angleDelta, c.phase));
    ASSERT_TRUE(input);
    EXPECT_EQ(input->precise, c.precise);
    EXPECT_DOUBLE_EQ(input->deltaX, c.deltaX);
    EXPECT_DOUBLE_EQ(input->deltaY, c.deltaY);
    EXPECT_EQ(input->phase, c.mapped);
}

using P = ScrollInput::Phase;

// Worked example: an angle delta of 120 is one step, so -120 gives 1 and -30 gives 0.25. Both axes
// flip sign, so a pixel delta of (3, -11) gives (-3, 11). Cases with a pixel delta or a scroll
// phase are expected to be precise.
INSTANTIATE_TEST_SUITE_P(
    ScrollInput, ScrollInputMapping,
    testing::Values(
        // A wheel: steps of 120 eighths of a degree; a notch down turns the dial forward.
        MappingCase{"NotchDown", {}, {0, -120}, Qt::NoScrollPhase, false, 0, 1, P::None},
        MappingCase{"NotchUp", {}, {0, 120}, Qt::NoScrollPhase, false, 0, -1, P::None},
        MappingCase{"TiltRight", {}, {-120, 0}, Qt::NoScrollPhase, false, 1, 0, P::None},
        MappingCase{"HighResolutionWheel", {}, {0, -30}, Qt::NoScrollPhase, false, 0, 0.25, P::None},
        // A pixel delta wins over the angle delta that comes with it: points, not steps.
        MappingCase{"X11Trackpad", {3, -11}, {24, -88}, Qt::NoScrollPhase, true, -3, 11, P::None},
        MappingCase{"WaylandBegin", {}, {}, Qt::ScrollBegin, true, 0, 0, P::Began},
        MappingCase{"WaylandUpdate", {-7, 0}, {-56, 0}, Qt::ScrollUpdate, true, 7, 0, P::Changed},
        MappingCase{"WaylandEnd", {}, {}, Qt::ScrollEnd, true, 0, 0, P::Ended}),
    [](const testing::TestParamInfo<MappingCase>& info) { return std::string(info.param.name); });

TEST(ScrollInput, MomentumIsDropped)
{
    // A momentum event gives no input at all, not a zero one.
    EXPECT_FALSE(ScrollInput::fromWheelEvent(wheelEvent({0, 40}, {0, 320}, Qt::ScrollMomentum)));
}

} // namespace scroll_input_test
