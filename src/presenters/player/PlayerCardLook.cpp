/*
 * Computes the card's corner radius, border and ink from the shared appearance and a glass flag
 * fixed at construction. Every getter recomputes on demand, so one relayed signal covers them all.
 */
#include "PlayerCardLook.h"

#include "look/Appearance.h"
#include "look/ThemePalette.h"
#include "presenters/player/BackdropPresenter.h"

PlayerCardLook::PlayerCardLook(const Appearance& look, bool systemHasLiquidGlass, QObject* parent)
    : QObject(parent)
    , m_look(look)
    , m_systemHasLiquidGlass(systemHasLiquidGlass)
{
    // The appearance is held by reference and must outlive this object.
    connect(&look, &Appearance::changed, this, &PlayerCardLook::changed);
}

bool PlayerCardLook::liquidGlass() const
{
    return Palette::usesLiquidGlass(m_look, m_systemHasLiquidGlass);
}

double PlayerCardLook::cornerRadius() const { return Backdrop::cardCornerRadius(liquidGlass()); }
QColor PlayerCardLook::border() const { return Backdrop::cardBorder(m_look, liquidGlass()); }
double PlayerCardLook::borderWidth() const { return Backdrop::cardBorderWidth; }
QColor PlayerCardLook::ink() const { return Palette::themeInk(m_look); }
