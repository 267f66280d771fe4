/*
 * Checks that IndexedLibrary, built from a MusicLibrary, normalises what it is given and then
 * finds things in it. Construction puts ids in upper case, sets durations that are negative or not
 * finite to zero, keeps the volume within 0 to 100, and drops playlist entries that name no track
 * while keeping repeated ones. Lookups then match ids in any letter case and reach playlist
 * entries by a position counted from either end.
 */
#include "music/simulated/IndexedLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace indexed_library_test {

using Place = IndexedLibrary::Place;
// The container number that stands for the library itself, in a Place and in containerSize;
// playlists are numbered from 0.
constexpr int library = IndexedLibrary::libraryPlaylist;

MusicTrack track(const QString& id, double duration = 100)
{
    MusicTrack t;
    t.id = id;
    t.name = QStringLiteral("Song ") + id;
    t.duration = duration;
    return t;
}

TEST(IndexedLibrary, HoldsTheLibraryAsMusicSpellsIt)
{
    MusicLibrary given;
    given.tracks = {track("00000000000000a1", 10), track("00000000000000A2", -5),
                    track("00000000000000A3", std::numeric_limits<double>::quiet_NaN()),
                    track("00000000000000A4", std::numeric_limits<double>::infinity())};
    // The playlist names its tracks in a different letter case from the tracks themselves, so each
    // entry must be matched regardless of case.
    given.playlists = {{.id = "00000000000000b1", .name = "Mix",
                        .trackIDs = {"00000000000000A1", "FFFFFFFFFFFFFFFF", "00000000000000a4", "00000000000000A1"}}};
    given.volume = 140;

    const IndexedLibrary indexed(given);
    const MusicLibrary& held = indexed.library();
    ASSERT_EQ(held.tracks.size(), 4);
    EXPECT_EQ(held.tracks[0].id, QStringLiteral("00000000000000A1"));
    // Only the duration 10 is kept; -5, NaN and infinity all become 0.
    const double durations[] = {10, 0, 0, 0};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(held.tracks[i].duration, durations[i]) << "track " << i;
    EXPECT_EQ(held.playlists[0].id, QStringLiteral("00000000000000B1"));
    EXPECT_EQ(held.playlists[0].trackIDs,
              (QStringList{"00000000000000A1", "00000000000000A4", "00000000000000A1"}))
        << "an entry naming no track is dropped; a track may come twice";
    // Playlist entries are turned into library positions: A1 is track 0 and a4 is track 3, so the
    // entries give 0, 3, 0.
    EXPECT_EQ(indexed.playlistTracks(0), (QList<int>{0, 3, 0}));
    EXPECT_EQ(held.volume, 100);
    EXPECT_EQ(IndexedLibrary(MusicLibrary{.volume = -3}).library().volume, 0);
}

TEST(IndexedLibrary, FindsTracksAndPlaylistsByIDInAnyLetterCaseAndByPosition)
{
    MusicLibrary given;
    given.tracks = {track("00000000000000A1"), track("00000000000000A2"), track("00000000000000A1")};
    given.playlists = {{.id = "00000000000000B1", .name = "Mix", .trackIDs = {"00000000000000A2", "00000000000000A1"}},
                       {.id = "00000000000000B2", .name = "Empty"}};
    const IndexedLibrary indexed(given);

    EXPECT_EQ(indexed.libraryTrack("00000000000000a2"), (Place{library, 1}));
    EXPECT_EQ(indexed.libraryTrack("00000000000000A1"), (Place{library, 0})) << "the first of a repeated id";
    EXPECT_EQ(indexed.libraryTrack("FFFFFFFFFFFFFFFF"), std::nullopt);
    EXPECT_EQ(indexed.libraryTrack(QString()), std::nullopt);
    EXPECT_EQ(indexed.findPlaylist("00000000000000b2"), 1);
    EXPECT_EQ(indexed.findPlaylist("00000000000000A1"), std::nullopt);
    EXPECT_EQ(indexed.containerSize(library), 3);
    EXPECT_EQ(indexed.containerSize(0), 2);
    EXPECT_EQ(indexed.containerSize(1), 0);

    // Index 1 is a playlist's first entry and -1 its last, so in the two-entry playlist 1 and -2
    // give entry 0, and 2 and -1 give entry 1. Index 0, anything beyond ±2 (even the extreme
    // qint64 values) and any index into the empty playlist give nothing.
    const struct {
        int playlist;
        qint64 index;
        std::optional<Place> place;
    } cases[] = {
        {0, 1, Place{0, 0}}, {0, 2, Place{0, 1}}, {0, -1, Place{0, 1}}, {0, -2, Place{0, 0}},
        {0, 0, std::nullopt}, {0, 3, std::nullopt}, {0, -3, std::nullopt},
        {0, std::numeric_limits<qint64>::max(), std::nullopt}, {0, std::numeric_limits<qint64>::min() + 1, std::nullopt},
        {1, 1, std::nullopt}, {1, -1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "playlist " << c.playlist << " index " << c.index);
        EXPECT_EQ(indexed.playlistTrack(c.playlist, c.index), c.place);
    }
    EXPECT_EQ(indexed.trackAt(Place{0, 0}).id, QStringLiteral("00000000000000A2"));
    // The library's third track is the repeated A1, which libraryTrack never returns since it
    // finds the first.
    EXPECT_EQ(indexed.trackAt(library, 2).id, QStringLiteral("00000000000000A1"));
}

} // namespace indexed_library_test
