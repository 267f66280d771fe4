#pragma once

#include "look/CoverStyle.h"
#include "music/AlbumInfo.h"
#include "radio/Dial.h"
#include "radio/Station.h"

#include <QImage>
#include <QList>
#include <QString>

#include <optional>

// What a station row of the Stations page shows, and the title over the rows.
namespace ManagedStationRow {

// "Album · <artist> · 12 songs" or "Playlist · 1 song": the count from the
// library when it has one, else the station's own songs; no artist without an album.
QString details(const Station& station, std::optional<int> songCount, const std::optional<AlbumInfo>& album);

// The thumbnail's picture by the station's cover style in effect: the mosaic, or
// the Music or custom cover with the mosaic in place of a missing one. Null: the
// thumbnail shows the initials.
QImage thumbnail(const Station& station, CoverStyle effective);
// The thumbnail of a station whose own cover in effect is `ownCover`
// (`Station::ownCover`, not decoded: a row of each of a thousand stations holds it).
QImage thumbnail(const StationMosaic& mosaic, const CompressedCover& ownCover);

// "Stations" with a single dial, else "Stations on " and the current dial's name
// ("this dial" when no dial has the current id).
QString sectionTitle(const QList<Dial>& dials, const QString& dialID);

} // namespace ManagedStationRow

// A drag's move of station rows, in the offsets the radio's moveStations takes:
// counted in the rows as they stood before the move, the moved rows landing
// before the row that stood at the destination (count: at the end).
struct StationMove {
    QList<int> sources;
    int destination = 0;
    bool operator==(const StationMove&) const = default;

    // From list rows, where row 0 is the section's title: the dragged row and the
    // row it was dropped before (rows + 1: after the last). None when the title
    // is dragged, the drop is out of the list, or nothing would move.
    static std::optional<StationMove> fromDrop(int draggedRow, int dropBeforeRow, int stationCount);
};
