/*
 * Reads, writes and converts the look model's colours. fromText trims and upper-cases user text,
 * expands three digits to six and hands exactly six characters to readHex. bytes and text go the
 * other way, to rounded bytes and six hex digits. hsv and fromHSV convert to and from hue,
 * saturation and value, with hue as a fraction of a turn. mixRGB blends and relativeLuminance
 * measures.
 */
#include "RGB.h"

#include <algorithm>
#include <cmath>

namespace {

double clamp01(double x)
{
    return std::clamp(x, 0.0, 1.0);
}

double linearised(double c)
{
    // Undoes the sRGB transfer curve. For example, 0.5 gives ((0.5 + 0.055) / 1.055)^2.4 ≈ 0.214,
    // while values up to 0.04045 take the straight segment.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// An unsigned hexadecimal number as C's strtoul reads it: an optional "+", or a
// "-" that only zero survives (a negated non-zero value would wrap around).
std::optional<quint32> readHex(const QString& digits)
{
    QString rest = digits;
    bool negative = false;
    if (rest.startsWith(u'+')) {
        rest.remove(0, 1);
    } else if (rest.startsWith(u'-')) {
        rest.remove(0, 1);
        negative = true;
    }
    // A lone sign with no digits after it is rejected.
    if (rest.isEmpty())
        return std::nullopt;
    quint32 value = 0;
    for (QChar c : std::as_const(rest)) {
        const char16_t u = c.unicode();
        // Only 0-9 and upper-case A-F count as digits; fromText upper-cases its text first, so
        // lower-case input still reads.
        int digit = -1;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (u >= u'A' && u <= u'F')
            digit = 10 + (u - u'A');
        if (digit < 0)
            return std::nullopt;
        // fromText passes at most six characters, so the value stays below 2^24 and cannot wrap.
        value = value * 16 + quint32(digit);
    }
    // "-000000" still reads as 0.
    if (negative && value != 0)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<RGB> RGB::fromText(const QString& text)
{
    // Only spaces and tabs count as surrounding whitespace: a line break stays and
    // makes the text invalid.
    qsizetype first = 0;
    qsizetype last = text.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (first < last && blank(text.at(first)))
        ++first;
    while (last > first && blank(text.at(last - 1)))
        --last;
    // For example, " #5b8def\t" becomes "#5B8DEF" here and "5B8DEF" after the "#" is dropped.
    QString s = text.mid(first, last - first).toUpper();
    if (s.startsWith(u'#'))
        s.remove(0, 1);
    // The short form is expanded only after the "#" is dropped, so "#ABC" becomes "AABBCC".
    if (s.size() == 3)
        s = QString(2, s.at(0)) + QString(2, s.at(1)) + QString(2, s.at(2));
    if (s.size() != 6)
        return std::nullopt;
    const std::optional<quint32> value = readHex(s);
    if (!value)
        return std::nullopt;
    // For example, 0x5B8DEF gives r = 0x5B / 255 = 91 / 255 ≈ 0.357.
    return RGB{double((*value >> 16) & 0xFF) / 255.0, double((*value >> 8) & 0xFF) / 255.0,
               double(*value & 0xFF) / 255.0};
}

RGB RGB::fromHex(const char* sixDigits)
{
    // A text that does not parse gives black (all channels 0).
    return fromText(QString::fromLatin1(sixDigits)).value_or(RGB{});
}

std::array<int, 3> RGB::bytes() const
{
    // std::lround rounds halves away from zero.
    return {int(std::lround(r * 255)), int(std::lround(g * 255)), int(std::lround(b * 255))};
}

QString RGB::text() const
{
    const std::array<int, 3> v = bytes();
    // Each byte is padded to two digits and the whole text is upper-cased: {91, 141, 239} gives
    // "5B8DEF".
    return QStringLiteral("%1%2%3")
        .arg(v[0], 2, 16, QLatin1Char('0'))
        .arg(v[1], 2, 16, QLatin1Char('0'))
        .arg(v[2], 2, 16, QLatin1Char('0'))
        .toUpper();
}

RGB::HSV RGB::hsv() const
{
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double delta = max - min;
    HSV out;
    out.value = max;
    out.saturation = max == 0 ? 0 : delta / max;
    // Greys, including black and white, keep hue 0 and return here.
    if (delta == 0)
        return out;
    double h = 0;
    if (r == max)
        h = std::fmod((g - b) / delta, 6.0);
    else if (g == max)
        h = (b - r) / delta + 2;
    else
        h = (r - g) / delta + 4;
    h /= 6;
    if (h < 0)
        h += 1;
    out.hue = h;
    return out;
}

RGB RGB::fromHSV(double hue, double saturation, double value)
{
    // A hue of 1 or more wraps to 0, so a full turn gives red again.
    const double x = hue >= 1 ? 0 : hue * 6;
    const int sector = int(x);  // truncates toward zero
    const double f = x - sector;
    const double v = value;
    const double p = v * (1 - saturation);
    const double q = v * (1 - saturation * f);
    const double t = v * (1 - saturation * (1 - f));
    RGB out;
    // Worked case: hue 0.5 gives x = 3, sector 3 and f = 0, so the result is {p, v, v}, a cyan of
    // value v.
    switch (sector) {
    case 0: out = {v, t, p}; break;
    case 1: out = {q, v, p}; break;
    case 2: out = {p, v, t}; break;
    case 3: out = {p, q, v}; break;
    case 4: out = {t, p, v}; break;
    default: out = {v, p, q}; break;
    }
    // The clamp keeps the channels in 0...1 even for a saturation or value outside that range.
    return {clamp01(out.r), clamp01(out.g), clamp01(out.b)};
}

RGB mixRGB(const RGB& base, const RGB& toward, double t)
{
    return {clamp01(base.r + t * (toward.r - base.r)), clamp01(base.g + t * (toward.g - base.g)),
            clamp01(base.b + t * (toward.b - base.b))};
}

double relativeLuminance(const RGB& colour)
{
    // The weights sum to 1, so white gives 1 and black gives 0.
    return 0.2126 * linearised(colour.r) + 0.7152 * linearised(colour.g) + 0.0722 * linearised(colour.b);
}
