#pragma once

// One animated number: where it stands at any moment of the shared clock, so a
// painter asks for the value at its frame's time and no timer drives the motion.
struct Tween {
    // Spring: critically damped, settling by its response. The eases are the
    // standard cubic curves (0.42, 0, 1, 1), (0, 0, 0.58, 1) and (0.42, 0, 0.58, 1).
    enum class Curve { Jump, Spring, EaseIn, EaseOut, EaseInOut };

    double from = 0;
    double to = 0;
    double start = 0;     // seconds on the clock at which the motion begins
    double duration = 0;  // the response, for a spring
    Curve curve = Curve::Jump;

    double valueAt(double time) const;
    // Done: the value stands at `to` (a spring within a thousandth of the way).
    bool settledAt(double time) const;

    // The share of the way a critically damped spring has gone after t seconds:
    // 1 − (1 + ωt)·e^(−ωt), ω = 2π / response.
    static double spring(double t, double response);
};
