/*
 * Tests Station's clock radio. A station plays its tracks in repeating cycles whose length is the
 * sum of the positive durations. Each cycle's order is the track order, or, when the
 * shuffleStations default is on, a shuffle seeded by the id's FNV-1a hash and the cycle number.
 * From a station time, clockPosition finds the cycle, slot and offset that nowPlaying, upNext and
 * songToJoin build on. clockTime and reanchor go the other way: they place a chosen track near a
 * time and keep that as memory, which stationTime applies to later dates. The last test compares
 * all of this against a plain Reference over random inputs.
 */
#include "radio/Station.h"

#include "platform/files/Defaults.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

// Failures name the track and the second.
void PrintTo(const Station::Join& join, std::ostream* os)
{
    *os << "Join{track " << join.track << ", offset " << join.offset << "}";
}

namespace station_test {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Gives one generated title, ID and artist per duration, so every per-track list has the same
// length as durations. Every other field stays as Station default-constructs it.
Station makeStation(const QString& id, const QList<double>& durations)
{
    Station station;
    station.id = id;
    station.name = QStringLiteral("Station ") + id;
    station.durations = durations;
    for (qsizetype i = 0; i < durations.size(); ++i) {
        station.trackNames.append(QStringLiteral("Song %1").arg(i));
        station.trackIDs.append(QStringLiteral("ID%1").arg(i));
        station.artists.append(QStringLiteral("Artist %1").arg(i));
    }
    return station;
}

// The unshuffled order 0 to n-1: QList<int>(n) zero-fills, and iota then numbers the entries.
QList<int> identity(int n)
{
    QList<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    return order;
}

using Position = Station::Position;

// Every test gets its own defaults store, so the shuffle flag starts absent.
class StationClockTest : public ::testing::Test {
protected:
    // Writes the default the station reads. Tests that never call this run with the flag absent,
    // and the play-order tests treat that as off.
    void setShuffle(bool on) { env.defaults().setBool(QStringLiteral("shuffleStations"), on); }

    TestEnvironment env;
};

// ---- The seed and the shuffle ----------------------------------------------------

TEST(StationShuffle, HashIsFnv1aOverUtf8)
{
    // The empty string hashes to the starting value, since no byte is folded in.
    EXPECT_EQ(Station::idHash(u"abc"), 0xe71fa2190541574bULL);
    EXPECT_EQ(Station::idHash(u""), 0xcbf29ce484222325ULL);

    // The hash encodes UTF-8 itself; it must agree byte for byte with Qt's encoder,
    // including what Qt does with broken UTF-16.
    const auto viaQt = [](const QString& text) {
        // Folds each UTF-8 byte from Qt's encoder: XOR, then multiply, wrapping modulo 2^64.
        quint64 hash = 0xcbf29ce484222325ULL;
        for (char byte : text.toUtf8())
            hash = (hash ^ static_cast<unsigned char>(byte)) * 0x100000001b3ULL;
        return hash;
    };
    // Besides ordinary multi-byte text, the list has broken surrogates. On those, idHash must
    // produce exactly the bytes toUtf8 produces.
    const QString texts[] = {
        QStringLiteral("album:0123456789abcdef"),
        QString::fromUtf8("Caf\u00e9 \u00fcber \u65e5\u672c\u8a9e \U0001F3B5 \u07ff\u0800\uffff"),
        QString(QChar(0xD83C)) + QStringLiteral("x"),          // lone high surrogate
        QStringLiteral("x") + QChar(0xDFB5),                    // lone low surrogate
        QStringLiteral("end") + QChar(0xD83C),                  // high surrogate at the end
        QString(QChar(0xD83C)) + QChar(0xD83C) + QChar(0xDFB5), // high, then a full pair
    };
    for (const QString& text : texts)
        EXPECT_EQ(Station::idHash(text), viaQt(text)) << text.toStdString();
}

// Pinned seededShuffle outputs for "abc": different cycles, negative ones included, give different
// orders. A count of 1 gives {0}, and a count of 0 or below gives an empty list.
TEST(StationShuffle, KnownOrders)
{
    struct Case {
        int n;
        QString id;
        qint64 cycle;
        QList<int> order;
    };
    const Case cases[] = {
        {5, QStringLiteral("abc"), 0, {3, 2, 0, 1, 4}},
        {5, QStringLiteral("abc"), 1, {3, 0, 4, 1, 2}},
        {5, QStringLiteral("abc"), 2, {2, 1, 3, 0, 4}},
        {5, QStringLiteral("abc"), -1, {4, 1, 0, 3, 2}},
        {1, QStringLiteral("abc"), 7, {0}},
        {0, QStringLiteral("abc"), 7, {}},
        {-3, QStringLiteral("abc"), 7, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(seededShuffle(c.n, c.id, c.cycle), c.order) << "n " << c.n << " cycle " << c.cycle;
}

// The cycles include both 64-bit extremes. Sorting each result must give 0 to n-1, so nothing is
// lost or repeated.
TEST(StationShuffle, IsAPermutationAtEveryCycle)
{
    const qint64 cycles[] = {0, 1, -1, 123456789, std::numeric_limits<qint64>::min(),
                             std::numeric_limits<qint64>::max()};
    for (int n : {2, 3, 17, 1000}) {
        for (qint64 cycle : cycles) {
            QList<int> order = seededShuffle(n, QStringLiteral("pl-42"), cycle);
            std::sort(order.begin(), order.end());
            EXPECT_EQ(order, identity(n)) << "n " << n << " cycle " << cycle;
        }
    }
}

// ---- Play order -------------------------------------------------------------------

TEST_F(StationClockTest, PlayOrderWithShuffleOnAvoidsARepeatAcrossCycles)
{
    setShuffle(true);
    const Station station = makeStation(QStringLiteral("abc"), {1, 1, 1, 1, 1});
    // Cycles 0 and 1 match the plain shuffles from KnownOrders.
    EXPECT_EQ(station.playOrder(0), QList<int>({3, 2, 0, 1, 4}));
    EXPECT_EQ(station.playOrder(1), QList<int>({3, 0, 4, 1, 2}));
    // Cycle 1 ends with track 2, which the plain shuffle of cycle 2 would start with.
    EXPECT_EQ(station.playOrder(2), QList<int>({1, 2, 3, 0, 4}));

    // Over 400 consecutive cycles, negative ones included, no cycle may start with the track the
    // previous cycle ended on. This is checked for 3, 4 and 9 tracks.
    for (int n : {3, 4, 9}) {
        QList<double> durations(n, 60.0);
        const Station other = makeStation(QStringLiteral("pl-%1").arg(n), durations);
        QList<int> previous = other.playOrder(-200);
        for (qint64 cycle = -199; cycle <= 200; ++cycle) {
            const QList<int> order = other.playOrder(cycle);
            ASSERT_NE(order.first(), previous.last()) << "n " << n << " cycle " << cycle;
            previous = order;
        }
    }
}

TEST_F(StationClockTest, PlayOrderOfShortStationsAndShuffleOff)
{
    // With the flag absent the order is the identity at every cycle, the lowest one included.
    const Station five = makeStation(QStringLiteral("abc"), {1, 1, 1, 1, 1});
    for (qint64 cycle : {qint64(0), qint64(2), qint64(-7), std::numeric_limits<qint64>::min()})
        EXPECT_EQ(five.playOrder(cycle), identity(5));

    setShuffle(true);
    EXPECT_EQ(makeStation(QStringLiteral("abc"), {1}).playOrder(5), QList<int>({0}));
    EXPECT_EQ(Station::placeholder().playOrder(5), QList<int>());
    // Two songs have no swap rule: the same song can end one cycle and start the next.
    const Station two = makeStation(QStringLiteral("duo"), {1, 1});
    bool repeated = false;
    for (qint64 cycle = 1; cycle <= 64; ++cycle) {
        EXPECT_EQ(two.playOrder(cycle), seededShuffle(2, two.id, cycle));
        // At least one repeat must occur in 64 cycles, which shows that no swap is applied when
        // there are two tracks.
        repeated = repeated || two.playOrder(cycle).first() == two.playOrder(cycle - 1).last();
    }
    EXPECT_TRUE(repeated);
    // The wrap-around neighbour of the lowest cycle is well defined, not undefined behaviour.
    QList<int> lowest = five.playOrder(std::numeric_limits<qint64>::min());
    // The sorted order must still be 0 to 4, so the lowest cycle still gives a full order.
    std::sort(lowest.begin(), lowest.end());
    EXPECT_EQ(lowest, identity(5));
}

// The same Station object follows the default as it changes, so the flag is not cached in it. With
// shuffle on, time 0 is cycle 0 slot 0, which holds track 3; song numbers are one-based, so it
// shows as 4. The next two slots hold tracks 2 and 0.
TEST_F(StationClockTest, FlagIsReadOnEveryCall)
{
    Station station = makeStation(QStringLiteral("abc"), {10, 20, 30, 40, 50});
    EXPECT_EQ(station.playOrder(0), identity(5));
    EXPECT_EQ(station.nowPlaying(0)->number, 1);
    setShuffle(true);
    EXPECT_EQ(station.playOrder(0), QList<int>({3, 2, 0, 1, 4}));
    EXPECT_EQ(station.nowPlaying(0)->number, 4);
    EXPECT_EQ(station.upNext(2, 0), QList<int>({2, 0}));
    env.defaults().remove(QStringLiteral("shuffleStations"));
    EXPECT_EQ(station.playOrder(0), identity(5));
    EXPECT_EQ(station.upNext(2, 0), QList<int>({1, 2}));
}

// ---- Clock position ---------------------------------------------------------------

TEST_F(StationClockTest, PositionsOfAStationWithAnUnplayableSong)
{
    // The cycle is 150 s long. Track 1 gets no air time, so slot 0 covers 0 to 100 and slot 2
    // covers 100 to 150. For example, 1000 = 6 * 150 + 100 gives cycle 6, slot 2, offset 0, and -1
    // falls 149 s into cycle -1.
    const Station station = makeStation(QStringLiteral("p"), {100, 0, 50});
    struct Case {
        double time;
        Position position;
    };
    // For 1e15, 1e15 / 150 gives cycle 6666666666666 with 100 s left over, which is slot 2 at
    // offset 0. For -1e15, the cycle is one lower and 50 s is left over, which is slot 0 at 50.
    const Case cases[] = {
        {1000, {6, 2, 0}},      // track 1 is passed over without using time
        {-1, {-1, 2, 49}},
        {0, {0, 0, 0}},
        {99.5, {0, 0, 99.5}},
        {100, {0, 2, 0}},       // the exact end of a song starts the next
        {149.25, {0, 2, 49.25}},
        {150, {1, 0, 0}},
        {-150, {-1, 0, 0}},
        {1e15, {6666666666666, 2, 0}},
        {-1e15, {-6666666666667, 0, 50}},
        {-1e-18, {-1, 0, 0}},   // rounds to the very end of cycle -1
    };
    for (const Case& c : cases) {
        const std::optional<Position> position = station.clockPosition(c.time);
        ASSERT_TRUE(position) << c.time;
        EXPECT_EQ(*position, c.position) << c.time;
    }
}

// In both cases the position must land on the slot with positive duration, never on the
// zero-length slot 0.
TEST_F(StationClockTest, RoundingAtACycleBoundaryNeverLandsOnAnUnplayableSong)
{
    // 1.7 / 0.1 rounds to exactly 17, though 1.7 lies a hair before 17 * 0.1.
    EXPECT_EQ(makeStation(QStringLiteral("r"), {0, 0.1}).clockPosition(1.7), (Position{17, 1, 0.0}));
    // -1e-18 + 150 rounds to 150: the walk passes the last slot and starts over.
    EXPECT_EQ(makeStation(QStringLiteral("r"), {0, 100, 50}).clockPosition(-1e-18), (Position{-1, 1, 0.0}));
}

// A schedule that is empty, not positive, NaN, infinite or overflowing gives no position. So do a
// non-finite time and a cycle that cannot be held in qint64. 1e300 / 1e-300 overflows to infinity.
TEST_F(StationClockTest, NoPositionWithoutScheduleOrOutsideTheClock)
{
    struct Case {
        const char* what;
        QList<double> durations;
        double time;
    };
    const Case cases[] = {
        {"no tracks", {}, 1000},
        {"all unplayable", {0, 0, 0}, 1000},
        {"NaN duration", {100, kNaN, 50}, 1000},
        {"infinite duration", {100, kInf}, 1000},
        {"sum overflows", {1.5e308, 1.5e308}, 1000},
        {"only negative", {-10, 0}, 1000},
        {"NaN time", {100, 50}, kNaN},
        {"infinite time", {100, 50}, kInf},
        {"minus infinite time", {100, 50}, -kInf},
        {"cycle beyond 64 bits", {100, 50}, 1e300},
        {"cycle just beyond 64 bits", {100, 50}, 0x1p63 * 150},
        {"lowest cycle has no predecessor", {100, 50}, -0x1p63 * 150},
        {"quotient overflows", {1e-300}, 1e300},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(makeStation(QStringLiteral("x"), c.durations).clockPosition(c.time)) << c.what;
    }
    // The placeholder has no tracks, so it has neither a schedule nor a position.
    EXPECT_FALSE(Station::placeholder().clockPosition(1000));
    EXPECT_FALSE(Station::placeholder().hasSchedule());
}

TEST_F(StationClockTest, NegativeDurationsGetNoAirTime)
{
    // Never produced by the library reader; if one slips through it must behave as 0,
    // not lengthen the walk.
    const Station station = makeStation(QStringLiteral("n"), {100, -50, 50});
    // The -50 adds nothing, so the cycle stays 150 s long. That makes 1000 the start of slot 2 in
    // cycle 6, just as with a duration of 0.
    EXPECT_EQ(station.cycleLength(), 150);
    EXPECT_EQ(station.clockPosition(1000), (Position{6, 2, 0}));
    // From cycle 6 slot 2, the next slots run 0, 1, 2 of cycle 7, then 0 of cycle 8. Slot 1 is
    // skipped, which gives tracks 0, 2, 0.
    EXPECT_EQ(station.upNext(3, 1000), QList<int>({0, 2, 0}));
    // 1000 lies in cycle 6, from 900 to 1050. Track 0 starts at 900, and the offset of 30 gives
    // 930, the nearest candidate.
    EXPECT_EQ(station.clockTime(0, 1000, 30), 930);
}

TEST_F(StationClockTest, FarFromZeroStillPlacesAPlayableSong)
{
    setShuffle(true);
    const Station station = makeStation(QStringLiteral("far"), {187.5, 0, 203.25, 241, 95.125});
    // Up there doubles are coarser than the cycle; the last time overshoots it.
    for (double time : {1e18, -1e18, 1e20, -1e20, 0x1p62 * 727.0}) {
        const std::optional<Position> position = station.clockPosition(time);
        ASSERT_TRUE(position) << time;
        // Maps the slot to its track through that cycle's play order.
        const int track = station.playOrder(position->cycle)[position->slot];
        EXPECT_GT(station.durations[track], 0) << time;
        EXPECT_GE(position->offset, 0) << time;
        EXPECT_LT(position->offset, station.durations[track]) << time;
    }
}

// ---- Now playing and up next ------------------------------------------------------

TEST_F(StationClockTest, NowPlayingReadsTitlesWithinTheirLength)
{
    // Song numbers are track indices plus one, so track 2 is number 3.
    Station station = makeStation(QStringLiteral("p"), {100, 0, 50});
    EXPECT_EQ(station.nowPlaying(1000),
              (Station::Song{QStringLiteral("Song 2"), QStringLiteral("Artist 2"), 3}));
    station.artists.removeLast();
    // A missing artist leaves the artist empty, but a missing title gives no song at all.
    EXPECT_EQ(station.nowPlaying(1000), (Station::Song{QStringLiteral("Song 2"), QString(), 3}));
    station.trackNames.removeLast();
    EXPECT_FALSE(station.nowPlaying(1000));
    // Time 50 is track 0, which still has both its title and its artist.
    EXPECT_EQ(station.nowPlaying(50)->number, 1);

    EXPECT_FALSE(Station::placeholder().nowPlaying(1000));
    EXPECT_FALSE(makeStation(QStringLiteral("z"), {0, 0}).nowPlaying(1000));
    EXPECT_FALSE(makeStation(QStringLiteral("z"), {100}).nowPlaying(kNaN));
}

// Only the 2n slots after the current one are searched. So {100, 0, 50} asked for 10 yields the
// four playable tracks among six slots, and one track yields two. A zero or negative count, no
// schedule or a NaN date gives an empty list.
TEST_F(StationClockTest, UpNextWalksAtMostTwoCycles)
{
    struct Case {
        const char* what;
        QList<double> durations;
        int count;
        EpochSeconds date;
        QList<int> next;
    };
    const Case cases[] = {
        {"skips the unplayable song", {100, 0, 50}, 3, 1000, {0, 2, 0}},
        {"six steps hold four playable", {100, 0, 50}, 10, 1000, {0, 2, 0, 2}},
        {"three playable songs give six", {60, 60, 60}, 10, 30, {1, 2, 0, 1, 2, 0}},
        {"stops at count", {60, 60, 60}, 2, 130, {0, 1}},
        {"count 0", {60, 60, 60}, 0, 30, {}},
        {"negative count", {60, 60, 60}, -4, 30, {}},
        {"one track", {200}, 10, 30, {0, 0}},
        {"two tracks", {200, 100}, 10, 30, {1, 0, 1, 0}},
        {"all unplayable", {0, 0, 0}, 5, 30, {}},
        {"no tracks", {}, 5, 30, {}},
        {"NaN date", {60, 60}, 5, kNaN, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(makeStation(QStringLiteral("u"), c.durations).upNext(c.count, c.date), c.next) << c.what;
}

TEST_F(StationClockTest, UpNextCrossesIntoShuffledCycles)
{
    setShuffle(true);
    // Each track lasts 10 s, so 85 is 35 s into cycle 1, at slot 3.
    const Station station = makeStation(QStringLiteral("abc"), {10, 10, 10, 10, 10});
    // Cycle 1 slot 3 (track 1): then track 2, cycle 2's swapped order and four slots of cycle 3.
    EXPECT_EQ(station.upNext(10, 85), QList<int>({2, 1, 2, 3, 0, 4, 3, 2, 0, 1}));
}

// ---- The song to join -------------------------------------------------------------

TEST_F(StationClockTest, SongToJoinIsTheClocksSongOrTheNextFromItsStart)
{
    using Join = Station::Join;
    // A join is the clock's track at its offset, unless the track has fewer than endMargin seconds
    // left or equals played. Then it is the next playable track from second 0. For example, at 95
    // in a 100 s song 5 s remain, which is under 8, so the join moves to track 1.
    struct Case {
        const char* what;
        QList<double> durations;
        EpochSeconds date;
        double endMargin;
        std::optional<int> played;
        std::optional<Join> join;
    };
    // At 145, track 1 is 45 s in with 5 s left, and it was also played, so either rule moves the
    // join to track 2. At 345, track 2 has 5 s left, so the join moves to track 0 of the next
    // cycle.
    const Case cases[] = {
        {"mid-song: the clock's song at its second", {100, 50, 200}, 30, 8, std::nullopt, Join{0, 30}},
        {"in the second song", {100, 50, 200}, 120, 8, std::nullopt, Join{1, 20}},
        {"less than the margin left: the next from its start", {100, 50, 200}, 95, 8, std::nullopt, Join{1, 0}},
        {"exactly the margin left stays", {100, 50, 200}, 92, 8, std::nullopt, Join{0, 92}},
        {"a margin of 0 never moves on", {100, 50, 200}, 99.75, 0, std::nullopt, Join{0, 99.75}},
        {"the played song: the next", {100, 50, 200}, 30, 0, 0, Join{1, 0}},
        {"another song played: the clock's", {100, 50, 200}, 30, 0, 2, Join{0, 30}},
        {"played and ending", {100, 50, 200}, 145, 8, 1, Join{2, 0}},
        {"the next skips an unplayable song", {100, 0, 50}, 95, 8, std::nullopt, Join{2, 0}},
        {"the last song's next starts the next cycle", {100, 50, 200}, 345, 8, std::nullopt, Join{0, 0}},
        {"one song follows itself", {200}, 195, 8, std::nullopt, Join{0, 0}},
        {"one song, played", {200}, 30, 0, 0, Join{0, 0}},
        {"the second cycle", {100, 50, 200}, 350 + 60, 8, std::nullopt, Join{0, 60}},
        {"no tracks", {}, 30, 8, std::nullopt, std::nullopt},
        {"all unplayable", {0, 0}, 30, 8, std::nullopt, std::nullopt},
        {"NaN date", {100, 50}, kNaN, 8, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(makeStation(QStringLiteral("u"), c.durations).songToJoin(c.date, c.endMargin, c.played), c.join)
            << c.what;
}

TEST_F(StationClockTest, SongToJoinFollowsTheShuffledAnchoredClock)
{
    setShuffle(true);
    Station station = makeStation(QStringLiteral("abc"), {40, 0, 25, 70, 12, 33});
    // After the anchor, every expected join is rebuilt from the clock's own answers at the
    // anchored station time. The date steps by 3.7 s over 500 s.
    station.reanchor(3, 10, 1000);
    // Against the clock's own answers: its position, its order and what comes next.
    for (EpochSeconds date = 900; date < 1400; date += 3.7) {
        const std::optional<Position> p = station.clockPosition(station.stationTime(date));
        ASSERT_TRUE(p.has_value()) << date;
        const int track = station.playOrder(p->cycle).at(p->slot);
        const int next = station.upNext(1, date).first();
        const bool ending = station.durations[track] - p->offset < 8;
        const Station::Join expected = ending ? Station::Join{next, 0} : Station::Join{track, p->offset};
        EXPECT_EQ(station.songToJoin(date, 8), expected) << date;
        // Naming the clock's own track as played moves the join to the next track from its start,
        // even with a margin of 0.
        EXPECT_EQ(station.songToJoin(date, 0, track), (Station::Join{next, 0})) << date;
    }
}

// ---- Clock time and re-anchoring --------------------------------------------------

TEST_F(StationClockTest, ReanchorMovesTheClockToTheNearestCycle)
{
    Station station = makeStation(QStringLiteral("p"), {100, 0, 50});
    // Candidates 780, 930 and 1080 around station time 1000.
    EXPECT_EQ(station.clockTime(0, 1000, 30), 930);
    station.reanchor(0, 30, 1000);
    ASSERT_TRUE(station.memory);
    // The memory pairs station time 930 with date 1000, so later dates run on from there: 1010
    // gives 940.
    EXPECT_EQ(*station.memory, (Station::Memory{930, 1000}));
    EXPECT_EQ(station.stationTime(1010), 940);
    // 940 is 40 s into cycle 6, which is track 0, number 1.
    EXPECT_EQ(station.nowPlaying(1010)->number, 1);

    // A second anchor is taken on the anchored clock, not on the wall clock.
    station.reanchor(2, 0, 1010);
    // The anchored time at 1010 is 940, in cycle 6. Track 2 starts 100 s into each cycle, giving
    // candidates 850, 1000 and 1150, so 1000 wins.
    EXPECT_EQ(station.stationTime(1010), 1000);
}

TEST_F(StationClockTest, ClockTimeTieKeepsTheEarlierCycle)
{
    // The cycle is 200 s long, so track 1 starts at 100, 300 and 500 around station time 200.
    const Station station = makeStation(QStringLiteral("t"), {100, 100});
    // Track 1 starts at 100 and at 300, both 100 s from station time 200.
    EXPECT_EQ(station.clockTime(1, 200, 0), 100);
    // Half a second later, 300 is the closer candidate.
    EXPECT_EQ(station.clockTime(1, 200.5, 0), 300);
}

// When the track cannot be placed, clockTime returns the date unchanged. reanchor still stores a
// memory, and that memory maps dates to themselves, so 500 s later gives exactly date + 500.
TEST_F(StationClockTest, ClockTimeLeavesTheTimeAloneWhenItCannotPlace)
{
    struct Case {
        const char* what;
        QList<double> durations;
        int track;
        double offset;
        EpochSeconds date;
    };
    const Case cases[] = {
        {"no tracks", {}, 0, 0, 1000},
        {"all unplayable", {0, 0}, 1, 0, 1000},
        {"NaN duration", {100, kNaN}, 0, 0, 1000},
        {"track below range", {100, 50}, -1, 0, 1000},
        {"track above range", {100, 50}, 2, 0, 1000},
        {"NaN offset", {100, 50}, 0, kNaN, 1000},
        {"infinite offset", {100, 50}, 0, kInf, 1000},
        {"time beyond the clock", {100, 50}, 0, 0, 1e300},
    };
    for (const Case& c : cases) {
        Station station = makeStation(QStringLiteral("c"), c.durations);
        EXPECT_EQ(station.clockTime(c.track, c.date, c.offset), c.date) << c.what;
        station.reanchor(c.track, c.offset, c.date);
        ASSERT_TRUE(station.memory) << c.what;
        EXPECT_EQ(station.stationTime(c.date + 500), c.date + 500) << c.what;
    }
}

TEST_F(StationClockTest, ReanchorIgnoresNonFiniteInput)
{
    Station station = makeStation(QStringLiteral("p"), {100, 0, 50});
    station.memory = Station::Memory{930, 1000};
    // A non-finite date leaves an existing memory as it was.
    for (EpochSeconds date : {kNaN, kInf, -kInf}) {
        station.reanchor(0, 0, date);
        EXPECT_EQ(station.memory, (Station::Memory{930, 1000})) << date;
    }
    Station wallClock = makeStation(QStringLiteral("w"), {100, 50});
    wallClock.reanchor(0, 0, kNaN);
    // A station without memory gains none from a NaN date.
    EXPECT_FALSE(wallClock.memory);
}

// ---- Stations against each other --------------------------------------------------

TEST_F(StationClockTest, SameTracksRunInLockstepOnlyWithShuffleOff)
{
    // With shuffle off the order is the identity for every id. So two stations with equal
    // durations play the same song at every sampled date, since their generated titles also match.
    const QList<double> durations = {181, 240, 95, 302, 127, 210, 199};
    const Station first = makeStation(QStringLiteral("pl-1"), durations);
    const Station second = makeStation(QStringLiteral("pl-2"), durations);
    int differing = 0;
    // Samples every 37 s over 20000 s near 1.7e9.
    for (EpochSeconds date = 1.7e9; date < 1.7e9 + 20000; date += 37)
        EXPECT_EQ(first.nowPlaying(date), second.nowPlaying(date)) << date;

    // Shuffled by different ids, the two stations must differ at some sampled date and in cycle
    // 0's order.
    setShuffle(true);
    for (EpochSeconds date = 1.7e9; date < 1.7e9 + 20000; date += 37)
        differing += first.nowPlaying(date) != second.nowPlaying(date);
    EXPECT_GT(differing, 0);
    EXPECT_NE(first.playOrder(0), second.playOrder(0));
}

TEST(StationPlaceholder, IsRadioOffWithNothingElse)
{
    // Radio Off has no id, tracks, covers, style or memory.
    const Station placeholder = Station::placeholder();
    EXPECT_TRUE(placeholder.isPlaceholder());
    EXPECT_EQ(placeholder.id, QString());
    EXPECT_EQ(placeholder.name, QStringLiteral("Radio Off"));
    EXPECT_TRUE(placeholder.trackNames.isEmpty() && placeholder.trackIDs.isEmpty()
                && placeholder.artists.isEmpty() && placeholder.durations.isEmpty());
    EXPECT_TRUE(placeholder.customCover.isNull() && placeholder.autoCover.isNull()
                && placeholder.musicCover.isNull());
    EXPECT_FALSE(placeholder.coverStyle);
    EXPECT_FALSE(placeholder.memory);
}

// Initials take the first whole character of each of the first two space-separated words,
// upper-cased where that character has an upper case. Runs of spaces count as one separator, and
// an empty or all-space name gives an empty result.
TEST(StationInitials, FirstWholeCharacterOfTwoWords)
{
    const struct {
        const char* name;
        const char* initials;
    } cases[] = {
        {"Jazz FM", "JF"},
        {"jazz", "J"},
        {"the blue note radio", "TB"},
        {"  late   night ", "LN"},
        {"", ""},
        {"   ", ""},
        {"\u00e9lan vital", "\u00c9V"},
        {"8-bit beats", "8B"},
        // Outside the basic plane: two UTF-16 units, one character.
        {"\U0001D400bc de", "\U0001D400D"},
        // A letter with a combining mark, and a mark with nothing before it.
        {"e\u0301cole radio", "E\u0301R"},
        {"\u0301x y", "\u0301Y"},
        // A whole emoji: with a skin tone, joined into a family, and a flag of two letters.
        {"\U0001F44D\U0001F3FD good", "\U0001F44D\U0001F3FDG"},
        {"\U0001F468\u200D\U0001F469\u200D\U0001F467 family", "\U0001F468\u200D\U0001F469\u200D\U0001F467F"},
        {"\U0001F1EB\U0001F1F7 \U0001F1EF\U0001F1F5", "\U0001F1EB\U0001F1F7\U0001F1EF\U0001F1F5"},
        {"\u2764\uFE0F radio", "\u2764\uFE0FR"},
        // Hangul syllable made of jamo: one character.
        {"\u1100\u1161 fm", "\u1100\u1161F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stationInitials(QString::fromUtf8(c.name)), QString::fromUtf8(c.initials));
    }
}

TEST(StationCoverStyle, StoredByItsText)
{
    // Each style must survive a round trip through its text.
    const std::pair<CoverStyle, QString> styles[] = {
        {CoverStyle::Mosaic, QStringLiteral("mosaic")},
        {CoverStyle::AppleMusic, QStringLiteral("appleMusic")},
        {CoverStyle::Custom, QStringLiteral("custom")},
    };
    for (const auto& [style, text] : styles) {
        EXPECT_EQ(coverStyleText(style), text);
        EXPECT_EQ(coverStyleFromText(text), style);
    }
    // Matching is exact: other case, an empty string or another spelling is not read as a style.
    for (const QString& unknown : {QStringLiteral("Mosaic"), QStringLiteral(""), QStringLiteral("apple_music")})
        EXPECT_FALSE(coverStyleFromText(unknown)) << unknown.toStdString();
}

// ---- Against a plain re-derivation ------------------------------------------------
//
// The clock written the obvious way: full shuffles for both cycles, a table of song
// start times, one long flat run of slots for up next, every clock-time candidate in a
// list. Integer and half-second inputs keep the arithmetic exact, so the answers must
// match bit for bit.

struct Reference {
    // Durations as doubles, read by index through each cycle's order.
    std::vector<double> durations;
    QString id;
    // Mirrors the shuffleStations default that the test sets before building the station.
    bool shuffle;

    int n() const { return static_cast<int>(durations.size()); }

    // A plain sum that would count negatives. The random inputs below produce only 0 or positive
    // halves, so there it agrees with the station.
    double length() const
    {
        double total = 0;
        for (double d : durations)
            total += d;
        return total;
    }

    // Seeds a state from the id's FNV-1a hash XOR the cycle bits times a fixed multiplier. It then
    // draws one mixed 64-bit value per swap, for k from n-1 down to 1. The swaps run in that same
    // order, each exchanging slot k with slot draw % (k + 1).
    std::vector<int> shuffled(std::uint64_t cycleBits) const
    {
        std::uint64_t hash = 0xcbf29ce484222325ULL;
        for (char byte : id.toUtf8())
            hash = (hash ^ static_cast<unsigned char>(byte)) * 0x100000001b3ULL;
        std::uint64_t state = hash ^ (cycleBits * 0x9e3779b97f4a7c15ULL);
        std::vector<std::uint64_t> draws;
        for (int k = n() - 1; k >= 1; --k) {
            state += 0x9e3779b97f4a7c15ULL;
            std::uint64_t z = state;
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
            draws.push_back(z ^ (z >> 31));
        }
        std::vector<int> order(n());
        std::iota(order.begin(), order.end(), 0);
        for (int k = n() - 1, i = 0; k >= 1; --k, ++i)
            std::swap(order[k], order[draws[i] % static_cast<std::uint64_t>(k + 1)]);
        return order;
    }

    // Returns the identity when shuffle is off or there are fewer than two tracks.
    std::vector<int> order(qint64 cycle) const
    {
        std::vector<int> order(n());
        std::iota(order.begin(), order.end(), 0);
        if (!shuffle || n() < 2)
            return order;
        const auto bits = static_cast<std::uint64_t>(cycle);
        order = shuffled(bits);
        // The previous cycle is bits - 1 in unsigned arithmetic, so the lowest cycle wraps to the
        // highest. The swap needs at least three tracks.
        if (n() >= 3 && order[0] == shuffled(bits - 1).back())
            std::swap(order[0], order[1]);
        return order;
    }

    // floor(t / T) gives the cycle. The first slot with positive duration whose range from start
    // to start + d holds the remainder wins.
    std::optional<Position> position(double t) const
    {
        const double T = length();
        if (n() == 0 || !(T > 0))
            return std::nullopt;
        const auto cycle = static_cast<qint64>(std::floor(t / T));
        const std::vector<int> slots = order(cycle);
        const double rest = t - T * static_cast<double>(cycle);
        double start = 0;
        for (int s = 0; s < n(); ++s) {
            const double d = durations[slots[s]];
            if (d > 0 && start <= rest && rest < start + d)
                return Position{cycle, s, rest - start};
            start += d;
        }
        // Rounding can leave the remainder at T, where no slot holds it. Then the first playable
        // slot at offset 0 is returned.
        for (int s = 0; s < n(); ++s) {
            if (durations[slots[s]] > 0)
                return Position{cycle, s, 0};
        }
        return std::nullopt;
    }

    // Joins three cycles' orders into one run, then keeps tracks with positive duration from the
    // 2n slots after the current one until count is reached.
    std::vector<int> upNext(int count, double t) const
    {
        const std::optional<Position> p = position(t);
        if (!p || count <= 0)
            return {};
        std::vector<int> run;
        for (qint64 k = p->cycle; k <= p->cycle + 2; ++k) {
            const std::vector<int> slots = order(k);
            run.insert(run.end(), slots.begin(), slots.end());
        }
        std::vector<int> next;
        // i reaches at most slot + 2n, which is at most 3n - 1, so the 3n-entry run is never
        // overrun.
        for (int i = p->slot + 1; i <= p->slot + 2 * n() && static_cast<int>(next.size()) < count; ++i) {
            if (durations[run[i]] > 0)
                next.push_back(run[i]);
        }
        return next;
    }

    // For cycles k - 1, k and k + 1, the candidate is k * T plus the durations before the track in
    // that cycle's order, plus offset. min_element keeps the first of equal distances, so a tie
    // goes to the earlier cycle.
    double clockTime(int track, double t, double offset) const
    {
        const double T = length();
        if (!(T > 0) || track < 0 || track >= n())
            return t;
        const auto cycle = static_cast<qint64>(std::floor(t / T));
        std::vector<double> candidates;
        for (qint64 k : {cycle - 1, cycle, cycle + 1}) {
            const std::vector<int> slots = order(k);
            // Each order is a permutation, so the track is found exactly once.
            const auto at = std::find(slots.begin(), slots.end(), track) - slots.begin();
            double start = 0;
            for (int s = 0; s < at; ++s)
                start += durations[slots[s]];
            candidates.push_back(offset + (static_cast<double>(k) * T + start));
        }
        return *std::min_element(candidates.begin(), candidates.end(), [t](double a, double b) {
            return std::abs(a - t) < std::abs(b - t);
        });
    }
};

TEST_F(StationClockTest, AgreesWithAPlainReDerivation)
{
    // A fixed seed makes every failing round repeat.
    std::mt19937_64 random(20240611);
    const auto uniform = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const QString alphabet = QString::fromUtf8("0123456789ABCDEFabcdef:-\u00e9\u65e5");

    // Each round draws an id from ASCII and non-ASCII characters and up to nine durations, about a
    // fifth of them 0 and the rest half-second steps. Shuffle is on in about three rounds of four,
    // and a memory is set in about half.
    for (int round = 0; round < 400; ++round) {
        Reference reference;
        reference.shuffle = uniform(0, 3) != 0;
        for (int length = uniform(0, 18); length > 0; --length)
            reference.id.append(alphabet.at(uniform(0, static_cast<int>(alphabet.size()) - 1)));
        QList<double> durations;
        for (int i = uniform(0, 9); i > 0; --i) {
            const double d = uniform(0, 4) == 0 ? 0.0 : uniform(1, 480) / 2.0;
            durations.append(d);
            reference.durations.push_back(d);
        }
        setShuffle(reference.shuffle);
        Station station = makeStation(reference.id, durations);
        if (uniform(0, 1))
            station.memory = Station::Memory{uniform(-500000, 500000) / 2.0, uniform(0, 2000000) / 2.0};

        // Quarter-second dates and half-second durations and offsets keep every sum exact in
        // doubles.
        const EpochSeconds date = uniform(0, 40000000) / 4.0 - 1e6;
        // The reference is given the anchored station time, while the station is given the date
        // and applies its own memory.
        const double t = station.stationTime(date);
        // The range includes -1 and n, so tracks just out of range on both sides are tried.
        const int track = uniform(-1, reference.n());
        const double offset = uniform(0, 100) / 2.0;
        const int count = uniform(0, 25);
        const qint64 cycle = uniform(-1000, 1000);
        const std::string what = "round " + std::to_string(round);

        const std::vector<int> order = reference.order(cycle);
        EXPECT_EQ(station.playOrder(cycle), QList<int>(order.begin(), order.end())) << what;
        const std::optional<Position> position = reference.position(t);
        EXPECT_EQ(station.clockPosition(t), position) << what;
        const std::optional<Station::Song> song = station.nowPlaying(date);
        ASSERT_EQ(song.has_value(), position.has_value()) << what;
        if (song) {
            // nowPlaying numbers tracks from one.
            EXPECT_EQ(song->number, reference.order(position->cycle)[position->slot] + 1) << what;
        }
        const std::vector<int> next = reference.upNext(count, t);
        EXPECT_EQ(station.upNext(count, date), QList<int>(next.begin(), next.end())) << what;
        EXPECT_EQ(station.clockTime(track, date, offset), reference.clockTime(track, t, offset)) << what;
    }
}

} // namespace station_test
