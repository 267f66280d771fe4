#include "presenters/player/KeyStyle.h"

#include "look/ThemePalette.h"
#include "radio/Radio.h"

#include <cmath>

namespace KeyStyle {

QColor litKeyInk(const Appearance& look)
{
    switch (look.effectiveTheme()) {
    case ThemeStyle::Classic: return Palette::themeInk(look);
    case ThemeStyle::Glass: return Palette::accentKeyInk(look);
    case ThemeStyle::Custom: return Palette::customShade(Palette::customInk(look), 0, 0.55, look);
    }
    return Palette::themeInk(look);
}

Colours colours(const Appearance& look, bool systemHasLiquidGlass)
{
    Colours c;
    c.face = Palette::themeKeyFace(look, systemHasLiquidGlass);
    c.lit = Palette::themeKeyLit(look);
    c.edge = Palette::themeEdge(look);
    c.base = Palette::themeKeyShadow(look);
    c.ink = Palette::themeInk(look);
    c.litInk = litKeyInk(look);
    const bool glass = Palette::usesLiquidGlass(look, systemHasLiquidGlass);
    c.drawsOutline = !glass;
    c.drawsBase = !glass;
    return c;
}

Body body(bool pressed, ThemeStyle theme, bool usesLiquidGlass)
{
    const bool glassTheme = theme == ThemeStyle::Glass;
    Body b;
    b.glassCapsule = usesLiquidGlass;
    // The capsule has no base to drop onto; the offset only matters on the printed path.
    b.faceOffset = (pressed && !glassTheme && !usesLiquidGlass) ? baseOffset : 0;
    b.scale = (pressed && glassTheme) ? pressedScale : 1;
    return b;
}

double pressSeconds(bool pressed)
{
    return pressed ? pressDownSeconds : pressUpSeconds;
}

double glassTintOpacity(double systemGlassTint)
{
    return 0.16 + 0.6 * systemGlassTint;
}

double halfKeyOverlayOpacity(bool pressed)
{
    return pressed ? halfKeyPressedOverlay : 0;
}


} // namespace KeyStyle

KeyLook::KeyLook(Appearance& look, bool systemHasLiquidGlass, QObject* parent)
    : QObject(parent), m_look(look), m_systemHasLiquidGlass(systemHasLiquidGlass)
{
    connect(&look, &Appearance::changed, this, &KeyLook::changed);
}

KeyStyle::Body KeyLook::pressedBody() const
{
    return KeyStyle::body(true, m_look.effectiveTheme(), Palette::usesLiquidGlass(m_look, m_systemHasLiquidGlass));
}

double KeyLook::pressedOffset() const { return pressedBody().faceOffset; }
double KeyLook::pressedScale() const { return pressedBody().scale; }

QColor KeyLook::halfKeyOverlay() const
{
    QColor overlay = Palette::themeInk(m_look);
    overlay.setAlphaF(overlay.alphaF() * float(KeyStyle::halfKeyPressedOverlay));
    return overlay;
}

int KeyLook::pressMilliseconds(bool pressed) const
{
    return int(std::lround(KeyStyle::pressSeconds(pressed) * 1000));
}

TransportPresenter::TransportPresenter(Radio& radio, Appearance& look, QObject* parent)
    : QObject(parent), m_radio(radio), m_look(look)
{
    const auto update = [this] { Q_EMIT changed(); };
    connect(&radio, &Radio::isOnChanged, this, update);
    connect(&look, &Appearance::splitTransportChanged, this, update);
    connect(&look, &Appearance::changed, this, update);
}

bool TransportPresenter::split() const { return m_look.splitTransport(); }
bool TransportPresenter::isOn() const { return m_radio.isOn(); }

QString TransportPresenter::help() const
{
    if (split())
        return {};
    return isOn() ? QStringLiteral("Stop") : QStringLiteral("Play");
}

QColor TransportPresenter::face() const
{
    return isOn() ? Palette::themeKeyLit(m_look) : Palette::themeKeyFace(m_look);
}

QColor TransportPresenter::edge() const { return Palette::themeEdge(m_look); }

QColor TransportPresenter::playInk() const
{
    // The single key's play symbol only shows while off, in the plain ink.
    if (split() && isOn())
        return KeyStyle::litKeyInk(m_look);
    return Palette::themeInk(m_look);
}

QColor TransportPresenter::stopInk() const
{
    return split() ? Palette::themeInk(m_look) : KeyStyle::litKeyInk(m_look);
}

double TransportPresenter::playOpacity() const { return split() || !isOn() ? 1 : 0; }
double TransportPresenter::stopOpacity() const { return split() || isOn() ? 1 : 0; }

void TransportPresenter::setPairPressed(bool pressed)
{
    if (m_pairPressed == pressed)
        return;
    m_pairPressed = pressed;
    Q_EMIT pairPressedChanged();
}

void TransportPresenter::press() { m_radio.togglePower(); }
void TransportPresenter::pressPlay() { m_radio.switchOn(); }
void TransportPresenter::pressStop() { m_radio.turnOff(); }

ShufflePresenter::ShufflePresenter(Radio& radio, Appearance& look, QObject* parent)
    : QObject(parent), m_radio(radio), m_look(look)
{
    const auto update = [this] { Q_EMIT changed(); };
    connect(&radio, &Radio::shuffleChanged, this, update);
    connect(&radio, &Radio::playerHoverChanged, this, update);
    connect(&look, &Appearance::changed, this, update);
}

QString ShufflePresenter::helpText(bool on)
{
    return on ? QStringLiteral("Shuffle is on: stations play their songs mixed up")
              : QStringLiteral("Shuffle: stations play their songs mixed up");
}

QString ShufflePresenter::accessibleValueText(bool on)
{
    return on ? QStringLiteral("On") : QStringLiteral("Off");
}

bool ShufflePresenter::on() const { return m_radio.shuffle(); }
bool ShufflePresenter::shown() const { return m_radio.playerHover(); }

QColor ShufflePresenter::colour() const
{
    return on() ? dotColour() : Palette::themeInk(m_look);
}

QColor ShufflePresenter::dotColour() const
{
    return Palette::themeAccent(Palette::customAccent(m_look).color(), m_look);
}

void ShufflePresenter::toggle() { m_radio.setShuffle(!on()); }
