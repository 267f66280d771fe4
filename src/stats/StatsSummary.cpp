/*
 * Builds the listening summary in one pass over the listens: each listen is folded into three Rows
 * tables (stations by id, songs by title and artist, artists by name), while plays, local dates
 * and seconds per hour bucket are tallied alongside. The tables are then taken out and sorted, and
 * the bucket with the most time becomes the favourite. The text helpers cut and format what the
 * summary's views print.
 */
#include "StatsSummary.h"

#include "platform/process/DebugLog.h"
#include "platform/time/LocalTime.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace Stats {

namespace {

// The values index the per-bucket seconds array in summarize, and their order decides ties there.
enum Bucket { Mornings, Afternoons, Evenings, LateNights };

// Hours 5–11, 12–16 and 17–21 map to the first three buckets; everything else, including hours 22
// to 4, goes to late nights.
Bucket bucketOf(int hour)
{
    if (hour >= 5 && hour < 12)
        return Mornings;
    if (hour >= 12 && hour < 17)
        return Afternoons;
    if (hour >= 17 && hour < 22)
        return Evenings;
    return LateNights;
}

QString bucketLabel(Bucket bucket)
{
    switch (bucket) {
    case Mornings:
        return QStringLiteral("Mornings");
    case Afternoons:
        return QStringLiteral("Afternoons");
    case Evenings:
        return QStringLiteral("Evenings");
    case LateNights:
        // Late nights leaves the switch and returns after it, so every value yields a label.
        break;
    }
    return QStringLiteral("Late nights");
}

// Rows in the order they first appeared, found again by their key.
template <typename Key>
class Rows {
public:
    // `make` builds the row the first time its key is seen.
    template <typename Make>
    StatsSummary::Row& at(const Key& key, Make make)
    {
        // The index maps a key to its row's position in m_rows; rows are only appended, so
        // positions stay correct until take.
        const auto found = m_index.constFind(key);
        if (found != m_index.cend())
            return m_rows[*found];
        // The position is taken before the append, so it is the new row's position: with 3 rows,
        // the new key maps to 3.
        m_index.insert(key, m_rows.size());
        m_rows.append(make());
        return m_rows.last();
    }
    // Moves the rows out while the index keeps its positions, so it is called once, after every
    // at.
    QList<StatsSummary::Row> take() { return std::move(m_rows); }

private:
    QList<StatsSummary::Row> m_rows;
    QHash<Key, qsizetype> m_index;
};

void add(StatsSummary::Row& row, double seconds, bool counted)
{
    row.seconds += seconds;
    if (counted)
        ++row.plays;
}

// Played rows only, most plays first, then most time.
QList<StatsSummary::Row> ranked(QList<StatsSummary::Row> rows)
{
    // A row whose listens all stayed under playSeconds has zero plays and is dropped here.
    rows.removeIf([](const StatsSummary::Row& row) { return row.plays < 1; });
    std::stable_sort(rows.begin(), rows.end(), [](const StatsSummary::Row& a, const StatsSummary::Row& b) {
        // Rows with 3 plays and 200 s against 3 plays and 500 s put the 500 s row first; a full
        // tie keeps first-seen order.
        return a.plays != b.plays ? a.plays > b.plays : a.seconds > b.seconds;
    });
    return rows;
}

// Clamped before the conversion, which is undefined for a number beyond qint64 (and
// printed the most negative one): a summary of many days' listens never nears the bound.
QString wholeNumber(double value)
{
    constexpr double largest = 1e15;
    // NaN prints "0", and 2e15 is held to 1e15 before the cast.
    const double clamped = std::isnan(value) ? 0 : std::clamp(value, -largest, largest);
    return QString::number(static_cast<qint64>(std::round(clamped)));
}

} // namespace

StatsSummary summarize(const QList<ListenEntry>& entries, const QTimeZone& zone)
{
    StatsSummary summary;
    QSet<QDate> days;
    Rows<QString> stations;
    // By title and artist, so that finding a song builds no text.
    Rows<std::pair<QString, QString>> songs;
    Rows<QString> artists;
    std::array<double, 4> buckets{};
    // Joins title and artist into a song's id; the hash itself is keyed by the pair.
    const QChar separator(0x0001);
    const ::LocalTime localTime(zone);

    for (const ListenEntry& entry : entries) {
        const double s = entry.seconds;
        // A 29.9 s listen adds its seconds everywhere but counts no play.
        const bool counted = s >= playSeconds;
        if (counted)
            ++summary.plays;

        const ::LocalTime::Reading local = localTime.readingOf(entry.start);
        days.insert(local.date);

        StatsSummary::Row& station = stations.at(entry.station, [&] {
            return StatsSummary::Row{entry.station, QString(), QString(), 0, 0};
        });
        station.seconds += s;
        // The name is overwritten on every listen, so the last listen in list order sets it.
        station.name = shownText(entry.stationName);  // the latest name wins
        if (counted)
            ++station.plays;

        add(songs.at(std::pair(entry.title, entry.artist),
                     [&] {
                         const QString id = entry.title + separator + entry.artist;
                         return StatsSummary::Row{id, shownText(entry.title), shownText(entry.artist), 0, 0};
                     }),
            s, counted);
        // A listen with no artist still makes a song row, but no artist row.
        if (!entry.artist.isEmpty()) {
            add(artists.at(entry.artist,
                           [&] { return StatsSummary::Row{entry.artist, shownText(entry.artist), QString(), 0, 0}; }),
                s, counted);
        }

        // All of a listen counts for the hour it started in.
        buckets[bucketOf(local.hour)] += s;
        summary.seconds += s;
    }

    summary.days = static_cast<int>(days.size());
    summary.stations = stations.take();
    std::stable_sort(summary.stations.begin(), summary.stations.end(),
                     [](const StatsSummary::Row& a, const StatsSummary::Row& b) { return a.seconds > b.seconds; });
    summary.songs = ranked(songs.take());
    summary.artists = ranked(artists.take());
    // When every listen has zero seconds, favoriteTime stays empty.
    if (summary.seconds > 0) {
        // A later bucket wins only when strictly larger.
        int best = Mornings;
        // With mornings and evenings both at 100 s, mornings stays best.
        for (int bucket = Afternoons; bucket <= LateNights; ++bucket) {
            if (buckets[bucket] > buckets[best])
                best = bucket;
        }
        summary.favoriteTime = bucketLabel(static_cast<Bucket>(best));
    }
    return summary;
}

QString shownText(const QString& text)
{
    if (text.size() <= longestShownText)
        return text;
    qsizetype end = longestShownText;
    // Keeping a high surrogate without its low half would split a pair, so the cut is 599
    // characters instead of 600.
    if (text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end);
}

QString hoursText(double seconds)
{
    const double hours = seconds / 3600;
    return hours < 10 ? logText::fixed1(hours) : wholeNumber(hours);
}

QString durationText(double seconds)
{
    // Minutes round half away from zero: 90 s gives "2 min", and 3599 s gives "60 min".
    if (seconds < 3600)
        return wholeNumber(seconds / 60) + QStringLiteral(" min");
    return hoursText(seconds) + QStringLiteral(" h");
}

} // namespace Stats
