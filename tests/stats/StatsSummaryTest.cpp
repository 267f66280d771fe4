/*
 * Checks Stats::summarize and the duration and hours texts. Each listen is placed in a zone nine
 * hours ahead of UTC, so days and times of day must be read in that zone. listen() defaults to
 * station P1 "Jazz FM" at 9:00 on March 2. A listen of at least 30 s is a play, while shorter ones
 * add only time and days. Rows are built per station, per song (a title with its artist) and per
 * artist, and names are cut to Stats::longestShownText.
 */
#include "stats/StatsSummary.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace stats_summary_test {

// Far from UTC, so that a day or an hour read in UTC comes out wrong.
const QTimeZone zone(9 * 3600);

// Converts a local March 2026 time in the zone to epoch seconds.
EpochSeconds at(int day, int hour, int minute = 0)
{
    return double(QDateTime(QDate(2026, 3, day), QTime(hour, minute), zone).toSecsSinceEpoch());
}

ListenEntry listen(const QString& title, const QString& artist, double seconds, EpochSeconds start = at(2, 9),
                   const QString& station = "P1", const QString& stationName = "Jazz FM")
{
    return ListenEntry{station, stationName, title, artist, start, seconds};
}

StatsSummary::Row row(const QString& id, const QString& name, const QString& detail, double seconds, int plays)
{
    return StatsSummary::Row{id, name, detail, seconds, plays};
}

// Song ids join title and artist with U+0001, as the summary's song rows do.
QString songID(const QString& title, const QString& artist) { return title + QChar(0x0001) + artist; }

TEST(StatsSummary, AnEmptyRecordHasNothing)
{
    // No listens give a default summary with no favourite time.
    EXPECT_EQ(Stats::summarize({}, zone), StatsSummary{});
    EXPECT_FALSE(Stats::summarize({}, zone).favoriteTime);
}

TEST(StatsSummary, ShortListensCountTimeAndDaysButNoPlays)
{
    const StatsSummary summary = Stats::summarize(
        {listen("Blue", "Ann", 5, at(2, 23, 59)), listen("Blue", "Ann", 29.9, at(3, 0, 1))}, zone);

    // 5 + 29.9 s. Neither reaches 30 s, so the station row shows 0 plays, and no song or artist
    // row appears.
    EXPECT_DOUBLE_EQ(summary.seconds, 34.9);
    EXPECT_EQ(summary.plays, 0);
    EXPECT_EQ(summary.days, 2);
    EXPECT_EQ(summary.stations, QList{row("P1", "Jazz FM", "", 34.9, 0)});
    EXPECT_TRUE(summary.songs.isEmpty());
    EXPECT_TRUE(summary.artists.isEmpty());
    EXPECT_EQ(summary.favoriteTime, "Late nights");
}

TEST(StatsSummary, RowsAddUpPerStationSongAndArtist)
{
    const StatsSummary summary = Stats::summarize(
        {
            listen("Blue", "Ann", 30, at(2, 8)),  // exactly 30 s is a play
            listen("Blue", "Bo", 100, at(2, 9), "P2", "Rock FM"),
            listen("Blue", "Ann", 50, at(2, 23), "P2", "Rock FM"),
            listen("Hum", "", 40, at(2, 10)),
            listen("Blue", "Ann", 10, at(3, 1), "P2", "Rock Classics"),
        },
        zone);

    // 30, 100, 50 and 40 s are plays, but 10 s is not. Total time is 30 + 100 + 50 + 40 + 10 = 230
    // s.
    EXPECT_EQ(summary.plays, 4);
    EXPECT_EQ(summary.days, 2);
    EXPECT_DOUBLE_EQ(summary.seconds, 230);
    // Stations by time, under their newest name.
    EXPECT_EQ(summary.stations,
              (QList{row("P2", "Rock Classics", "", 160, 2), row("P1", "Jazz FM", "", 70, 2)}));
    // A song is a title with its artist, on any station; no artist, no artist row.
    EXPECT_EQ(summary.songs, (QList{row(songID("Blue", "Ann"), "Blue", "Ann", 90, 2),
                                    row(songID("Blue", "Bo"), "Blue", "Bo", 100, 1),
                                    row(songID("Hum", ""), "Hum", "", 40, 1)}));
    EXPECT_EQ(summary.artists, (QList{row("Ann", "Ann", "", 90, 2), row("Bo", "Bo", "", 100, 1)}));
}

TEST(StatsSummary, SongsAndArtistsRankByPlaysThenTime)
{
    QList<ListenEntry> entries;
    const auto add = [&](const QString& title, const QString& artist, int plays, double seconds) {
        for (int i = 0; i < plays; ++i)
            entries.append(listen(title, artist, seconds));
    };
    // "Four" leads on plays. "Three long" (600 s) beats "Three short" (120 s) on time. Every
    // "Skipped" listen is under 30 s, so it gets no row.
    add("Three short", "A", 3, 40);
    add("Four", "B", 4, 30);
    add("Three long", "C", 3, 200);
    add("Skipped", "D", 9, 10);

    const StatsSummary summary = Stats::summarize(entries, zone);

    QStringList songs;
    for (const StatsSummary::Row& song : summary.songs)
        songs.append(song.name);
    EXPECT_EQ(songs, (QStringList{"Four", "Three long", "Three short"}));
    QStringList artists;
    for (const StatsSummary::Row& artist : summary.artists)
        artists.append(artist.name);
    EXPECT_EQ(artists, (QStringList{"B", "C", "A"}));
}

TEST(StatsSummary, AListenCountsForTheTimeOfDayItStartedIn)
{
    struct Case {
        int hour;
        int minute;
        const char* time;
    } const cases[] = {
        {0, 0, "Late nights"},  {4, 59, "Late nights"}, {5, 0, "Mornings"},     {11, 59, "Mornings"},
        {12, 0, "Afternoons"},  {16, 59, "Afternoons"}, {17, 0, "Evenings"},    {21, 59, "Evenings"},
        {22, 0, "Late nights"}, {23, 59, "Late nights"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute);
        // A long listen still counts wholly for its start.
        EXPECT_EQ(Stats::summarize({listen("Blue", "Ann", 7200, at(2, c.hour, c.minute))}, zone).favoriteTime,
                  c.time);
    }
}

TEST(StatsSummary, ATieOfTimesOfDayGoesToTheEarlierOne)
{
    struct Case {
        int firstHour;
        int secondHour;
        double secondSeconds;
        const char* time;
    } const cases[] = {
        {9, 19, 100, "Mornings"},      // mornings and evenings tie
        {14, 23, 100, "Afternoons"},   // afternoons and late nights tie
        {14, 23, 100.5, "Late nights"},  // only strictly more wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        const StatsSummary summary = Stats::summarize(
            {listen("A", "", 60, at(2, c.firstHour)), listen("B", "", c.secondSeconds, at(2, c.secondHour)),
             listen("C", "", 40, at(3, c.firstHour))},
            zone);
        EXPECT_EQ(summary.favoriteTime, c.time);
    }
}

// A name of a megabyte is kept only as far as any view shows it, so that no view
// lays the rest out; a cut never splits a character, and songs still group whole.
TEST(StatsSummary, NamesAreKeptOnlyAsFarAsTheyAreShown)
{
    const qsizetype kept = Stats::longestShownText;
    const QString megabyte(1024 * 1024, QLatin1Char('x'));
    // A note (two UTF-16 units) straddling the cut: it goes whole.
    const QString note = QString(kept - 1, QLatin1Char('a')) + QString::fromUtf8("\U0001F3B5") + QStringLiteral("tail");
    struct Case {
        const char* name;
        QString text;
        QString shown;
    };
    const Case cases[] = {
        {"short", QStringLiteral("Blue"), QStringLiteral("Blue")},
        {"exactly the most", QString(kept, QLatin1Char('y')), QString(kept, QLatin1Char('y'))},
        {"a megabyte", megabyte, QString(kept, QLatin1Char('x'))},
        {"a pair across the cut", note, QString(kept - 1, QLatin1Char('a'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Stats::shownText(c.text), c.shown);
        // Two 40 s plays give 80 s and 2 plays. Shown names are cut, while song and artist ids
        // keep the full text, so the listens still group as one.
        const StatsSummary summary =
            Stats::summarize({listen(c.text, c.text, 40, at(2, 9), "P1", c.text),
                              listen(c.text, c.text, 40, at(2, 10), "P1", c.text)}, zone);
        EXPECT_EQ(summary.stations, QList{row("P1", c.shown, "", 80, 2)});
        EXPECT_EQ(summary.songs, QList{row(songID(c.text, c.text), c.shown, c.shown, 80, 2)});
        EXPECT_EQ(summary.artists, QList{row(c.text, c.shown, "", 80, 2)});
    }
}

TEST(StatsText, DurationsAndHours)
{
    struct Case {
        double seconds;
        const char* duration;
        const char* hours;
    } const cases[] = {
        {0, "0 min", "0.0"},        {89, "1 min", "0.0"},         {90, "2 min", "0.0"},
        {1800, "30 min", "0.5"},    {3599, "60 min", "1.0"},      {3600, "1.0 h", "1.0"},
        {5400, "1.5 h", "1.5"},     {35999, "10.0 h", "10.0"},   {36000, "10 h", "10"},
        {37800, "11 h", "11"},      {39600, "11 h", "11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(Stats::durationText(c.seconds), c.duration);
        EXPECT_EQ(Stats::hoursText(c.seconds), c.hours);
    }
}


// Texts of numbers beyond any real total (a record summed to infinity) stay numbers:
// the conversion to a whole number is clamped first, never wrapped to a negative.
TEST(StatsText, HugeAndEndlessTotalsStayPositiveNumbers)
{
    // Both 1e300 and infinity come out as 10^15 hours.
    for (const double seconds : {1e300, std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(Stats::durationText(seconds), "1000000000000000 h");
        EXPECT_EQ(Stats::hoursText(seconds), "1000000000000000");
    }
}

} // namespace stats_summary_test
