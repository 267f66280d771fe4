#pragma once

#include "stats/ListenEntry.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <optional>

// The listening record on disk: one file per year ("2025.jsonl"), one compact JSON
// object per listen and line, each line ended by a single LF. The keys are s (station
// id), n (station name), t (title), a (artist), d (start, seconds since the reference
// date) and l (seconds heard). Lines are only ever appended, so that a crash costs at
// most the line being written, never a year of listens.
namespace StatsFile {

// A listen longer than a day is not one listen; a start before 1970 or after 2200 was
// never recorded by a running clock. Lines with such values are damaged lines.
inline constexpr double longestListen = 24 * 60 * 60;
inline constexpr EpochSeconds earliestStart = 0;
inline constexpr EpochSeconds latestStart = 7258118400;  // 2200-01-01

// The line for one listen, LF included; empty when it cannot be written (a number
// that is not finite).
QByteArray encode(const ListenEntry& entry);
// One line without its LF. Absent unless it is a JSON object with all six keys of the
// right types (texts for s, n, t, a; numbers for d and l) and l and d in the ranges
// above; other keys are ignored.
std::optional<ListenEntry> decode(QByteArrayView line);
// Every good line of a file's contents, in order; blank and bad lines are skipped.
QList<ListenEntry> decodeAll(QByteArrayView contents);

// "2025.jsonl": the year in which the listen started, on the calendar of `zone`.
QString fileName(EpochSeconds start, const QTimeZone& zone);

// A year's file larger than this is not read: a radio on day and night all year
// long records a song every three or four minutes, some 150,000 lines of about
// 100 bytes, 15 MB.
inline constexpr qint64 largestYearFile = 48 * 1024 * 1024;
// The most listens read, the newest: ten years of that radio on eight hours a day.
// Older ones stay in their files, left out of the counts.
inline constexpr qsizetype mostListens = 500'000;

struct LoadedFolder {
    QList<ListenEntry> entries;
    // One line for each file that was not read, naming it and why.
    QStringList refusals;
};
// Every listen of the files named "<anything>.jsonl" in `folder`, files in path
// order (so years oldest first), lines in file order; past `most` only the
// newest, with a line in refusals telling how many were left out. A folder that cannot be listed
// gives no listens. A file that cannot be read gives none of its listens and a line
// in refusals; one that is no regular file (a FIFO, a device, a folder) or is larger
// than largestYearFile is also moved aside ("2025.jsonl.broken-<time>"), so that the
// year's new listens go to a file again.
// most: the bound, for a test that needs no half a million listens.
LoadedFolder loadFolder(const QString& folder, qsizetype most = mostListens);

// Appends the listen's line to its year's file, making the folder and the file when
// missing. A file whose last line was torn (no LF at its end) first gets an LF, so
// the torn line stays the only loss. Returns why nothing (or only a torn part) was
// written, in the user's words ("The disk is full."), or nothing when it was.
std::optional<QString> append(const QString& folder, const ListenEntry& entry, const QTimeZone& zone);

} // namespace StatsFile
