#pragma once

#include "presenters/player/CoverCards.h"
#include "presenters/player/StationCoverPresenter.h"

#include <QImage>
#include <QString>

// What one cover item shows: the power cover, the initials, or its picture's card made
// at the size and in the look it is drawn with. A card not made yet is asked for, and
// until it comes (or the picture itself, while it is decoded) the station goes on
// showing what it showed before: the card drawn last
// of its picture, as it is (even at another size or saturation: painting copies, it
// never scales), or its placeholder, the initials. A cover that takes another station
// shows that station's initials until its card comes, never the other's face. Main
// thread only.
class ShownCover {
public:
    using Content = StationCoverPresenter::Content;
    struct Shown {
        Content content = Content::Power;
        QImage card;       // with Picture: copied as it is
        QString initials;  // with Initials
    };

    // What the cover is to show, for which station; false when it is that already.
    bool want(const QString& station, const StationCoverPresenter::Cover& cover);
    const StationCoverPresenter::Cover& wanted() const { return m_wanted; }
    // What to draw now, the picture's card having this look; asks `cards` for a card
    // it lacks.
    Shown shown(CoverCards& cards, const CoverCard& look);
    // Whether what was drawn last is not yet what is wanted: a card being made
    // will change it.
    bool waiting() const { return m_waiting; }

private:
    QString m_station;
    StationCoverPresenter::Cover m_wanted;
    Shown m_shown;
    // What the card drawn last is of: the picture's identity and the card's look.
    qint64 m_cardPicture = 0;
    CoverCard m_cardLook;
    bool m_waiting = false;
};
