#include "ListeningStats.h"

#include "StatsFile.h"

#include "platform/AppFolders.h"
#include "platform/LocalTime.h"
#include "radio/DebugLog.h"
#include "radio/Radio.h"

#include <QDir>

#include <algorithm>

QString ListeningStats::periodText(Period period)
{
    switch (period) {
    case Period::Month:
        return QStringLiteral("month");
    case Period::Year:
        return QStringLiteral("year");
    case Period::All:
        break;
    }
    return QStringLiteral("all");
}

std::optional<ListeningStats::Period> ListeningStats::periodFromText(const QString& text)
{
    for (Period period : periods()) {
        if (periodText(period) == text)
            return period;
    }
    return std::nullopt;
}

QString ListeningStats::defaultFolder() { return AppFolders::applicationPath(QStringLiteral("Stats")); }

ListeningStats::ListeningStats(Radio& radio, const QString& folder, const QTimeZone& zone, QObject* parent)
    : QObject(parent), m_radio(radio), m_folder(folder), m_zone(zone.isValid() ? zone : QTimeZone::utc())
{
    m_lastTick = Clock::shared().now();
    m_entries = loadEntries();
    debugLog([&]() -> QString {
        return QStringLiteral("stats: ") + logText::integer(m_entries.size()) + QStringLiteral(" songs loaded");
    });
    m_timer = Scheduler::shared().every(tickSeconds, this, [this] { tick(); });
}

ListeningStats::~ListeningStats() { Scheduler::shared().cancel(m_timer); }

void ListeningStats::tick()
{
    const EpochSeconds now = Clock::shared().now();
    // A clock set back must not take listening time away, nor may a long gap add much.
    const double dt = std::clamp(now - m_lastTick, 0.0, maxTickSeconds);
    m_lastTick = now;

    const std::optional<PlayingSong> playing = playingSong();
    if (!playing) {
        finish();
        return;
    }
    // The station's name may change under a listen; it stays the one it started with.
    if (m_current && m_current->station == playing->station && m_current->title == playing->title
        && m_current->artist == playing->artist) {
        m_current->seconds += dt;
        Q_EMIT currentChanged();
        return;
    }
    finish();
    m_current = ListenEntry{playing->station, playing->stationName, playing->title, playing->artist, now, 0};
    Q_EMIT currentChanged();
}

void ListeningStats::finish()
{
    if (!m_current)
        return;
    const ListenEntry entry = std::move(*m_current);
    m_current.reset();
    Q_EMIT currentChanged();
    if (entry.seconds < keepSeconds)
        return;
    m_entries.append(entry);
    appendEntry(entry);
    Q_EMIT entriesChanged();
}

void ListeningStats::clear()
{
    const bool hadCurrent = m_current.has_value();
    const bool hadEntries = !m_entries.isEmpty();
    m_current.reset();
    m_entries.clear();
    // An empty path would be the working folder.
    if (!m_folder.isEmpty())
        QDir(m_folder).removeRecursively();
    if (hadCurrent)
        Q_EMIT currentChanged();
    if (hadEntries)
        Q_EMIT entriesChanged();
}

std::optional<ListeningStats::PlayingSong> ListeningStats::playingSong() const
{
    if (!m_radio.isOn() || !m_radio.musicPlaying())
        return std::nullopt;
    const std::optional<QString>& tuned = m_radio.tunedID();
    if (!tuned || tuned->isEmpty() || m_radio.liveTitle().isEmpty())
        return std::nullopt;
    const QList<Station>& stations = m_radio.stations();
    const auto station = std::find_if(stations.begin(), stations.end(),
                                      [&](const Station& candidate) { return candidate.id == *tuned; });
    if (station == stations.end())
        return std::nullopt;
    // A song the user picked in Music by hand is not the station's.
    if (!station->durations.isEmpty() && !station->trackNames.contains(m_radio.liveTitle()))
        return std::nullopt;
    return PlayingSong{*tuned, station->name, m_radio.liveTitle(), m_radio.liveArtist()};
}

QList<ListenEntry> ListeningStats::loadEntries() const { return StatsFile::loadFolder(m_folder); }

void ListeningStats::appendEntry(const ListenEntry& entry) const { StatsFile::append(m_folder, entry, m_zone); }

QList<ListenEntry> ListeningStats::allEntries() const
{
    QList<ListenEntry> all = m_entries;
    if (m_current)
        all.append(*m_current);
    return all;
}

StatsSummary ListeningStats::summarize(const QList<ListenEntry>& entries) const
{
    return Stats::summarize(entries, m_zone);
}

StatsSummary ListeningStats::summarySince(std::optional<EpochSeconds> since) const
{
    if (!since)
        return summarize(allEntries());
    QList<ListenEntry> kept;
    for (const ListenEntry& entry : m_entries) {
        if (entry.start >= *since)
            kept.append(entry);
    }
    if (m_current && m_current->start >= *since)
        kept.append(*m_current);
    return summarize(kept);
}

StatsSummary ListeningStats::summaryForPeriod(Period period) const
{
    if (period == Period::All)
        return summarize(allEntries());
    const LocalTime localTime(m_zone);
    const QDate today = localTime.readingOf(Clock::shared().now()).date;
    const auto inPeriod = [&](const ListenEntry& entry) {
        const QDate day = localTime.readingOf(entry.start).date;
        return day.year() == today.year() && (period == Period::Year || day.month() == today.month());
    };
    QList<ListenEntry> kept;
    for (const ListenEntry& entry : m_entries) {
        if (inPeriod(entry))
            kept.append(entry);
    }
    if (m_current && inPeriod(*m_current))
        kept.append(*m_current);
    return summarize(kept);
}
