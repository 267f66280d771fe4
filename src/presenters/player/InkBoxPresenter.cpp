/*
 * Exposes the shared key style to QML for the current look: colours are recomputed from the look
 * on every read, the pressed geometry comes from the key body of a held key, and look changes are
 * relayed so the view rereads them.
 */
#include "presenters/player/InkBoxPresenter.h"

#include "look/ThemePalette.h"

#include <cmath>

InkBoxPresenter::InkBoxPresenter(Appearance& look, bool systemHasLiquidGlass, QObject* parent)
    : QObject(parent), m_look(look), m_systemHasLiquidGlass(systemHasLiquidGlass)
{
    connect(&look, &Appearance::changed, this, &InkBoxPresenter::changed);
}

KeyStyle::Body InkBoxPresenter::pressedBody() const
{
    return KeyStyle::body(true, m_look.effectiveTheme(), Palette::usesLiquidGlass(m_look, m_systemHasLiquidGlass));
}

double InkBoxPresenter::pressedOffset() const { return pressedBody().faceOffset; }
double InkBoxPresenter::pressedScale() const { return pressedBody().scale; }

QColor InkBoxPresenter::halfKeyOverlay() const
{
    QColor overlay = Palette::themeInk(m_look);
    // The overlay keeps the ink's own alpha and scales it: ink at alpha 1 gives 0.14, ink at 0.5
    // gives 0.07.
    overlay.setAlphaF(overlay.alphaF() * float(KeyStyle::halfKeyPressedOverlay));
    return overlay;
}

int InkBoxPresenter::pressMilliseconds(bool pressed) const
{
    // Seconds become whole milliseconds: 0.04 down gives 40, 0.14 up gives 140.
    return int(std::lround(KeyStyle::pressSeconds(pressed) * 1000));
}
