/*
 * Turns the Appearance model into the Themes page's slot and card lists, and writes each choice
 * straight back into it. The lists are rebuilt on every read from Appearance getters. The single
 * changed signal follows Appearance's change and glass-lightness signals, so the page re-reads
 * everything at once. Icon choices and the night switch also call applyIcon, which by default runs
 * AppIcon::apply on the same look.
 */
#include "LookPagePresenter.h"

#include "CallIfSet.h"
#include "look/AppIcon.h"
#include "look/Appearance.h"

#include <QVariantMap>

namespace {

// The names shown on the theme cards; the empty fallback only covers values outside the three
// cases.
const char* themeName(ThemeStyle style)
{
    switch (style) {
    case ThemeStyle::Classic:
        return "Classic";
    case ThemeStyle::Glass:
        return "Glass";
    case ThemeStyle::Custom:
        return "Custom";
    }
    return "";
}

const char* iconName(AppIconStyle style)
{
    switch (style) {
    case AppIconStyle::Sky:
        return "Sky";
    case AppIconStyle::OnAir:
        return "On Air";
    case AppIconStyle::Wood:
        return "Wood";
    }
    return "";
}

// Only the Sky icon's caption depends on whether the slot's theme is Custom.
QString iconCaption(AppIconStyle style, bool custom)
{
    switch (style) {
    case AppIconStyle::Sky:
        return custom ? QStringLiteral("In your Custom color") : QStringLiteral("The dusk sky");
    case AppIconStyle::OnAir:
        return QStringLiteral("Cream radio, dark sky");
    case AppIconStyle::Wood:
        return QStringLiteral("The radio on wood");
    }
    return {};
}

// One card as a map of the keys QML reads; style carries the enum's integer, which chooseTheme or
// chooseIcon takes back.
QVariantMap card(int style, const QString& name, const QString& caption, bool selected, bool custom)
{
    return {{QStringLiteral("style"), style},
            {QStringLiteral("name"), name},
            {QStringLiteral("caption"), caption},
            {QStringLiteral("selected"), selected},
            {QStringLiteral("custom"), custom}};
}

QVariantMap slot(bool night, const QString& label, const QString& symbol)
{
    return {{QStringLiteral("night"), night}, {QStringLiteral("label"), label}, {QStringLiteral("symbol"), symbol}};
}

} // namespace

LookPagePresenter::LookPagePresenter(Appearance& look, SettingsActions actions, QObject* parent)
    : QObject(parent)
    , applyIcon([&look] { AppIcon::apply(false, look); })
    , m_look(look)
    , m_actions(std::move(actions))
{
    connect(&look, &Appearance::changed, this, &LookPagePresenter::changed);
    connect(&look, &Appearance::glassIsLightChanged, this, &LookPagePresenter::changed);
}

bool LookPagePresenter::nightSwitch() const
{
    return m_look.nightSwitch();
}

// Without the night switch there is one unlabelled day slot; with it, a Day slot then a Night
// slot, each with its label and symbol name.
QVariantList LookPagePresenter::slotList() const
{
    if (!nightSwitch())
        return {slot(false, {}, {})};
    return {slot(false, QStringLiteral("Day"), QStringLiteral("sun.max.fill")),
            slot(true, QStringLiteral("Night"), QStringLiteral("moon.fill"))};
}

int LookPagePresenter::glassMode() const
{
    return int(m_look.glassMode());
}

QColor LookPagePresenter::glassAccent() const
{
    return m_look.colors().glassAccent().color();
}

QVariantList LookPagePresenter::themeCards(bool night) const
{
    const ThemeStyle chosen = night ? m_look.nightTheme() : m_look.dayTheme();
    QVariantList cards;
    // Three cards in fixed order; the one matching the slot's stored theme is marked selected.
    for (ThemeStyle style : {ThemeStyle::Classic, ThemeStyle::Glass, ThemeStyle::Custom})
        cards.append(card(int(style), QString::fromLatin1(themeName(style)), {}, style == chosen, false));
    return cards;
}

QVariantList LookPagePresenter::iconCards(bool night) const
{
    const AppIconStyle chosen = night ? m_look.nightIcon() : m_look.dayIcon();
    // A card knows whether its slot's theme is Custom, which changes the Sky caption and sets the
    // custom flag.
    const bool custom = (night ? m_look.nightTheme() : m_look.dayTheme()) == ThemeStyle::Custom;
    QVariantList cards;
    for (AppIconStyle style : {AppIconStyle::Sky, AppIconStyle::OnAir, AppIconStyle::Wood})
        cards.append(card(int(style), QString::fromLatin1(iconName(style)), iconCaption(style, custom),
                          style == chosen, custom));
    return cards;
}

void LookPagePresenter::setNightSwitch(bool on)
{
    m_look.setNightSwitch(on);
    // Toggling the switch can change which icon is in effect now, so the icon is applied again.
    callIfSet(applyIcon);
}

void LookPagePresenter::chooseTheme(bool night, int style)
{
    // The integers come from QML; anything outside Classic to Custom, for example 7, is ignored
    // rather than cast into the enum.
    if (style < int(ThemeStyle::Classic) || style > int(ThemeStyle::Custom))
        return;
    if (night)
        m_look.setNightTheme(ThemeStyle(style));
    else
        m_look.setDayTheme(ThemeStyle(style));
}

void LookPagePresenter::chooseIcon(bool night, int style)
{
    if (style < int(AppIconStyle::Sky) || style > int(AppIconStyle::Wood))
        return;
    if (night)
        m_look.setNightIcon(AppIconStyle(style));
    else
        m_look.setDayIcon(AppIconStyle(style));
    // Unlike chooseTheme, an icon choice puts the icon in effect at once.
    callIfSet(applyIcon);
}

void LookPagePresenter::setGlassMode(int mode)
{
    // Modes outside Auto to Dark that come from QML are dropped without effect.
    if (mode >= int(GlassMode::Auto) && mode <= int(GlassMode::Dark))
        m_look.setGlassMode(GlassMode(mode));
}

void LookPagePresenter::editAccent()
{
    callIfSet(m_actions.openAccentPicker);
}

void LookPagePresenter::editCustomColors()
{
    callIfSet(m_actions.openColorPicker);
}
