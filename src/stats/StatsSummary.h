#pragma once

#include "stats/ListenEntry.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <optional>

// Totals and ranked lists of listening over a period.
struct StatsSummary {
    struct Row {
        QString id;      // station id; title U+0001 artist; artist
        QString name;    // station name (the latest); title; artist
        QString detail;  // songs: the artist (may be empty); else empty
        double seconds = 0;
        int plays = 0;   // listens of at least 30 s
        bool operator==(const Row&) const = default;
    };

    double seconds = 0;
    int plays = 0;
    int days = 0;
    QList<Row> stations;  // by seconds, most first; rows without a play stay
    QList<Row> songs;     // played at least once; by plays, then seconds
    QList<Row> artists;   // non-empty artists played at least once; as songs
    // "Mornings", "Afternoons", "Evenings" or "Late nights"; none without time.
    std::optional<QString> favoriteTime;
    bool operator==(const StatsSummary&) const = default;
};

namespace Stats {

// A listen of at least this long counts as a play.
inline constexpr double playSeconds = 30;

// More characters than any view of the record shows: the widest line of the recap
// card at its smallest type, times the most lines a text takes there.
inline constexpr qsizetype longestShownText = 600;
// The text cut to longestShownText (never inside a surrogate pair): laying out a
// title of a megabyte takes seconds, to draw the few words that fit.
QString shownText(const QString& text);

// The summary of these listens, in their order; days and hours are read in `zone`.
// Its names and details are shownText's.
StatsSummary summarize(const QList<ListenEntry>& entries, const QTimeZone& zone = QTimeZone::systemTimeZone());

// Hours with one decimal below ten, whole hours from ten on; no unit.
QString hoursText(double seconds);
// "12 min", "1.5 h", "12 h".
QString durationText(double seconds);

} // namespace Stats
