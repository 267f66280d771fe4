/*
 * Backs the mini player's expand dot. Its outline follows the current theme through the title
 * bar's dot rules, its hover is kept in the shared player hover rather than here, and a click
 * calls the owner's expand callback. Dot-hover changes and look changes are relayed so the view
 * rereads `symbolShown` and the outline.
 */
#include "MiniPlayerExpandDot.h"

#include "presenters/player/PlayerHover.h"
#include "presenters/player/TitleBarPresenter.h"

#include "look/Appearance.h"
#include "look/ThemePalette.h"

#include <utility>

MiniPlayerExpandDot::MiniPlayerExpandDot(PlayerHover& hover, std::function<void()> expand, Appearance& look,
                                         QObject* parent)
    : QObject(parent)
    , m_hover(hover)
    , m_expand(std::move(expand))
    , m_look(look)
{
    // `symbolShown` reads the shared hover's dots flag, so each change to it is relayed, whoever
    // set it.
    connect(&hover, &PlayerHover::dotsChanged, this, &MiniPlayerExpandDot::symbolShownChanged);
    connect(&m_look, &Appearance::changed, this, &MiniPlayerExpandDot::lookChanged);
}

double MiniPlayerExpandDot::symbolSize() const { return TitleBarLook::dotSymbolSize(symbol()); }

QSizeF MiniPlayerExpandDot::hitPadding()
{
    return TitleBarLook::hitSize(TitleBarLook::windowDotPadding(true));
}

double MiniPlayerExpandDot::diameter() { return TitleBarLook::dotSize; }

bool MiniPlayerExpandDot::symbolShown() const { return m_hover.dots(); }

QColor MiniPlayerExpandDot::outline() const
{
    // Recomputed from the effective theme and its edge colour on each read; `lookChanged` tells
    // the view when to read again.
    return TitleBarLook::dotOutline(true, m_look.effectiveTheme(), Palette::themeEdge(m_look));
}

double MiniPlayerExpandDot::outlineWidth() const
{
    return TitleBarLook::dotOutlineWidth(true, m_look.effectiveTheme());
}

void MiniPlayerExpandDot::setHovered(bool hovered)
{
    // The hover is written to the shared player hover; `symbolShown` then reads it back from
    // there.
    m_hover.setDots(hovered);
}

void MiniPlayerExpandDot::activate()
{
    // With no callback a click does nothing.
    if (m_expand)
        m_expand();
}
