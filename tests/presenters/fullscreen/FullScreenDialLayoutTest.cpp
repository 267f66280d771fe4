// Full screen's station tiles as functions of the distance from the needle, and
// which stations have a tile, on the radio's own dial.

#include "presenters/fullscreen/FullScreenDialLayout.h"

#include "radio/DialMotion.h"
#include "radio/Lineup.h"
#include "radio/Radio.h"
#include "support/RadioFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace full_screen_dial_layout_test {

namespace Layout = FullScreenDialLayout;

// Checks how FullScreenDialLayout::tiles turns each station's signed offset g from the needle,
// supplied by a callback, into a Tile, and how artOverlayOpacity fades song art, first on
// hand-built dials and then on a Radio whose DialMotion supplies the offsets. The tables pin the
// piecewise-linear curves of size, position and opacity, the middle-tile styling for |g| below
// 0.5, and the rule that only finite offsets smaller than 3 get a tile.
constexpr double kTolerance = 1e-9;

// Index 0 is always the placeholder and stations 1 to count - 1 follow, so dialOf(1) holds the
// placeholder alone.
QList<Station> dialOf(int count)
{
    QList<Station> stations{Station::placeholder()};
    for (int n = 1; n < count; ++n) {
        Station station;
        station.id = playlistID(n);
        station.name = QStringLiteral("Station %1").arg(n);
        stations.append(station);
    }
    return stations;
}

TEST(FullScreenDialTiles, NumbersFollowTheDistanceFromTheNeedle)
{
    // Rows hold k = 1 values and the test scales them by k = 1.5. Size falls 0.33 per unit of |g|
    // up to 1 (0.67), then 0.23, so 2.99 gives 0.44 - 0.23 * 0.99 = 0.2123. Distance grows 328 per
    // unit, then 233. Opacity falls 0.38, then 0.32, so 2.99 would reach -0.0168.
    const struct {
        double g;
        double side;      // share of the middle tile's
        double distance;  // signed, at k = 1
        double opacity;
        double border;
        double borderOpacity;
        double shadow;
    } cases[] = {
        {0, 1, 0, 1, 3, 1, 0.55},
        {0.5, 0.835, 164, 0.81, 2, 0.55, 0},  // halfway: both tiles alike, none the middle one
        {-0.5, 0.835, -164, 0.81, 2, 0.55, 0},
        {0.49, 1 - 0.33 * 0.49, 328 * 0.49, 1 - 0.38 * 0.49, 3, 1, 0.55},
        {1, 0.67, 328, 0.62, 2, 0.55, 0},
        {-1, 0.67, -328, 0.62, 2, 0.55, 0},
        {2, 0.44, 561, 0.30, 2, 0.55, 0},
        {-2.5, 0.325, -677.5, 0.14, 2, 0.55, 0},
        {2.99, 0.2123, 328 + 233 * 1.99, 0.0, 2, 0.55, 0},  // the opacity stops at 0
    };
    const double k = 1.5;
    const QSizeF area(2160, 540);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.g);
        const QList<Station> stations = dialOf(2);
        // The placeholder's offset of 10 keeps it off the dial, which leaves exactly one tile to
        // check.
        const QList<Layout::Tile> tiles = Layout::tiles(stations, [&](int i) { return i == 1 ? c.g : 10.0; }, k, area);
        ASSERT_EQ(tiles.size(), 1);
        const Layout::Tile& tile = tiles[0];
        EXPECT_EQ(tile.index, 1);
        EXPECT_EQ(tile.id, playlistID(1));
        EXPECT_NEAR(tile.side, k * 340 * c.side, 1e-6);
        // The centre starts at the area's middle, 1080 by 270, and moves along x by k times the
        // distance, so g = 1 lands at 1080 + 1.5 * 328 = 1572.
        EXPECT_NEAR(tile.centre.x(), 1080 + k * c.distance, 1e-6);
        EXPECT_NEAR(tile.centre.y(), 270, kTolerance);
        EXPECT_NEAR(tile.opacity, std::max(c.opacity, 0.0), 1e-6);
        EXPECT_NEAR(tile.z, -std::abs(c.g), kTolerance);
        EXPECT_NEAR(tile.cornerRadius, tile.side * 0.065, kTolerance);
        EXPECT_NEAR(tile.borderWidth, k * c.border, kTolerance);
        EXPECT_EQ(tile.borderOpacity, c.borderOpacity);
        EXPECT_EQ(tile.shadowOpacity, c.shadow);
        // The shadow marks the middle tile. At 0.49 the tile is still the middle one, while at
        // ±0.5 it is not.
        EXPECT_EQ(tile.isMiddle, c.shadow > 0);
    }
}

TEST(FullScreenDialTiles, FarStationsNaNAndANullScaleHaveNoTile)
{
    const QList<Station> stations = dialOf(6);
    // Index 3 at 2.999 is drawn but 3 and -3 are not, so the bound is strict; NaN and infinity get
    // no tile.
    const double offsets[] = {0, 3, -3, 2.999, qQNaN(), qInf()};
    const auto offsetOf = [&](int i) { return offsets[i]; };
    QList<int> drawn;
    for (const Layout::Tile& tile : Layout::tiles(stations, offsetOf, 1, QSizeF(1440, 360)))
        drawn.append(tile.index);
    EXPECT_EQ(drawn, (QList<int>{0, 3}));
    EXPECT_TRUE(Layout::tiles(stations, offsetOf, 0, QSizeF(0, 0)).isEmpty()) << "a window of no size";
    EXPECT_TRUE(Layout::tiles(stations, offsetOf, qQNaN(), QSizeF(1440, 360)).isEmpty());
}

TEST(FullScreenDialTiles, SongArtOverTheMiddleTileFadesOutByHalfway)
{
    const struct {
        double h;
        bool swapped;
        double opacity;
    } cases[] = {{0, true, 1}, {0.25, true, 0.5}, {0.5, true, 0}, {0.8, true, 0}, {0, false, 0}, {0.25, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << (c.swapped ? " swapped" : ""));
        EXPECT_DOUBLE_EQ(Layout::artOverlayOpacity(c.h, c.swapped), c.opacity);
    }
}

class FullScreenDialOnTheRadio : public RadioFixture {
protected:
    // The ids of the stations with a tile, the needle at pos.
    QStringList tiled(int count, double pos)
    {
        // Each call builds a fresh radio and asks for tiles at k = 1 using the offsets DialMotion
        // reports. A tile with an empty id is listed as "off".
        Radio& r = makeRadio();
        r.lineup().setStations(dialOf(count));
        r.dialMotion().setPos(pos);
        QStringList ids;
        for (const Layout::Tile& tile :
             Layout::tiles(r.lineup().stations(), [&](int i) { return r.dialMotion().dialOffset(i); }, 1, QSizeF(1440, 360)))
            ids.append(tile.id.isEmpty() ? QStringLiteral("off") : tile.id);
        return ids;
    }
};

TEST_F(FullScreenDialOnTheRadio, TilesExistOnlyNearTheNeedle)
{
    const struct {
        const char* name;
        int count;  // with the placeholder
        double pos;
        QStringList ids;
    } cases[] = {
        // Nothing but "Radio Off": its tile alone.
        {"an empty dial", 1, 0, {"off"}},
        // One station: "Radio Off" stands one station away, so two tiles.
        {"one station", 2, 1, {"off", playlistID(1)}},
        {"one station, halfway", 2, 0.5, {"off", playlistID(1)}},
        {"at rest on a long dial", 200, 100, {playlistID(98), playlistID(99), playlistID(100), playlistID(101), playlistID(102)}},
        {"halfway on a long dial",
         200,
         100.5,
         {playlistID(98), playlistID(99), playlistID(100), playlistID(101), playlistID(102), playlistID(103)}},
        {"wrapping round", 200, 0.5, {"off", playlistID(1), playlistID(2), playlistID(3), playlistID(198), playlistID(199)}},
    };
    // At pos 100, indexes 97 and 103 stand exactly 3 away and drop out. At 100.5, the outermost
    // tiles stand 2.5 away, which gives six. At 0.5, the offsets wrap, so 199 and 198 stand 1.5
    // and 2.5 behind the needle.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tiled(c.count, c.pos), c.ids);
    }
}

} // namespace full_screen_dial_layout_test
