/*
 * For a station id, works out what its cover shows, looking the station up in the lineup and
 * reading the app's cover style from the appearance. A change to either is passed on as changed,
 * so every drawn cover asks again. An unknown id gives the default Cover, which is the power
 * cover.
 */
#include "presenters/player/StationCoverPresenter.h"

#include "radio/Lineup.h"
#include "radio/Station.h"

StationCoverPresenter::StationCoverPresenter(const Lineup& lineup, Appearance& look, QObject* parent)
    : QObject(parent), m_lineup(lineup), m_look(look)
{
    connect(&m_lineup, &Lineup::stationsChanged, this, &StationCoverPresenter::changed);
    connect(&look.player(), &PlayerOptions::coverStyleChanged, this, &StationCoverPresenter::changed);
}

StationCoverPresenter::Cover StationCoverPresenter::cover(const QString& stationId) const
{
    const std::optional<Station> station = m_lineup.stationWithID(stationId);
    if (!station)
        return {};
    const CoverStyle style = m_look.player().coverStyle();
    Cover cover;
    cover.content = StripCovers::coverContent(*station, style);
    // Only a picture cover gets the picture. Any cover that is not the power cover, picture
    // included, also gets the station's initials.
    if (cover.content == Content::Picture)
        cover.picture = StripCovers::coverPicture(*station, style);
    // A picture still being decoded comes null: the cover goes on showing what it
    // showed (`ShownCover`), the initials for a station it did not show.
    if (cover.content != Content::Power)
        cover.initials = stationInitials(station->name);
    return cover;
}

QString StationCoverPresenter::contentName(Content content)
{
    switch (content) {
    case Content::Power: return QStringLiteral("power");
    case Content::Picture: return QStringLiteral("picture");
    case Content::Initials: return QStringLiteral("initials");
    }
    return {};
}
