#pragma once

#include "look/Appearance.h"
#include "presenters/player/CoverCards.h"
#include "presenters/player/StationStripPresenter.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class Lineup;

// What one station's cover shows, wherever a cover is drawn (the strip, the
// now-playing bar, the mini player): the placeholder's power cover, the picture the
// station's cover style picks, or its initials. A picture being decoded comes as a
// null picture, until `changed` brings it. A station the radio does not know shows
// the power cover.
class StationCoverPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the player's scene")

public:
    using Content = StripCovers::CoverContent;
    struct Cover {
        Content content = Content::Power;
        QImage picture;   // with Picture; null while it is decoded
        // With Initials; with Picture too, what shows until the picture's card is made.
        QString initials;
    };

    explicit StationCoverPresenter(const Lineup& lineup, Appearance& look = Appearance::shared(),
                                   QObject* parent = nullptr);

    Cover cover(const QString& stationId) const;
    // "power", "picture" or "initials".
    static QString contentName(Content content);
    // The cards the covers draw their pictures from.
    CoverCards& cards() { return m_cards; }

Q_SIGNALS:
    // The stations or the app's cover style changed: any cover may show something else.
    void changed();

private:
    const Lineup& m_lineup;
    Appearance& m_look;
    CoverCards m_cards;
};
