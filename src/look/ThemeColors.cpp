/*
 * Loads the user's theme colours from the defaults store once, in the constructor, falling back to
 * the built-in colours and, when the newer ramp keys are missing, deriving the ramp from the older
 * gradient keys. Each setter first updates its member through StoredSetting::assign with that
 * property's notify signal, then writes the value back to the store under the same key the
 * constructor reads. The constructor hands the aggregate changed signal to
 * StoredSetting::forwardEveryChange, so observers can follow one signal instead of seven.
 */
#include "ThemeColors.h"

#include "look/StoredSetting.h"
#include "platform/files/Defaults.h"

using namespace AppearanceKeys;

namespace {

// Empty when the key is absent or its text does not parse as a colour, so callers fall back to a
// default in both cases.
std::optional<RGB> storedColour(const Defaults& defaults, const QString& key)
{
    const std::optional<QString> text = defaults.stringValue(key);
    return text ? RGB::fromText(*text) : std::nullopt;
}

} // namespace

ThemeColors::ThemeColors(Defaults& defaults, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
{
    m_customColor = storedColour(defaults, customColorKey).value_or(defaultCustomColor());
    // A stored on/off wins. With no legacy gradient key the ramp is on. Otherwise it is on unless
    // the legacy amount reads as 0.01 or less, so 0.005 turns it off and 0.3 leaves it on. An
    // unreadable amount also counts as on.
    if (const std::optional<bool> on = defaults.boolValue(customRampOnKey)) {
        m_customRampOn = *on;
    } else if (!defaults.exists(legacyGradientKey)) {
        m_customRampOn = true;
    } else {
        const std::optional<double> amount = defaults.doubleValue(legacyGradientKey);
        m_customRampOn = !amount || *amount > 0.01;
    }
    m_customRampColor = readCustomRampColor(defaults);
    // The fallbacks 0 and 1 make the ramp span the whole gradient.
    m_customRampStart = defaults.doubleValue(customRampStartKey).value_or(0);
    m_customRampEnd = defaults.doubleValue(customRampEndKey).value_or(1.0);
    m_glassAccent = storedColour(defaults, glassAccentKey).value_or(defaultGlassAccent());
    m_customNoise = defaults.doubleValue(customNoiseKey).value_or(0);
    StoredSetting::forwardEveryChange(this, QMetaMethod::fromSignal(&ThemeColors::changed));
}

void ThemeColors::setCustomColor(const RGB& colour)
{
    // The store is written even when assign found the value unchanged.
    StoredSetting::assign(this, m_customColor, colour, &ThemeColors::customColorChanged);
    m_defaults.setString(customColorKey, colour.text());
}

void ThemeColors::setCustomRampOn(bool on)
{
    StoredSetting::assign(this, m_customRampOn, on, &ThemeColors::customRampOnChanged);
    m_defaults.setBool(customRampOnKey, on);
}

void ThemeColors::setCustomRampColor(const RGB& colour)
{
    StoredSetting::assign(this, m_customRampColor, colour, &ThemeColors::customRampColorChanged);
    m_defaults.setString(customRampColorKey, colour.text());
}

void ThemeColors::setCustomRampStart(double position)
{
    StoredSetting::assign(this, m_customRampStart, position, &ThemeColors::customRampStartChanged);
    m_defaults.setDouble(customRampStartKey, position);
}

void ThemeColors::setCustomRampEnd(double position)
{
    StoredSetting::assign(this, m_customRampEnd, position, &ThemeColors::customRampEndChanged);
    m_defaults.setDouble(customRampEndKey, position);
}

void ThemeColors::setGlassAccent(const RGB& colour)
{
    StoredSetting::assign(this, m_glassAccent, colour, &ThemeColors::glassAccentChanged);
    m_defaults.setString(glassAccentKey, colour.text());
}

void ThemeColors::setCustomNoise(double noise)
{
    StoredSetting::assign(this, m_customNoise, noise, &ThemeColors::customNoiseChanged);
    m_defaults.setDouble(customNoiseKey, noise);
}

RGB ThemeColors::readCustomRampColor(const Defaults& defaults)
{
    // Without a stored second colour, the custom colour is mixed by the legacy amount (0.5 if
    // absent) toward the legacy gradient colour. If that is missing too, it is mixed toward white
    // by 0.85 × amount, e.g. 0.5 gives 0.425.
    if (const std::optional<RGB> stored = storedColour(defaults, customRampColorKey))
        return *stored;
    const RGB base = storedColour(defaults, customColorKey).value_or(defaultCustomColor());
    const double amount = defaults.doubleValue(legacyGradientKey).value_or(0.5);
    if (const std::optional<RGB> toward = storedColour(defaults, legacyGradientColorKey))
        return mixRGB(base, *toward, amount);
    return mixRGB(base, whiteRGB, amount * 0.85);
}

RGB ThemeColors::defaultGlassAccent()
{
    // Function-local static, built from hex on the first call only.
    static const RGB accent = RGB::fromHex("FFB2C6");
    return accent;
}

RGB ThemeColors::defaultCustomColor()
{
    static const RGB colour = RGB::fromHex("5B8DEF");
    return colour;
}
