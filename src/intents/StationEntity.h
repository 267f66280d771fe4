#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Radio;

// A station as other programs name it: made fresh for every request, never kept.
// Two entities with the same id are the same station.
struct StationEntity {
    // The radio's station id: a playlist's persistent ID or "album:" and 16 hex digits.
    QString id;
    QString name;
    // The album's artist, for album stations only.
    std::optional<QString> artist;

    // "Album by " and the artist; empty for a playlist station.
    QString subtitle() const;
    // The other names it answers to: spokenVariants(name).
    QStringList synonyms() const;

    bool operator==(const StationEntity&) const = default;
};

// Every station of every dial once, at the place of the first dial that holds
// it: the dials in their stored order, each dial's stations in order. Named
// from the library, else from the current dial's stations; a station named by
// neither is left out. Empty without a radio.
QList<StationEntity> stationEntities(const Radio* radio);

// The same station as the assistant's play-audio request takes it.
struct SiriStationEntity {
    QString id;
    QString title;
    // The album's artist as the owner's name; none for a playlist station.
    std::optional<QString> ownerName;
    // True for a playlist station, none for an album station.
    std::optional<bool> createdByMe;
    // Never set.
    std::optional<bool> curatedForMe;

    static SiriStationEntity from(const StationEntity& station);
    QStringList synonyms() const;

    bool operator==(const SiriStationEntity&) const = default;
};

// The station query: the whole list, the stations with the ids asked for, the
// stations that match a typed or spoken text; each in the order of the list,
// every station at most once, empty without a radio.
namespace StationQuery {
QList<StationEntity> suggestedEntities(const Radio* radio);
// Ids that name no station, and repeats, are dropped.
QList<StationEntity> entitiesFor(const Radio* radio, const QStringList& ids);
// A station matches when its name or one of its spoken variants, in matchKey form,
// holds the text's key; a text of only spaces, dots and hyphens matches nothing.
QList<StationEntity> entitiesMatching(const Radio* radio, const QString& text);
} // namespace StationQuery
