/*
 * Builds the picker's control descriptions once, at construction, from the Liquid Glass answer;
 * the two wells share the edge colour and differ only in dimming, the two buttons only in
 * prominence.
 */
#include "ColorPickerStyle.h"

#include "look/SystemFont.h"
#include "look/ThemePalette.h"

#include <QFontDatabase>

ColorPickerStyle::ColorPickerStyle(bool hasLiquidGlass, double field, QObject* parent)
    : QObject(parent)
    , m_liquidGlass(hasLiquidGlass)
    , m_field(field)
    , m_surface(PickerControls::surface(hasLiquidGlass))
    , m_well(PickerControls::well(edge(), false, hasLiquidGlass))
    , m_dimWell(PickerControls::well(edge(), true, hasLiquidGlass))
    , m_button(PickerControls::button(false, hasLiquidGlass))
    , m_prominent(PickerControls::button(true, hasLiquidGlass))
{
}

QFont ColorPickerStyle::fieldFont()
{
    QFont font = SystemFont::font(11);
    // Keeps the system font's 11 pt settings but takes the fixed-width family, with a monospace
    // hint for Qt's font matching.
    font.setFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    font.setStyleHint(QFont::Monospace);
    return font;
}

QColor ColorPickerStyle::ink()
{
    return PickerControls::white(0.92);
}

QColor ColorPickerStyle::dim()
{
    return PickerControls::white(0.6);
}

QColor ColorPickerStyle::edge()
{
    return PickerControls::white(0.17);
}

QColor ColorPickerStyle::pink()
{
    return Palette::accentPink().color();
}
