/*
 * Converts the look's enumerations to and from their stored texts and implements the Appearance
 * model. The constructor reads each persisted property from the defaults. Where a key is absent or
 * its text unknown, it falls back per property. It also connects the derived signals to the
 * properties they are computed from. Each setter hands the new value to StoredSetting::assign and
 * then writes its key; systemDark and the glass tint mirror the system and are never written.
 */
#include "Appearance.h"

#include "look/StoredSetting.h"
#include "platform/files/Defaults.h"

#include <QVariant>

#include <algorithm>

using namespace AppearanceKeys;

namespace {

// "theme" when it names a theme, else the earlier "glass" flag.
ThemeStyle storedDayTheme(const Defaults& defaults)
{
    // An absent key and a text that names no theme both fall through to the legacy flag, so for
    // example "Glass" with a capital G counts as unknown.
    if (const std::optional<QString> text = defaults.stringValue(dayThemeKey)) {
        if (const std::optional<ThemeStyle> theme = themeStyleFromText(*text))
            return *theme;
    }
    // A legacy flag of true reads as Glass; false or absent reads as Classic.
    return defaults.boolValue(legacyGlassKey).value_or(false) ? ThemeStyle::Glass : ThemeStyle::Classic;
}

} // namespace

QString themeStyleText(ThemeStyle style)
{
    switch (style) {
    case ThemeStyle::Classic: return QStringLiteral("classic");
    case ThemeStyle::Glass: return QStringLiteral("glass");
    case ThemeStyle::Custom: return QStringLiteral("custom");
    }
    // Reached only for a value outside the enumeration; the empty text matches no enumerator, so
    // it reads back as none.
    return {};
}

std::optional<ThemeStyle> themeStyleFromText(const QString& text)
{
    // Each candidate's text comes from themeStyleText, so both directions use one table; the
    // comparison is exact and case-sensitive, e.g. "Glass" gives nullopt.
    for (ThemeStyle style : {ThemeStyle::Classic, ThemeStyle::Glass, ThemeStyle::Custom}) {
        if (text == themeStyleText(style))
            return style;
    }
    return std::nullopt;
}

QString glassModeText(GlassMode mode)
{
    switch (mode) {
    case GlassMode::Auto: return QStringLiteral("auto");
    case GlassMode::Light: return QStringLiteral("light");
    case GlassMode::Dark: return QStringLiteral("dark");
    }
    return {};
}

std::optional<GlassMode> glassModeFromText(const QString& text)
{
    // The same exact match as for themes: "Auto" or an empty text give nullopt, and the caller
    // picks the default.
    for (GlassMode mode : {GlassMode::Auto, GlassMode::Light, GlassMode::Dark}) {
        if (text == glassModeText(mode))
            return mode;
    }
    return std::nullopt;
}

QString appIconStyleText(AppIconStyle style)
{
    switch (style) {
    case AppIconStyle::Sky: return QStringLiteral("sky");
    case AppIconStyle::OnAir: return QStringLiteral("onAir");
    case AppIconStyle::Wood: return QStringLiteral("wood");
    }
    return {};
}

std::optional<AppIconStyle> appIconStyleFromText(const QString& text)
{
    // The comparison is exact, so "onair" without the capital A gives nullopt.
    for (AppIconStyle style : {AppIconStyle::Sky, AppIconStyle::OnAir, AppIconStyle::Wood}) {
        if (text == appIconStyleText(style))
            return style;
    }
    return std::nullopt;
}

// The colour and player parts are built on the same defaults and read their own keys from them.
Appearance::Appearance(Defaults& defaults, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_colors(defaults)
    , m_player(defaults)
{
    m_nightSwitch = defaults.boolValue(nightSwitchKey).value_or(true);
    m_dayTheme = storedDayTheme(defaults);
    const std::optional<QString> night = defaults.stringValue(nightThemeKey);
    const std::optional<ThemeStyle> nightTheme = night ? themeStyleFromText(*night) : std::nullopt;
    // An absent or unknown night theme copies the day theme as just read, including one taken from
    // the legacy flag: glass=true with no theme keys gives Glass by day and at night.
    m_nightTheme = nightTheme.value_or(storedDayTheme(defaults));
    const std::optional<QString> mode = defaults.stringValue(glassModeKey);
    // An absent or unknown glass mode reads as Auto.
    m_glassMode = (mode ? glassModeFromText(*mode) : std::nullopt).value_or(GlassMode::Auto);
    // Assumed dark until a setter mirrors the real system, so with the night switch on the night
    // theme and icon apply from the start.
    m_systemDark = true;
    m_systemGlassTint = readSystemGlassTint(defaults);

    const std::optional<QString> dayIcon = defaults.stringValue(dayIconKey);
    // Matched literally rather than through appIconStyleFromText: absent, "sky" and any unknown
    // text all read as Sky.
    m_dayIcon = dayIcon == QLatin1String("onAir") ? AppIconStyle::OnAir
        : dayIcon == QLatin1String("wood")        ? AppIconStyle::Wood
                                                  : AppIconStyle::Sky;
    const std::optional<QString> nightIcon = defaults.stringValue(nightIconKey);
    const std::optional<AppIconStyle> storedNightIcon = nightIcon ? appIconStyleFromText(*nightIcon) : std::nullopt;
    // With no valid night icon stored, a Wood day icon gives Wood at night and anything else gives
    // OnAir; e.g. appIcon "sky" and no nightIcon key gives OnAir.
    m_nightIcon = storedNightIcon.value_or(dayIcon == QLatin1String("wood") ? AppIconStyle::Wood : AppIconStyle::OnAir);

    // The derived values follow the properties they are computed from.
    for (auto changed : {&Appearance::nightSwitchChanged, &Appearance::systemDarkChanged,
                         &Appearance::dayThemeChanged, &Appearance::nightThemeChanged})
        connect(this, changed, this, &Appearance::effectiveThemeChanged);
    // Any of these four signals fires effectiveIconChanged even when the effective icon stays the
    // same, e.g. systemDark flipping while the night switch is off.
    for (auto changed : {&Appearance::nightSwitchChanged, &Appearance::systemDarkChanged,
                         &Appearance::dayIconChanged, &Appearance::nightIconChanged})
        connect(this, changed, this, &Appearance::effectiveIconChanged);
    // glassIsLight reads only the glass mode and systemDark, so theme signals are not connected
    // here.
    for (auto changed : {&Appearance::glassModeChanged, &Appearance::systemDarkChanged})
        connect(this, changed, this, &Appearance::glassIsLightChanged);
    // One signal for every change of a stored property; the derived ones follow
    // these, so they would only repeat it.
    StoredSetting::forwardEveryChange(this, QMetaMethod::fromSignal(&Appearance::changed));
    // Changes inside the colour and player parts are forwarded as this model's own changed signal,
    // so one connection hears every stored change.
    connect(&m_colors, &ThemeColors::changed, this, &Appearance::changed);
    connect(&m_player, &PlayerOptions::changed, this, &Appearance::changed);
}

template <>
Appearance& SharedInstance<Appearance>::fallback()
{
    // Kept for the life of the process, like the defaults it reads.
    static Appearance* const standard = new Appearance(Defaults::standard());
    return *standard;
}

// Every persisted setter writes its key, also when the value is unchanged.

void Appearance::setNightSwitch(bool on)
{
    StoredSetting::assign(this, m_nightSwitch, on, &Appearance::nightSwitchChanged);
    m_defaults.setBool(nightSwitchKey, on);
}

void Appearance::setDayTheme(ThemeStyle theme)
{
    StoredSetting::assign(this, m_dayTheme, theme, &Appearance::dayThemeChanged);
    m_defaults.setString(dayThemeKey, themeStyleText(theme));
}

void Appearance::setNightTheme(ThemeStyle theme)
{
    StoredSetting::assign(this, m_nightTheme, theme, &Appearance::nightThemeChanged);
    m_defaults.setString(nightThemeKey, themeStyleText(theme));
}

void Appearance::setGlassMode(GlassMode mode)
{
    StoredSetting::assign(this, m_glassMode, mode, &Appearance::glassModeChanged);
    m_defaults.setString(glassModeKey, glassModeText(mode));
}

void Appearance::setSystemDark(bool dark)
{
    // No defaults write: systemDark has no key and starts as true at each launch.
    StoredSetting::assign(this, m_systemDark, dark, &Appearance::systemDarkChanged);
}

void Appearance::setSystemGlassTint(double tint)
{
    // Taken as given; the 0...1 clamp is done by readSystemGlassTint, whose result
    // GlassTintWatcher passes in.
    StoredSetting::assign(this, m_systemGlassTint, tint, &Appearance::systemGlassTintChanged);
}

void Appearance::setDayIcon(AppIconStyle style)
{
    StoredSetting::assign(this, m_dayIcon, style, &Appearance::dayIconChanged);
    // The stored text is one appIconStyleFromText accepts. The constructor's day-icon read
    // compares texts itself, so a new style needs a case there too.
    m_defaults.setString(dayIconKey, appIconStyleText(style));
}

void Appearance::setNightIcon(AppIconStyle style)
{
    StoredSetting::assign(this, m_nightIcon, style, &Appearance::nightIconChanged);
    m_defaults.setString(nightIconKey, appIconStyleText(style));
}

bool Appearance::glassIsLight() const
{
    switch (m_glassMode) {
    case GlassMode::Light: return true;
    case GlassMode::Dark: return false;
    case GlassMode::Auto: break;
    }
    // Auto follows the system: light exactly when the system is not dark.
    return !m_systemDark;
}

double Appearance::readSystemGlassTint(const Defaults& defaults)
{
    // Worked values: absent gives 0.1, -0.5 gives 0, 1.7 gives 1 and 0.4 stays 0.4.
    const double tint = defaults.doubleValue(glassTintKey).value_or(0.1);
    // NaN is not a tint either: it falls to 0 with the non-positive values.
    if (!(tint > 0))
        return 0;
    return std::min(tint, 1.0);
}
