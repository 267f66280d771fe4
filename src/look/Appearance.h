#pragma once

#include "look/AppearanceKeys.h"
#include "look/PlayerOptions.h"
#include "look/ThemeColors.h"
#include "platform/SharedInstance.h"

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

// The application's one look model: themes by day and at night, the icons, the
// system's appearance they follow and what derives from them; the Glass and
// Custom colours (`colors`) and the player's options (`player`) are parts of
// their own. Every persisted property is written to the defaults at each
// assignment (also of an unchanged value); observers hear only of real changes.
// Main thread only.
class Appearance : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool nightSwitch READ nightSwitch WRITE setNightSwitch NOTIFY nightSwitchChanged)
    Q_PROPERTY(ThemeStyle dayTheme READ dayTheme WRITE setDayTheme NOTIFY dayThemeChanged)
    Q_PROPERTY(ThemeStyle nightTheme READ nightTheme WRITE setNightTheme NOTIFY nightThemeChanged)
    Q_PROPERTY(GlassMode glassMode READ glassMode WRITE setGlassMode NOTIFY glassModeChanged)
    Q_PROPERTY(bool systemDark READ systemDark WRITE setSystemDark NOTIFY systemDarkChanged)
    Q_PROPERTY(double systemGlassTint READ systemGlassTint WRITE setSystemGlassTint NOTIFY systemGlassTintChanged)
    Q_PROPERTY(AppIconStyle dayIcon READ dayIcon WRITE setDayIcon NOTIFY dayIconChanged)
    Q_PROPERTY(AppIconStyle nightIcon READ nightIcon WRITE setNightIcon NOTIFY nightIconChanged)
    Q_PROPERTY(ThemeStyle effectiveTheme READ effectiveTheme NOTIFY effectiveThemeChanged)
    Q_PROPERTY(AppIconStyle effectiveIcon READ effectiveIcon NOTIFY effectiveIconChanged)
    Q_PROPERTY(bool glassIsLight READ glassIsLight NOTIFY glassIsLightChanged)

public:
    // Reads every property from the store; writes nothing.
    explicit Appearance(Defaults& defaults, QObject* parent = nullptr);

    // The application's one look model (on the standard defaults, made on first
    // use), unless a test installed another.
    static Appearance& shared() { return SharedInstance<Appearance>::current(); }

    ThemeColors& colors() { return m_colors; }
    const ThemeColors& colors() const { return m_colors; }
    PlayerOptions& player() { return m_player; }
    const PlayerOptions& player() const { return m_player; }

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

Q_SIGNALS:
    // Any stored property changed (once per change), also of its parts: every
    // palette colour may differ.
    void changed();
    void nightSwitchChanged();
    void dayThemeChanged();
    void nightThemeChanged();
    void glassModeChanged();
    void systemDarkChanged();
    void systemGlassTintChanged();
    void dayIconChanged();
    void nightIconChanged();
    // Derived: whenever a property they depend on changed (the value may be the same).
    void effectiveThemeChanged();
    void effectiveIconChanged();
    void glassIsLightChanged();

private:
    Defaults& m_defaults;
    ThemeColors m_colors;
    PlayerOptions m_player;

    bool m_nightSwitch = true;
    ThemeStyle m_dayTheme = ThemeStyle::Classic;
    ThemeStyle m_nightTheme = ThemeStyle::Classic;
    GlassMode m_glassMode = GlassMode::Auto;
    bool m_systemDark = true;
    double m_systemGlassTint = 0.1;
    AppIconStyle m_dayIcon = AppIconStyle::Sky;
    AppIconStyle m_nightIcon = AppIconStyle::OnAir;
};

template <>
Appearance& SharedInstance<Appearance>::fallback();
