#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

// A colour read from the screen: sRGB channels as the source gave them (not yet
// checked against 0...1).
struct SampledColor {
    double r = 0;
    double g = 0;
    double b = 0;
};

// Takes one colour from anywhere on the screen. The answer comes once, on the main
// thread: a colour, or none when the user stopped it (Esc), the source refused, or
// no source exists. Nothing comes after cancel() or after the sampler is gone.
// Calling `done` is a sampler's last act: the receiver may destroy it there.
class ColorSampler {
public:
    using Done = std::function<void(std::optional<SampledColor>)>;

    virtual ~ColorSampler() = default;
    // At most once per sampler.
    virtual void start(Done done) = 0;
    // Ends a running sampler without an answer.
    virtual void cancel() = 0;
};

// The desktop's sampler: the desktop portal's colour picker when it answers, else
// on X11 a still of every screen to click into; with neither it answers none at once.
std::unique_ptr<ColorSampler> makeScreenColorSampler();
