#pragma once

#include <QtGlobal>

#include <optional>

class QWheelEvent;

// One scroll event as the dial reads it. Qt reports trackpads and mouse wheels alike
// as wheel events; this is the one place that tells them apart, so every window
// turns the dial the same way.
//
// Both kinds are signed the same way: positive turns the dial forward, to the next
// station (a wheel notch down or a tilt right is +1).
struct ScrollInput {
    // Fingers on a trackpad, where the platform says so. Only Wayland reports phases;
    // on X11 every event has none, and the dial's own idle rule ends a swipe.
    enum class Phase { None, Began, Changed, Ended };

    // Points of smooth scrolling (a trackpad); otherwise wheel steps of one notch each.
    bool precise = false;
    double deltaX = 0;
    double deltaY = 0;
    Phase phase = Phase::None;

    // Null for what the dial ignores: momentum that the platform adds after the fingers
    // have lifted (the dial runs its own spring instead).
    static std::optional<ScrollInput> fromWheelEvent(const QWheelEvent& event);
};
