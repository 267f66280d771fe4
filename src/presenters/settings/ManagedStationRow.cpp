#include "ManagedStationRow.h"

#include "AlbumArt.h"

namespace ManagedStationRow {

QString details(const Station& station, std::optional<int> songCount, const std::optional<AlbumInfo>& album)
{
    // Put together by hand, not through QString::arg: the Stations page makes this
    // line for every station at each change of the radio.
    const qsizetype n = songCount.value_or(int(station.trackNames.size()));
    const QString songs = n == 1 ? QStringLiteral("1 song") : QString::number(n) + QStringLiteral(" songs");
    const QString separator = QStringLiteral(" · ");
    if (!station.id.startsWith(QLatin1String("album:")))
        return QStringLiteral("Playlist") + separator + songs;
    if (!album)
        return QStringLiteral("Album") + separator + songs;
    return QStringLiteral("Album") + separator + album->artist + separator + songs;
}

QImage thumbnail(const StationMosaic& mosaic, const CompressedCover& ownCover)
{
    return LaterThumbnail(ownCover, mosaic, AlbumArt::thumbnailPixels)();
}

QImage thumbnail(const Station& station, CoverStyle effective)
{
    return thumbnail(station.autoCover, station.ownCover(effective));
}

QString sectionTitle(const QList<Dial>& dials, const QString& dialID)
{
    if (dials.size() < 2)
        return QStringLiteral("Stations");
    for (const Dial& dial : dials) {
        if (dial.id == dialID)
            return QStringLiteral("Stations on ") + dial.name;
    }
    return QStringLiteral("Stations on this dial");
}

} // namespace ManagedStationRow

std::optional<StationMove> StationMove::fromDrop(int draggedRow, int dropBeforeRow, int stationCount)
{
    // Row 0 is the title: station offsets are one less.
    const int source = draggedRow - 1;
    const int destination = dropBeforeRow - 1;
    if (source < 0 || source >= stationCount || destination < 0 || destination > stationCount)
        return std::nullopt;
    // Dropped before itself or before the row after it: it stays where it is.
    if (destination == source || destination == source + 1)
        return std::nullopt;
    return StationMove{{source}, destination};
}
