/*
 * Stores the two pointer flags and emits each signal only when its flag actually flips.
 */
#include "presenters/player/PlayerHover.h"

void PlayerHover::setPlayer(bool over)
{
    if (over == m_player)
        return;
    m_player = over;
    Q_EMIT playerChanged();
}

void PlayerHover::setDots(bool over)
{
    if (over == m_dots)
        return;
    m_dots = over;
    Q_EMIT dotsChanged();
}

void PlayerHover::forget()
{
    setDots(false);
    setPlayer(false);
}
