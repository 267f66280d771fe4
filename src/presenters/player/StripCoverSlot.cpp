/*
 * Stores a slot's new cover and place, and emits each signal only for the half that differs.
 */
#include "StripCoverSlot.h"

bool StripCoverSlot::show(const Cover& cover, const Place& place)
{
    const bool coverMoved = cover != m_cover;
    const bool placeMoved = place != m_place;
    m_cover = cover;
    m_place = place;
    if (coverMoved)
        Q_EMIT coverChanged();
    if (placeMoved)
        Q_EMIT placeChanged();
    return coverMoved || placeMoved;
}
