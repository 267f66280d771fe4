#pragma once

#include "look/CoverStyle.h"
#include "look/RGB.h"
#include "platform/process/SharedInstance.h"

#include <QObject>
#include <QString>

#include <optional>

class Defaults;

// The player's theme.
enum class ThemeStyle { Classic, Glass, Custom };
// How the Glass theme is drawn: after the system appearance, or always light or dark.
enum class GlassMode { Auto, Light, Dark };
// The application icon's style.
enum class AppIconStyle { Sky, OnAir, Wood };

// Stored by their texts ("classic", "glass", "custom"; "auto", "light", "dark";
// "sky", "onAir", "wood"), matched exactly; unknown text reads as none.
QString themeStyleText(ThemeStyle style);
std::optional<ThemeStyle> themeStyleFromText(const QString& text);
QString glassModeText(GlassMode mode);
std::optional<GlassMode> glassModeFromText(const QString& text);
QString appIconStyleText(AppIconStyle style);
std::optional<AppIconStyle> appIconStyleFromText(const QString& text);

// The application's one look model: themes by day and at night, the Glass and
// Custom colours, the default cover style, the player options and the icons.
// Every persisted property is written to the defaults at each assignment (also of
// an unchanged value); observers hear only of real changes. Main thread only.
class Appearance : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool nightSwitch READ nightSwitch WRITE setNightSwitch NOTIFY nightSwitchChanged)
    Q_PROPERTY(ThemeStyle dayTheme READ dayTheme WRITE setDayTheme NOTIFY dayThemeChanged)
    Q_PROPERTY(ThemeStyle nightTheme READ nightTheme WRITE setNightTheme NOTIFY nightThemeChanged)
    Q_PROPERTY(GlassMode glassMode READ glassMode WRITE setGlassMode NOTIFY glassModeChanged)
    Q_PROPERTY(bool systemDark READ systemDark WRITE setSystemDark NOTIFY systemDarkChanged)
    Q_PROPERTY(double systemGlassTint READ systemGlassTint WRITE setSystemGlassTint NOTIFY systemGlassTintChanged)
    Q_PROPERTY(RGB customColor READ customColor WRITE setCustomColor NOTIFY customColorChanged)
    Q_PROPERTY(bool customRampOn READ customRampOn WRITE setCustomRampOn NOTIFY customRampOnChanged)
    Q_PROPERTY(RGB customRampColor READ customRampColor WRITE setCustomRampColor NOTIFY customRampColorChanged)
    Q_PROPERTY(double customRampStart READ customRampStart WRITE setCustomRampStart NOTIFY customRampStartChanged)
    Q_PROPERTY(double customRampEnd READ customRampEnd WRITE setCustomRampEnd NOTIFY customRampEndChanged)
    Q_PROPERTY(RGB glassAccent READ glassAccent WRITE setGlassAccent NOTIFY glassAccentChanged)
    Q_PROPERTY(double customNoise READ customNoise WRITE setCustomNoise NOTIFY customNoiseChanged)
    Q_PROPERTY(CoverStyle coverStyle READ coverStyle WRITE setCoverStyle NOTIFY coverStyleChanged)
    Q_PROPERTY(bool menuBarPlayer READ menuBarPlayer WRITE setMenuBarPlayer NOTIFY menuBarPlayerChanged)
    Q_PROPERTY(bool playerVolume READ playerVolume WRITE setPlayerVolume NOTIFY playerVolumeChanged)
    Q_PROPERTY(bool splitTransport READ splitTransport WRITE setSplitTransport NOTIFY splitTransportChanged)
    Q_PROPERTY(AppIconStyle dayIcon READ dayIcon WRITE setDayIcon NOTIFY dayIconChanged)
    Q_PROPERTY(AppIconStyle nightIcon READ nightIcon WRITE setNightIcon NOTIFY nightIconChanged)
    Q_PROPERTY(ThemeStyle effectiveTheme READ effectiveTheme NOTIFY effectiveThemeChanged)
    Q_PROPERTY(AppIconStyle effectiveIcon READ effectiveIcon NOTIFY effectiveIconChanged)
    Q_PROPERTY(bool glassIsLight READ glassIsLight NOTIFY glassIsLightChanged)

public:
    // The keys, as the defaults hold them.
    static inline const QString nightSwitchKey = QStringLiteral("nightSwitch");
    static inline const QString dayThemeKey = QStringLiteral("theme");
    static inline const QString nightThemeKey = QStringLiteral("nightTheme");
    static inline const QString glassModeKey = QStringLiteral("glassMode");
    static inline const QString glassTintKey = QStringLiteral("NSGlassTintAmount");  // global domain
    static inline const QString customColorKey = QStringLiteral("customColor");
    static inline const QString customRampOnKey = QStringLiteral("customRampOn");
    static inline const QString customRampColorKey = QStringLiteral("customRampColor");
    static inline const QString customRampStartKey = QStringLiteral("customRampStart");
    static inline const QString customRampEndKey = QStringLiteral("customRampEnd");
    static inline const QString glassAccentKey = QStringLiteral("glassAccent");
    static inline const QString customNoiseKey = QStringLiteral("customNoise");
    static inline const QString coverStyleKey = QStringLiteral("coverStyle");
    static inline const QString menuBarPlayerKey = QStringLiteral("menuBarPlayer");
    static inline const QString playerVolumeKey = QStringLiteral("playerVolume");
    static inline const QString splitTransportKey = QStringLiteral("splitTransport");
    static inline const QString dayIconKey = QStringLiteral("appIcon");
    static inline const QString nightIconKey = QStringLiteral("nightIcon");
    // Read, never written: what earlier versions stored.
    static inline const QString legacyGlassKey = QStringLiteral("glass");
    static inline const QString legacyGradientKey = QStringLiteral("customGradient");
    static inline const QString legacyGradientColorKey = QStringLiteral("customGradientColor");

    // Reads every property from the store; writes nothing.
    explicit Appearance(Defaults& defaults, QObject* parent = nullptr);

    // The application's one look model (on the standard defaults, made on first
    // use), unless a test installed another.
    static Appearance& shared() { return SharedInstance<Appearance>::current(); }

    bool nightSwitch() const { return m_nightSwitch; }
    void setNightSwitch(bool on);
    ThemeStyle dayTheme() const { return m_dayTheme; }
    void setDayTheme(ThemeStyle theme);
    ThemeStyle nightTheme() const { return m_nightTheme; }
    void setNightTheme(ThemeStyle theme);
    GlassMode glassMode() const { return m_glassMode; }
    void setGlassMode(GlassMode mode);
    // Mirrors the system; never persisted.
    bool systemDark() const { return m_systemDark; }
    void setSystemDark(bool dark);
    double systemGlassTint() const { return m_systemGlassTint; }
    void setSystemGlassTint(double tint);
    RGB customColor() const { return m_customColor; }
    void setCustomColor(const RGB& colour);
    bool customRampOn() const { return m_customRampOn; }
    void setCustomRampOn(bool on);
    RGB customRampColor() const { return m_customRampColor; }
    void setCustomRampColor(const RGB& colour);
    double customRampStart() const { return m_customRampStart; }
    void setCustomRampStart(double position);
    double customRampEnd() const { return m_customRampEnd; }
    void setCustomRampEnd(double position);
    RGB glassAccent() const { return m_glassAccent; }
    void setGlassAccent(const RGB& colour);
    double customNoise() const { return m_customNoise; }
    void setCustomNoise(double noise);
    CoverStyle coverStyle() const { return m_coverStyle; }
    void setCoverStyle(CoverStyle style);
    // Not written here: the settings page writes its key itself.
    bool menuBarPlayer() const { return m_menuBarPlayer; }
    void setMenuBarPlayer(bool on);
    bool playerVolume() const { return m_playerVolume; }
    void setPlayerVolume(bool on);
    bool splitTransport() const { return m_splitTransport; }
    void setSplitTransport(bool on);
    AppIconStyle dayIcon() const { return m_dayIcon; }
    void setDayIcon(AppIconStyle style);
    AppIconStyle nightIcon() const { return m_nightIcon; }
    void setNightIcon(AppIconStyle style);

    // The night rule: the night theme and icon while the night switch is on and the
    // system is dark, else the day ones.
    bool nightRuleHolds() const { return m_nightSwitch && m_systemDark; }
    ThemeStyle effectiveTheme() const { return nightRuleHolds() ? m_nightTheme : m_dayTheme; }
    AppIconStyle effectiveIcon() const { return nightRuleHolds() ? m_nightIcon : m_dayIcon; }
    // Light for "light", dark for "dark", after the system for "auto"; the theme is not looked at.
    bool glassIsLight() const;

    // The system's glass tint: the number under "NSGlassTintAmount" (found through
    // the global domain), 0.1 when absent or not a number, clamped to 0...1.
    static double readSystemGlassTint(const Defaults& defaults);
    // The second Custom colour, with the migration from the earlier gradient keys.
    static RGB readCustomRampColor(const Defaults& defaults);
    static RGB defaultGlassAccent();
    static RGB defaultCustomColor();

Q_SIGNALS:
    // Any stored property changed (once per change): every palette colour may differ.
    void changed();
    void nightSwitchChanged();
    void dayThemeChanged();
    void nightThemeChanged();
    void glassModeChanged();
    void systemDarkChanged();
    void systemGlassTintChanged();
    void customColorChanged();
    void customRampOnChanged();
    void customRampColorChanged();
    void customRampStartChanged();
    void customRampEndChanged();
    void glassAccentChanged();
    void customNoiseChanged();
    void coverStyleChanged();
    void menuBarPlayerChanged();
    void playerVolumeChanged();
    void splitTransportChanged();
    void dayIconChanged();
    void nightIconChanged();
    // Derived: whenever a property they depend on changed (the value may be the same).
    void effectiveThemeChanged();
    void effectiveIconChanged();
    void glassIsLightChanged();

private:
    template <typename T>
    bool assign(T& field, const T& value, void (Appearance::*changed)());
    Defaults& m_defaults;

    bool m_nightSwitch = true;
    ThemeStyle m_dayTheme = ThemeStyle::Classic;
    ThemeStyle m_nightTheme = ThemeStyle::Classic;
    GlassMode m_glassMode = GlassMode::Auto;
    bool m_systemDark = true;
    double m_systemGlassTint = 0.1;
    RGB m_customColor;
    bool m_customRampOn = true;
    RGB m_customRampColor;
    double m_customRampStart = 0;
    double m_customRampEnd = 1.0;
    RGB m_glassAccent;
    double m_customNoise = 0;
    CoverStyle m_coverStyle = CoverStyle::AppleMusic;
    bool m_menuBarPlayer = true;
    bool m_playerVolume = true;
    bool m_splitTransport = false;
    AppIconStyle m_dayIcon = AppIconStyle::Sky;
    AppIconStyle m_nightIcon = AppIconStyle::OnAir;
};

template <>
Appearance& SharedInstance<Appearance>::fallback();
