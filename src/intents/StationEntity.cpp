/*
 * Builds the list of stations that outside requests see from the radio's station list, and the
 * queries over it. stationEntities walks the dials in their stored order, reading the current dial
 * from the live selection. It names each id from the library's names or else the lineup, and keeps
 * the first place an id appears. Album stations also get their artist from the library's albums.
 * Each StationQuery function rebuilds that list on every call and filters it, so results follow
 * list order and hold each station once; synonyms come from spokenVariants, which caches per name.
 */
#include "StationEntity.h"

#include "SpokenName.h"

#include "music/AlbumInfo.h"
#include "radio/Dial.h"
#include "radio/MusicCatalog.h"
#include "radio/Radio.h"
#include "radio/Station.h"
#include "radio/Lineup.h"
#include "radio/StationList.h"

#include <QSet>

QString StationEntity::subtitle() const
{
    return artist ? QStringLiteral("Album by ") + *artist : QString();
}

QStringList StationEntity::synonyms() const
{
    return spokenVariants(name);
}

QList<StationEntity> stationEntities(const Radio* radio)
{
    if (!radio)
        return {};
    const StationList& list = radio->stationList();
    // Fetched once per call as a hash, so each id costs one lookup rather than a walk through the
    // library.
    const QHash<QString, QString> libraryNames = list.library().names();
    // Ids already emitted: a station on dials 1 and 3 appears once, at dial 1's place.
    QSet<QString> taken;
    QList<StationEntity> entities;
    for (const Dial& dial : list.dials()) {
        // The current dial's stations are the selection: its copy in the dials is
        // brought up to date only at the next save (on a first run, a turn after
        // the library has arrived).
        for (const QString& id : dial.id == list.dialID() ? list.selectedIDs() : dial.stations) {
            // The empty id is the placeholder "Radio Off", never a station.
            if (id.isEmpty() || taken.contains(id))
                continue;
            std::optional<QString> name;
            // The library's name wins; the lineup is asked only for ids the library does not name.
            if (const auto found = libraryNames.constFind(id); found != libraryNames.cend())
                name = *found;
            else if (const std::optional<Station> station = radio->lineup().stationWithID(id))
                name = station->name;
            // Left out and not marked taken; the same id on a later dial meets the same lookups
            // and is left out again.
            if (!name)
                continue;
            taken.insert(id);
            std::optional<QString> artist;
            // Only "album:" ids look for an artist, so a playlist station keeps none and its
            // subtitle stays empty; an album id with no matching album keeps none too.
            if (id.startsWith(QStringLiteral("album:"))) {
                for (const AlbumInfo& album : radio->stationList().library().allAlbums()) {
                    if (album.id == id) {
                        artist = album.artist;
                        break;
                    }
                }
            }
            entities.append(StationEntity{id, *name, artist});
        }
    }
    return entities;
}

SiriStationEntity SiriStationEntity::from(const StationEntity& station)
{
    SiriStationEntity entity{station.id, station.name, station.artist, std::nullopt, std::nullopt};
    // Left unset for album stations, so they carry none rather than false.
    if (!station.artist)
        entity.createdByMe = true;
    return entity;
}

QStringList SiriStationEntity::synonyms() const
{
    return spokenVariants(title);
}

namespace StationQuery {

QList<StationEntity> suggestedEntities(const Radio* radio)
{
    return stationEntities(radio);
}

QList<StationEntity> entitiesFor(const Radio* radio, const QStringList& ids)
{
    if (!radio || ids.isEmpty())
        return {};
    // A set, so repeated ids add nothing, and the result follows the list's order, not the
    // request's: ids ["b", "a", "b"] over a list a, b give a, b.
    const QSet<QString> wanted(ids.cbegin(), ids.cend());
    QList<StationEntity> found;
    // The list is built for this call alone, so its entities can be moved out.
    for (StationEntity& entity : stationEntities(radio)) {
        if (wanted.contains(entity.id))
            found.append(std::move(entity));
    }
    return found;
}

QList<StationEntity> entitiesMatching(const Radio* radio, const QString& text)
{
    // The key is made first so that a text of only spaces, dots and hyphens (key empty) answers
    // empty, like a missing radio.
    const QString key = matchKey(text);
    if (!radio || key.isEmpty())
        return {};
    QList<StationEntity> found;
    for (StationEntity& entity : stationEntities(radio)) {
        if (nameMatchesKey(entity.name, key))
            found.append(std::move(entity));
    }
    return found;
}

} // namespace StationQuery
