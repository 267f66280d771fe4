/*
 * Times the live pill's repaints and the song marquee's offset. A line's period is its width plus
 * the gap. The shift is measured from the shared reference time, so every marquee keeps step.
 */
#include "PillFrames.h"

#include <algorithm>
#include <cmath>

namespace {

// Points into the current period, in [0, width + gap).
double travelled(EpochSeconds time, double width)
{
    const double period = width + PillFrames::songGap;
    // Also catches NaN, since any comparison with NaN is false.
    if (!(period > 0))
        return 0;
    const double d = std::fmod((time - referenceDate) * PillFrames::songSpeed, period);
    // fmod keeps the sign of time before the reference date; adding one period brings it into
    // range.
    return d < 0 ? d + period : d;
}

} // namespace

int PillFrames::songShift(EpochSeconds time, double width, double ratio)
{
    // E.g. 10.3 points at ratio 2 is 20.6, floored to 20 pixels.
    return int(std::floor(travelled(time, width) * ratio));
}

std::optional<PillFrames::Frame> PillFrames::next(bool moving, bool scrolling, double width, double ratio)
{
    // Capsule motion repaints the whole window at 1/60 s.
    if (moving)
        return Frame{Part::Whole, 1 / motionRate};
    // A NaN ratio or width fails these tests and stops the frames.
    if (!scrolling || !(ratio > 0) || !(width > 0))
        return std::nullopt;
    // One device pixel's travel time, but no faster than scrollRate: ratio 1 gives 1/24 s, ratio 2
    // gives 1/48, raised to 1/30.
    return Frame{Part::Song, std::max(1 / (songSpeed * ratio), 1 / scrollRate)};
}
