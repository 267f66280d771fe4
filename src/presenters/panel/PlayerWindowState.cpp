/*
 * Holds the player window's pinned, mini and visible flags and emits each flag's signal only when
 * assignChanged reports a new value; only the pinned setter also writes to the defaults.
 */
#include "PlayerWindowState.h"

#include "radio/Changed.h"

PlayerWindowState::PlayerWindowState(Defaults& defaults, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_pinned(defaults.boolValue(pinnedKey).value_or(true))
    , m_mini(defaults.boolValue(miniKey).value_or(false))
{
}

void PlayerWindowState::setPinned(bool pinned)
{
    if (assignChanged(m_pinned, pinned))
        Q_EMIT pinnedChanged();
    m_defaults.setBool(pinnedKey, pinned);
}

void PlayerWindowState::setMini(bool mini)
{
    if (assignChanged(m_mini, mini))
        Q_EMIT miniChanged();
}

void PlayerWindowState::setVisible(bool visible)
{
    if (assignChanged(m_visible, visible))
        Q_EMIT visibleChanged();
}
