// The Stations page's rows: the details line, the thumbnail's picture, the
// section title and a drop turned into the radio's move offsets.

#include "presenters/settings/ManagedStationRow.h"

#include <gtest/gtest.h>

namespace managed_station_row_test {

Station station(const QString& id, int songs)
{
    Station station;
    station.id = id;
    station.name = QStringLiteral("Name");
    for (int i = 0; i < songs; ++i)
        station.trackNames << QStringLiteral("Song %1").arg(i);
    return station;
}

QImage filled(Qt::GlobalColor colour)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

TEST(ManagedStationRowTest, DetailsCountTheSongsAndNameTheArtist)
{
    const AlbumInfo album{QStringLiteral("album:00000000000000ab"), QStringLiteral("Blue"), QStringLiteral("Joni"), 10, {}};
    const struct {
        Station station;
        std::optional<int> count;
        std::optional<AlbumInfo> album;
        const char* details;
    } cases[] = {
        {station("P1", 3), 1, std::nullopt, "Playlist · 1 song"},
        {station("P1", 0), std::nullopt, std::nullopt, "Playlist · 0 songs"},
        {station("P1", 2), std::nullopt, std::nullopt, "Playlist · 2 songs"},
        // Plain digits, never grouped as the locale would.
        {station("P1", 0), 12345, std::nullopt, "Playlist · 12345 songs"},
        {station(album.id, 4), 10, album, "Album · Joni · 10 songs"},
        // No album known: no artist, the station's own songs.
        {station(album.id, 1), std::nullopt, std::nullopt, "Album · 1 song"},
        // An album Music lists without an artist keeps the artist's place.
        {station(album.id, 0), 2, AlbumInfo{album.id, QStringLiteral("Blue"), QString(), 2, {}}, "Album ·  · 2 songs"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ManagedStationRow::details(c.station, c.count, c.album), QString::fromUtf8(c.details)) << c.details;
}

TEST(ManagedStationRowTest, TheThumbnailTakesTheCoverOfTheStyleInEffectOrTheMosaic)
{
    const QImage mosaic = filled(Qt::red);
    Station full = station("P", 1);
    full.autoCover = mosaic;
    full.musicCover = filled(Qt::green);
    full.customCover = filled(Qt::blue);
    Station mosaicOnly = station("P", 1);
    mosaicOnly.autoCover = mosaic;
    const struct {
        const Station& station;
        CoverStyle style;
        QImage image;
    } cases[] = {
        {full, CoverStyle::Mosaic, mosaic},
        {full, CoverStyle::AppleMusic, full.musicCover.image()},
        {full, CoverStyle::Custom, full.customCover},
        {mosaicOnly, CoverStyle::AppleMusic, mosaic},
        {mosaicOnly, CoverStyle::Custom, mosaic},
        // Nothing at all: the initials.
        {station("P", 1), CoverStyle::AppleMusic, QImage()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ManagedStationRow::thumbnail(c.station, c.style), c.image) << int(c.style);

    // A mosaic of the songs' covers comes at the list's size, not as its full picture.
    Station made = station("P", 1);
    made.autoCover = StationMosaic::fromArtworks({filled(Qt::red), filled(Qt::green), filled(Qt::blue), mosaic});
    EXPECT_EQ(ManagedStationRow::thumbnail(made, CoverStyle::Mosaic).size(), QSize(64, 64));
}

TEST(ManagedStationRowTest, TheSectionTitleNamesTheDialOnlyWhenThereAreSeveral)
{
    const Dial main{QStringLiteral("A"), QStringLiteral("Main"), {}, std::nullopt};
    const Dial other{QStringLiteral("B"), QStringLiteral("Other"), {}, std::nullopt};
    EXPECT_EQ(ManagedStationRow::sectionTitle({main}, QStringLiteral("A")), QStringLiteral("Stations"));
    EXPECT_EQ(ManagedStationRow::sectionTitle({main, other}, QStringLiteral("A")), QStringLiteral("Stations on Main"));
    EXPECT_EQ(ManagedStationRow::sectionTitle({main, other}, QStringLiteral("Z")),
              QStringLiteral("Stations on this dial"));
}

TEST(StationMoveTest, ADropBecomesOffsetsCountedBeforeTheMove)
{
    // List rows: 0 is the title, 1...3 the stations 0...2.
    const struct {
        int dragged;
        int before;
        std::optional<StationMove> move;
    } cases[] = {
        {2, 1, StationMove{{1}, 0}},  // the second station above the first
        {1, 4, StationMove{{0}, 3}},  // the first below the third
        {3, 2, StationMove{{2}, 1}},
        {1, 1, std::nullopt},         // before itself
        {1, 2, std::nullopt},         // before the row after it
        {0, 3, std::nullopt},         // the title never moves
        {2, 0, std::nullopt},         // nor does anything go above it
        {4, 1, std::nullopt},         // no such row
        {1, 5, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StationMove::fromDrop(c.dragged, c.before, 3), c.move) << c.dragged << " before " << c.before;
}

} // namespace managed_station_row_test
