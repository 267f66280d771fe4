/*
 * Gives QML the now-playing bar's theme colours, each read fresh from the Palette functions with
 * the look on every call. One changed signal fires when the look changes or the system glass flag
 * flips; only face uses that flag.
 */
#include "NowPlayingBarColors.h"

#include "look/Appearance.h"
#include "look/ThemePalette.h"

NowPlayingBarColors::NowPlayingBarColors(Appearance& look, bool systemHasLiquidGlass, QObject* parent)
    : QObject(parent)
    , m_look(look)
    , m_systemGlass(systemHasLiquidGlass)
{
    connect(&m_look, &Appearance::changed, this, &NowPlayingBarColors::changed);
}

QColor NowPlayingBarColors::face() const
{
    return Palette::themeDisplayFace(m_look, m_systemGlass);
}

QColor NowPlayingBarColors::text() const
{
    return Palette::themeDisplayText(m_look);
}

QColor NowPlayingBarColors::edge() const
{
    return Palette::themeEdge(m_look);
}

QColor NowPlayingBarColors::ink() const
{
    return Palette::themeInk(m_look);
}

QColor NowPlayingBarColors::needle() const
{
    // The needle's accent is derived from the ink colour and the look.
    return Palette::themeAccent(Palette::themeInk(m_look), m_look);
}

void NowPlayingBarColors::setSystemHasLiquidGlass(bool has)
{
    // An unchanged flag emits nothing.
    if (has == m_systemGlass)
        return;
    m_systemGlass = has;
    Q_EMIT changed();
}
