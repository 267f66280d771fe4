#pragma once

#include <QColor>
#include <QMetaType>
#include <QString>

#include <array>
#include <optional>

// A colour of the look model: three channels in 0...1. Stored and shown as six
// upper-case hexadecimal digits ("5B8DEF"); read back from what a user may type.
// Every way of making one here keeps the channels within 0...1.
struct RGB {
    Q_GADGET
    Q_PROPERTY(double r MEMBER r)
    Q_PROPERTY(double g MEMBER g)
    Q_PROPERTY(double b MEMBER b)

public:
    double r = 0;
    double g = 0;
    double b = 0;

    // Surrounding spaces and tabs, case and one leading "#" do not matter; three
    // digits stand for six (ABC is AABBCC). None for anything else.
    static std::optional<RGB> fromText(const QString& text);
    // Parses a text that is known to be valid (the built-in colours).
    static RGB fromHex(const char* sixDigits);

    // Each channel x 255, rounded half away from zero.
    std::array<int, 3> bytes() const;
    // "%02X%02X%02X" of the bytes.
    QString text() const;

    struct HSV {
        double hue = 0;
        double saturation = 0;
        double value = 0;
    };
    HSV hsv() const;
    static RGB fromHSV(double hue, double saturation, double value);

    QColor color(double alpha = 1.0) const { return QColor::fromRgbF(float(r), float(g), float(b), float(alpha)); }

    bool operator==(const RGB&) const = default;
};

Q_DECLARE_METATYPE(RGB)

// base + t * (toward - base) per channel, then clamped to 0...1; t itself is not clamped.
RGB mixRGB(const RGB& base, const RGB& toward, double t);
// The sRGB / WCAG relative luminance, 0...1.
double relativeLuminance(const RGB& colour);

inline const RGB whiteRGB{1, 1, 1};
inline const RGB blackRGB{0, 0, 0};
