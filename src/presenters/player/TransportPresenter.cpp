/*
 * Derives the transport key's width, help, face, inks and symbol opacities from the tuner's power
 * state and the split-transport option. Presses go straight to the tuner, and any change to either
 * input comes back to the view as one changed signal.
 */
#include "presenters/player/TransportPresenter.h"

#include "look/ThemePalette.h"
#include "presenters/player/KeyStyle.h"
#include "radio/Tuner.h"

#include <cmath>

TransportPresenter::TransportPresenter(Tuner& tuner, Appearance& look, QObject* parent)
    : QObject(parent), m_tuner(tuner), m_look(look)
{
    const auto update = [this] { Q_EMIT changed(); };
    connect(&m_tuner, &Tuner::isOnChanged, this, update);
    connect(&look.player(), &PlayerOptions::splitTransportChanged, this, update);
    connect(&look, &Appearance::changed, this, update);
}

bool TransportPresenter::split() const { return m_look.player().splitTransport(); }
bool TransportPresenter::isOn() const { return m_tuner.isOn(); }

QString TransportPresenter::help() const
{
    // Only the single key has help text, so the split halves get an empty string.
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
    // The single key's stop symbol only shows while on, over the lit face. The split stop half
    // sits on an unlit face.
    return split() ? Palette::themeInk(m_look) : KeyStyle::litKeyInk(m_look);
}

// When split, both symbols stay at 1. The single key shows play at 1 while off and stop at 1 while
// on, so they swap.
double TransportPresenter::playOpacity() const { return split() || !isOn() ? 1 : 0; }
double TransportPresenter::stopOpacity() const { return split() || isOn() ? 1 : 0; }

// 0.25 s rounds to 250 ms.
int TransportPresenter::litMilliseconds() { return int(std::lround(litSeconds * 1000)); }

void TransportPresenter::setPairPressed(bool pressed)
{
    // Setting the same value again emits nothing.
    if (m_pairPressed == pressed)
        return;
    m_pairPressed = pressed;
    Q_EMIT pairPressedChanged();
}

void TransportPresenter::press() { m_tuner.togglePower(); }
void TransportPresenter::pressPlay() { m_tuner.switchOn(); }
void TransportPresenter::pressStop() { m_tuner.turnOff(); }
