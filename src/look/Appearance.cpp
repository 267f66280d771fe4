#include "Appearance.h"

#include "platform/files/Defaults.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QVariant>

#include <algorithm>

namespace {

std::optional<RGB> storedColour(const Defaults& defaults, const QString& key)
{
    const std::optional<QString> text = defaults.stringValue(key);
    return text ? RGB::fromText(*text) : std::nullopt;
}

// "theme" when it names a theme, else the earlier "glass" flag.
ThemeStyle storedDayTheme(const Defaults& defaults)
{
    if (const std::optional<QString> text = defaults.stringValue(Appearance::dayThemeKey)) {
        if (const std::optional<ThemeStyle> theme = themeStyleFromText(*text))
            return *theme;
    }
    return defaults.boolValue(Appearance::legacyGlassKey).value_or(false) ? ThemeStyle::Glass : ThemeStyle::Classic;
}

} // namespace

QString themeStyleText(ThemeStyle style)
{
    switch (style) {
    case ThemeStyle::Classic: return QStringLiteral("classic");
    case ThemeStyle::Glass: return QStringLiteral("glass");
    case ThemeStyle::Custom: return QStringLiteral("custom");
    }
    return {};
}

std::optional<ThemeStyle> themeStyleFromText(const QString& text)
{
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
    for (AppIconStyle style : {AppIconStyle::Sky, AppIconStyle::OnAir, AppIconStyle::Wood}) {
        if (text == appIconStyleText(style))
            return style;
    }
    return std::nullopt;
}

Appearance::Appearance(Defaults& defaults, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
{
    m_nightSwitch = defaults.boolValue(nightSwitchKey).value_or(true);
    m_dayTheme = storedDayTheme(defaults);
    const std::optional<QString> night = defaults.stringValue(nightThemeKey);
    const std::optional<ThemeStyle> nightTheme = night ? themeStyleFromText(*night) : std::nullopt;
    m_nightTheme = nightTheme.value_or(storedDayTheme(defaults));
    const std::optional<QString> mode = defaults.stringValue(glassModeKey);
    m_glassMode = (mode ? glassModeFromText(*mode) : std::nullopt).value_or(GlassMode::Auto);
    m_systemDark = true;
    m_systemGlassTint = readSystemGlassTint(defaults);
    m_customColor = storedColour(defaults, customColorKey).value_or(defaultCustomColor());

    if (const std::optional<bool> on = defaults.boolValue(customRampOnKey)) {
        m_customRampOn = *on;
    } else if (!defaults.exists(legacyGradientKey)) {
        m_customRampOn = true;
    } else {
        const std::optional<double> amount = defaults.doubleValue(legacyGradientKey);
        m_customRampOn = !amount || *amount > 0.01;
    }
    m_customRampColor = readCustomRampColor(defaults);
    m_customRampStart = defaults.doubleValue(customRampStartKey).value_or(0);
    m_customRampEnd = defaults.doubleValue(customRampEndKey).value_or(1.0);
    m_glassAccent = storedColour(defaults, glassAccentKey).value_or(defaultGlassAccent());
    m_customNoise = defaults.doubleValue(customNoiseKey).value_or(0);
    const std::optional<QString> cover = defaults.stringValue(coverStyleKey);
    const std::optional<CoverStyle> coverStyle = cover ? coverStyleFromText(*cover) : std::nullopt;
    m_coverStyle = coverStyle == CoverStyle::Mosaic || coverStyle == CoverStyle::Custom ? *coverStyle
                                                                                         : CoverStyle::AppleMusic;
    m_menuBarPlayer = defaults.boolValue(menuBarPlayerKey).value_or(true);
    m_playerVolume = defaults.boolValue(playerVolumeKey).value_or(true);
    m_splitTransport = defaults.boolValue(splitTransportKey).value_or(false);

    const std::optional<QString> dayIcon = defaults.stringValue(dayIconKey);
    m_dayIcon = dayIcon == QLatin1String("onAir") ? AppIconStyle::OnAir
        : dayIcon == QLatin1String("wood")        ? AppIconStyle::Wood
                                                  : AppIconStyle::Sky;
    const std::optional<QString> nightIcon = defaults.stringValue(nightIconKey);
    const std::optional<AppIconStyle> storedNightIcon = nightIcon ? appIconStyleFromText(*nightIcon) : std::nullopt;
    m_nightIcon = storedNightIcon.value_or(dayIcon == QLatin1String("wood") ? AppIconStyle::Wood : AppIconStyle::OnAir);

    // The derived values follow the properties they are computed from.
    for (auto changed : {&Appearance::nightSwitchChanged, &Appearance::systemDarkChanged,
                         &Appearance::dayThemeChanged, &Appearance::nightThemeChanged})
        connect(this, changed, this, &Appearance::effectiveThemeChanged);
    for (auto changed : {&Appearance::nightSwitchChanged, &Appearance::systemDarkChanged,
                         &Appearance::dayIconChanged, &Appearance::nightIconChanged})
        connect(this, changed, this, &Appearance::effectiveIconChanged);
    for (auto changed : {&Appearance::glassModeChanged, &Appearance::systemDarkChanged})
        connect(this, changed, this, &Appearance::glassIsLightChanged);
    // One signal for every change of a stored property; the derived ones follow
    // these, so they would only repeat it.
    const QMetaObject* meta = metaObject();
    const QMetaMethod anyChange = QMetaMethod::fromSignal(&Appearance::changed);
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.isWritable() && property.hasNotifySignal())
            connect(this, property.notifySignal(), this, anyChange);
    }
}

template <>
Appearance& SharedInstance<Appearance>::fallback()
{
    // Kept for the life of the process, like the defaults it reads.
    static Appearance* const standard = new Appearance(Defaults::standard());
    return *standard;
}

template <typename T>
bool Appearance::assign(T& field, const T& value, void (Appearance::*changed)())
{
    if (field == value)
        return false;
    field = value;
    Q_EMIT(this->*changed)();
    return true;
}

// Every persisted setter writes its key, also when the value is unchanged.

void Appearance::setNightSwitch(bool on)
{
    assign(m_nightSwitch, on, &Appearance::nightSwitchChanged);
    m_defaults.setBool(nightSwitchKey, on);
}

void Appearance::setDayTheme(ThemeStyle theme)
{
    assign(m_dayTheme, theme, &Appearance::dayThemeChanged);
    m_defaults.setString(dayThemeKey, themeStyleText(theme));
}

void Appearance::setNightTheme(ThemeStyle theme)
{
    assign(m_nightTheme, theme, &Appearance::nightThemeChanged);
    m_defaults.setString(nightThemeKey, themeStyleText(theme));
}

void Appearance::setGlassMode(GlassMode mode)
{
    assign(m_glassMode, mode, &Appearance::glassModeChanged);
    m_defaults.setString(glassModeKey, glassModeText(mode));
}

void Appearance::setSystemDark(bool dark)
{
    assign(m_systemDark, dark, &Appearance::systemDarkChanged);
}

void Appearance::setSystemGlassTint(double tint)
{
    assign(m_systemGlassTint, tint, &Appearance::systemGlassTintChanged);
}

void Appearance::setCustomColor(const RGB& colour)
{
    assign(m_customColor, colour, &Appearance::customColorChanged);
    m_defaults.setString(customColorKey, colour.text());
}

void Appearance::setCustomRampOn(bool on)
{
    assign(m_customRampOn, on, &Appearance::customRampOnChanged);
    m_defaults.setBool(customRampOnKey, on);
}

void Appearance::setCustomRampColor(const RGB& colour)
{
    assign(m_customRampColor, colour, &Appearance::customRampColorChanged);
    m_defaults.setString(customRampColorKey, colour.text());
}

void Appearance::setCustomRampStart(double position)
{
    assign(m_customRampStart, position, &Appearance::customRampStartChanged);
    m_defaults.setDouble(customRampStartKey, position);
}

void Appearance::setCustomRampEnd(double position)
{
    assign(m_customRampEnd, position, &Appearance::customRampEndChanged);
    m_defaults.setDouble(customRampEndKey, position);
}

void Appearance::setGlassAccent(const RGB& colour)
{
    assign(m_glassAccent, colour, &Appearance::glassAccentChanged);
    m_defaults.setString(glassAccentKey, colour.text());
}

void Appearance::setCustomNoise(double noise)
{
    assign(m_customNoise, noise, &Appearance::customNoiseChanged);
    m_defaults.setDouble(customNoiseKey, noise);
}

void Appearance::setCoverStyle(CoverStyle style)
{
    assign(m_coverStyle, style, &Appearance::coverStyleChanged);
    m_defaults.setString(coverStyleKey, coverStyleText(style));
}

void Appearance::setMenuBarPlayer(bool on)
{
    assign(m_menuBarPlayer, on, &Appearance::menuBarPlayerChanged);
}

void Appearance::setPlayerVolume(bool on)
{
    assign(m_playerVolume, on, &Appearance::playerVolumeChanged);
    m_defaults.setBool(playerVolumeKey, on);
}

void Appearance::setSplitTransport(bool on)
{
    assign(m_splitTransport, on, &Appearance::splitTransportChanged);
    m_defaults.setBool(splitTransportKey, on);
}

void Appearance::setDayIcon(AppIconStyle style)
{
    assign(m_dayIcon, style, &Appearance::dayIconChanged);
    m_defaults.setString(dayIconKey, appIconStyleText(style));
}

void Appearance::setNightIcon(AppIconStyle style)
{
    assign(m_nightIcon, style, &Appearance::nightIconChanged);
    m_defaults.setString(nightIconKey, appIconStyleText(style));
}

bool Appearance::glassIsLight() const
{
    switch (m_glassMode) {
    case GlassMode::Light: return true;
    case GlassMode::Dark: return false;
    case GlassMode::Auto: break;
    }
    return !m_systemDark;
}

double Appearance::readSystemGlassTint(const Defaults& defaults)
{
    const double tint = defaults.doubleValue(glassTintKey).value_or(0.1);
    // NaN is not a tint either: it falls to 0 with the non-positive values.
    if (!(tint > 0))
        return 0;
    return std::min(tint, 1.0);
}

RGB Appearance::readCustomRampColor(const Defaults& defaults)
{
    if (const std::optional<RGB> stored = storedColour(defaults, customRampColorKey))
        return *stored;
    const RGB base = storedColour(defaults, customColorKey).value_or(defaultCustomColor());
    const double amount = defaults.doubleValue(legacyGradientKey).value_or(0.5);
    if (const std::optional<RGB> toward = storedColour(defaults, legacyGradientColorKey))
        return mixRGB(base, *toward, amount);
    return mixRGB(base, whiteRGB, amount * 0.85);
}

RGB Appearance::defaultGlassAccent()
{
    static const RGB accent = RGB::fromHex("FFB2C6");
    return accent;
}

RGB Appearance::defaultCustomColor()
{
    static const RGB colour = RGB::fromHex("5B8DEF");
    return colour;
}
