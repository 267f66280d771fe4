// The catalog's look-ups by station id stay true through every change of its
// playlists and albums: counts and album details follow the lists as they are now.

#include "radio/MusicCatalog.h"

#include <gtest/gtest.h>

#include <optional>

namespace music_catalog_test {

// Both ids carry the "album:" prefix, which the sourceOf check below uses to pick out album ids;
// the table also puts them among playlists to show that ids never cross kinds.
const QString kBlue = QStringLiteral("album:00000000000000ab");
const QString kRed = QStringLiteral("album:00000000000000cd");

// One catalog goes through every step in order, so a look-up left stale by an earlier
// setAllPlaylists or setAllAlbums shows up as a wrong answer in a later step.
TEST(MusicCatalog, LookUpsFollowEveryChangeOfTheLists)
{
    // A nullopt count means the catalog must not know the id at all; album is set only where
    // albumInfo must find an album, and it holds just that album's name.
    struct Expected {
        QString id;
        std::optional<int> count;
        std::optional<QString> album;  // the album's name, for an album
    };
    const struct {
        const char* step;
        // For example, "albums beside them" leaves the playlists alone, so p1 must still count 3
        // from "first playlists"; an empty list, as in "emptied", replaces them with nothing.
        std::optional<QList<PlaylistInfo>> playlists;  // none: left as they are
        std::optional<QList<AlbumInfo>> albums;
        QList<Expected> expected;
    } steps[] = {
        {"empty", std::nullopt, std::nullopt, {{"p1", std::nullopt, std::nullopt}, {kBlue, std::nullopt, std::nullopt}}},
        {"first playlists",
         QList<PlaylistInfo>{{"p1", "Soul", 3}, {"p2", "Rock", 0}},
         std::nullopt,
         {{"p1", 3, std::nullopt}, {"p2", 0, std::nullopt}, {"p3", std::nullopt, std::nullopt}}},
        {"albums beside them",
         std::nullopt,
         QList<AlbumInfo>{{kBlue, "Blue", "Joni", 10, "T1"}, {kRed, "Red", "Taylor", 16, "T2"}},
         {{"p1", 3, std::nullopt}, {kBlue, 10, "Blue"}, {kRed, 16, "Red"}}},
        {"playlists reordered and recounted",
         QList<PlaylistInfo>{{"p2", "Rock", 7}, {"p1", "Soul", 4}},
         std::nullopt,
         {{"p1", 4, std::nullopt}, {"p2", 7, std::nullopt}, {kBlue, 10, "Blue"}}},
        {"a playlist gone, one new",
         QList<PlaylistInfo>{{"p3", "Jazz", 1}, {"p1", "Soul", 4}},
         std::nullopt,
         {{"p2", std::nullopt, std::nullopt}, {"p3", 1, std::nullopt}, {"p1", 4, std::nullopt}}},
        {"an album gone, the other moved up",
         std::nullopt,
         QList<AlbumInfo>{{kRed, "Red (Deluxe)", "Taylor", 20, "T2"}},
         {{kBlue, std::nullopt, std::nullopt}, {kRed, 20, "Red (Deluxe)"}}},
        {"a repeated id: the first one listed",
         QList<PlaylistInfo>{{"p1", "Soul", 5}, {"p1", "Soul again", 9}},
         QList<AlbumInfo>{{kBlue, "Blue", "Joni", 10, "T1"}, {kBlue, "Blue (Live)", "Joni", 12, "T9"}},
         {{"p1", 5, std::nullopt}, {kBlue, 10, "Blue"}, {kRed, std::nullopt, std::nullopt}}},
        // An album id is never a playlist's, nor a playlist id an album's.
        {"ids of the other kind",
         QList<PlaylistInfo>{{kRed, "Named like an album", 2}},
         QList<AlbumInfo>{{"p1", "Odd", "Nobody", 3, "T3"}},
         {{kRed, std::nullopt, std::nullopt}, {"p1", std::nullopt, std::nullopt}}},
        {"emptied", QList<PlaylistInfo>{}, QList<AlbumInfo>{}, {{"p1", std::nullopt, std::nullopt}, {kBlue, std::nullopt, std::nullopt}}},
    };
    MusicCatalog catalog;
    for (const auto& step : steps) {
        if (step.playlists)
            catalog.setAllPlaylists(*step.playlists);
        if (step.albums)
            catalog.setAllAlbums(*step.albums);
        for (const Expected& expected : step.expected) {
            EXPECT_EQ(catalog.songCount(expected.id), expected.count) << step.step << ": " << expected.id.toStdString();
            const std::optional<AlbumInfo> album = catalog.albumInfo(expected.id);
            // Only the name is compared: a missing album matches an expected nullopt, and a found
            // album must carry the expected name, so "Red (Deluxe)" proves the replaced entry is
            // read, not the old one.
            EXPECT_EQ(album ? std::optional<QString>(album->name) : std::nullopt, expected.album)
                << step.step << ": " << expected.id.toStdString();
            // Music finds an album's songs by its name, so only while the album is listed.
            if (expected.id.startsWith(u"album:")) {
                // sourceOf has a value exactly when the album is listed, so once "an album gone"
                // drops kBlue, its source goes too.
                EXPECT_EQ(catalog.sourceOf(expected.id).has_value(), expected.album.has_value())
                    << step.step << ": " << expected.id.toStdString();
            }
        }
    }
}

} // namespace music_catalog_test
