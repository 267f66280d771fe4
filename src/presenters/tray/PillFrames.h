#pragma once

#include "platform/time/Clock.h"

#include <optional>

// When the live pill's window paints next, and how much of it. While the capsule
// moves: the whole window, at the motion's rate. While only the song scrolls: only
// the song's box, at a steady cadence of one whole device pixel a frame, or
// `scrollRate` frames a second where pixels come faster. Otherwise nothing: what
// stands still is not drawn.
namespace PillFrames {

inline constexpr double motionRate = 60;
inline constexpr double scrollRate = 30;
// The song's speed in points a second, and the gap between its two copies.
inline constexpr double songSpeed = 24;
inline constexpr double songGap = 30;

enum class Part { Whole, Song };

struct Frame {
    Part part = Part::Whole;
    double delay = 0;  // seconds after the frame just painted
    bool operator==(const Frame&) const = default;
};

// How far the song's first copy stands shifted left at `time`, in whole device
// pixels at `ratio` pixels a point, for a line `width` points long followed by the
// gap: it moves at songSpeed and starts over every width + gap points, in step with
// every other marquee on the clock.
int songShift(EpochSeconds time, double width, double ratio);

// The frame after one painted with the capsule `moving` or only the song
// `scrolling` (a line `width` points long at `ratio`); none when nothing moves.
// While the song scrolls the delay is the same from frame to frame: one repeating
// timer serves it.
std::optional<Frame> next(bool moving, bool scrolling, double width, double ratio);

} // namespace PillFrames
