#include "presenters/player/ShownCover.h"

bool ShownCover::want(const QString& station, const StationCoverPresenter::Cover& cover)
{
    // The stations change by the dozen while a library arrives, most of them not this
    // one's: a cover that is to show what it shows is left as it is.
    if (station == m_station && cover.content == m_wanted.content
        && cover.picture.cacheKey() == m_wanted.picture.cacheKey() && cover.initials == m_wanted.initials)
        return false;
    if (station != m_station) {
        m_shown = {Content::Initials, QImage(), cover.initials};
        m_cardPicture = 0;
    }
    m_station = station;
    m_wanted = cover;
    return true;
}

ShownCover::Shown ShownCover::shown(CoverCards& cards, const CoverCard& look)
{
    m_waiting = false;
    if (m_wanted.content != Content::Picture) {
        m_shown = {m_wanted.content, QImage(), m_wanted.initials};
        m_cardPicture = 0;
        return m_shown;
    }
    // Being decoded: what the station showed before, until the picture comes.
    if (m_wanted.picture.isNull())
        return m_shown;
    const qint64 picture = m_wanted.picture.cacheKey();
    // The card drawn last is the one wanted: kept here, whatever the shared cards dropped.
    if (m_cardPicture == picture && m_cardLook == look && m_shown.content == Content::Picture)
        return m_shown;
    const QImage card = cards.card(m_wanted.picture, look);
    if (!card.isNull()) {
        m_shown = {Content::Picture, card, QString()};
        m_cardPicture = picture;
        m_cardLook = look;
        return m_shown;
    }
    // Being made (or never: a cover of no size): what the station showed before.
    m_waiting = cards.making();
    return m_shown;
}
