/*
 * Keeps the listening record. Every tickSeconds, tick asks playingSong what counts as listening
 * and adds the clamped time since the last tick to the listen in progress while station, title and
 * artist stay the same. Otherwise it hands that listen to finish, which keeps it and queues its
 * append once it reached keepSeconds. Every file access (the load, appends, retries and the
 * removal done by clear) runs through onWriter on a one-thread pool, in the order asked. Loaded
 * listens come back through the scheduler ahead of those kept meanwhile. Summaries filter by start
 * time or by calendar period in m_zone.
 */
#include "ListeningStats.h"

#include "StatsFile.h"

#include "platform/files/AppFolders.h"
#include "platform/time/BackgroundWork.h"
#include "platform/process/DebugLog.h"
#include "platform/process/StandardError.h"
#include "platform/time/LocalTime.h"
#include "radio/Lineup.h"
#include "radio/Radio.h"
#include "radio/Station.h"
#include "radio/Tuner.h"

#include <QDir>
#include <QPointer>

#include <algorithm>

// The All case breaks out to the shared return, so a value outside the three enumerators also
// reads as "all".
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

// Compares exactly against each period's text, so "Month" or text with spaces around it gives
// nullopt.
std::optional<ListeningStats::Period> ListeningStats::periodFromText(const QString& text)
{
    for (Period period : periods()) {
        if (periodText(period) == text)
            return period;
    }
    return std::nullopt;
}

namespace {

using StandardError::report;

} // namespace

QString ListeningStats::defaultFolder() { return AppFolders::applicationPath(QStringLiteral("Stats")); }

// An invalid zone becomes UTC, so every later date reading has a zone. m_lastTick starts at
// construction, so the first tick measures its time from here.
ListeningStats::ListeningStats(Radio& radio, const QString& folder, const QTimeZone& zone, QObject* parent)
    : QObject(parent), m_radio(radio), m_folder(folder), m_zone(zone.isValid() ? zone : QTimeZone::utc())
{
    m_writer.setMaxThreadCount(1);
    BackgroundWork::keepThreads(m_writer);
    m_lastTick = Clock::shared().now();
    // Queued before the timer starts, so the load is the first job the writer runs.
    startLoad();
    m_timer = Scheduler::shared().every(tickSeconds, this, [this] { tick(); });
}

ListeningStats::~ListeningStats()
{
    // The timer goes first so that no tick can queue more work while flush waits. m_unwritten is
    // read here only after flush has left the writer idle.
    Scheduler::shared().cancel(m_timer);
    flush();
    // Listens still unwritten are lost with the object. The message gives the folder, the last
    // fault text and, for more than one listen, the count.
    if (!m_unwritten.isEmpty())
        report((m_unwritten.size() == 1
                    ? QStringLiteral("Mivaro: 1 listen could not be written to the listening record in %1 and is lost: %2")
                    : QStringLiteral("Mivaro: %3 listens could not be written to the listening record in %1 and are lost: %2"))
                   .arg(QDir::toNativeSeparators(m_folder), m_toldWriteFault, QString::number(m_unwritten.size())));
}

// workBegan is counted before the job is queued and workEnded after it returns on the writer
// thread, so the scheduler sees the work as pending while it waits and while it runs.
void ListeningStats::onWriter(std::function<void()> work)
{
    Scheduler& scheduler = Scheduler::shared();
    scheduler.workBegan();
    m_writer.start([&scheduler, work = std::move(work)] {
        work();
        scheduler.workEnded();
    });
}

void ListeningStats::startLoad()
{
    // On the writer, first: an append asked for before the result arrives must not
    // be read back as a stored listen too.
    Scheduler& scheduler = Scheduler::shared();
    // The job copies the folder and reads nothing else of the object. It returns through a
    // QPointer because the posted call may run after the object is gone; takeLoaded is then
    // skipped and the listens are dropped.
    onWriter([&scheduler, self = QPointer<ListeningStats>(this), folder = m_folder] {
        StatsFile::LoadedFolder loaded = StatsFile::loadFolder(folder);
        for (const QString& refusal : std::as_const(loaded.refusals))
            report(refusal);
        QList<ListenEntry> stored = std::move(loaded.entries);
        scheduler.post(nullptr, [self, stored = std::move(stored)]() mutable {
            if (self)
                self->takeLoaded(std::move(stored));
        });
    });
}

// Stored listens go first and those of this run follow: with 3 stored and 2 kept since start,
// m_entries becomes those 5 in that order. A clear before the load removed the folder only after
// the load had read it, so what the load brings is dropped.
void ListeningStats::takeLoaded(QList<ListenEntry> stored)
{
    if (m_clearedBeforeLoad)
        stored.clear();
    // Listens that ended in the meantime come after the stored ones.
    stored.append(std::move(m_entries));
    m_entries = std::move(stored);
    m_loaded = true;
    Q_EMIT loadedChanged();
    Q_EMIT entriesChanged();
    debugLog([&]() -> QString {
        return QStringLiteral("stats: ") + logText::integer(m_entries.size()) + QStringLiteral(" songs loaded");
    });
}

void ListeningStats::flush() { m_writer.waitForDone(); }

void ListeningStats::finishAndFlush()
{
    finish();
    flush();
}

// m_hasUnwritten is set and cleared on the writer and read here, which is why it is atomic.
void ListeningStats::tick()
{
    // Listens a failed write kept are tried again, once a tick.
    if (m_hasUnwritten)
        onWriter([this] { writeUnwritten(); });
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
    // A song first seen on a tick gets 0 seconds there, because the time before belongs to what
    // played before. With 5-second ticks, its next tick brings it to 5, which is long enough to
    // keep.
    m_current = ListenEntry{playing->station, playing->stationName, playing->title, playing->artist, now, 0};
    Q_EMIT currentChanged();
}

void ListeningStats::finish()
{
    if (!m_current)
        return;
    // The listen leaves m_current before the signal, so listeners already see none in progress.
    // One at 4.9 seconds is dropped; one at 5 is kept in memory and queued for writing.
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
    // Before the load arrives, this flag makes takeLoaded drop what the load read from the folder
    // this clear is about to remove.
    if (!m_loaded)
        m_clearedBeforeLoad = true;
    // After the writes in hand, so that none of them makes the folder again. An empty
    // path would be the working folder.
    if (!m_folder.isEmpty())
        onWriter([this] {
            // The failed listens are cleared on the writer, where they live, so none from before
            // the clear is written into a new folder later.
            m_unwritten.clear();
            m_hasUnwritten = false;
            QDir(m_folder).removeRecursively();
        });
    if (hadCurrent)
        Q_EMIT currentChanged();
    if (hadEntries)
        Q_EMIT entriesChanged();
}

// Any failed check gives nullopt: tuner off or no music playing, no tuned id or an empty one, an
// empty live title, or a tuned id absent from the lineup (found by a linear search).
std::optional<ListeningStats::PlayingSong> ListeningStats::playingSong() const
{
    const MusicState& song = m_radio.tuner().musicState();
    if (!m_radio.tuner().isOn() || !song.musicPlaying())
        return std::nullopt;
    const std::optional<QString>& tuned = m_radio.tuner().tunedID();
    if (!tuned || tuned->isEmpty() || song.liveTitle().isEmpty())
        return std::nullopt;
    const QList<Station>& stations = m_radio.lineup().stations();
    const auto station = std::find_if(stations.begin(), stations.end(),
                                      [&](const Station& candidate) { return candidate.id == *tuned; });
    if (station == stations.end())
        return std::nullopt;
    // A song the user picked in Music by hand is not the station's.
    if (!station->durations.isEmpty() && !station->trackNames.contains(song.liveTitle()))
        return std::nullopt;
    return PlayingSong{*tuned, station->name, song.liveTitle(), song.liveArtist()};
}

// Reads the folder directly on the calling thread, not through the writer, so it does not wait for
// queued writes.
QList<ListenEntry> ListeningStats::loadEntries() const { return StatsFile::loadFolder(m_folder).entries; }

void ListeningStats::appendEntry(const ListenEntry& entry)
{
    // The listen is copied into the job. One that can be encoded joins the back of m_unwritten,
    // behind any that failed before, so the files receive listens in the order they ended.
    onWriter([this, entry] {
        // A listen with no time that can be written never will be: queued, it would hold
        // back every listen after it.
        if (StatsFile::encode(entry).isEmpty()) {
            report(QStringLiteral("Mivaro: a listen of \"%1\" has no time that can be written and is left out of "
                                  "the listening record in %2.")
                       .arg(entry.title, QDir::toNativeSeparators(m_folder)));
            return;
        }
        m_unwritten.append(entry);
        writeUnwritten();
    });
}

void ListeningStats::writeUnwritten()
{
    while (!m_unwritten.isEmpty()) {
        // Only the front listen is tried on each pass. A failure leaves it and every one after it
        // queued, and the next tick retries from it.
        const std::optional<QString> fault = StatsFile::append(m_folder, m_unwritten.first(), m_zone);
        if (fault) {
            // Once for each new cause, not once a tick.
            if (*fault != m_toldWriteFault)
                report(QStringLiteral("Mivaro: the listening record in %1 could not be written: %2 The listens "
                                      "are kept and written once it can be.")
                           .arg(QDir::toNativeSeparators(m_folder), *fault));
            m_toldWriteFault = *fault;
            m_hasUnwritten = true;
            return;
        }
        m_unwritten.removeFirst();
    }
    // Once all are written the last fault is forgotten, so the same fault coming back later is
    // reported again.
    m_toldWriteFault.clear();
    m_hasUnwritten = false;
}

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

// Filtering is by start alone: a listen that began before since is left out even if most of it was
// heard after.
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
    return summaryForPeriod(snapshot(), period);
}

ListeningStats::Snapshot ListeningStats::snapshot() const
{
    return {m_entries, m_current, Clock::shared().now(), m_zone};
}

// Period::All takes everything. For Month and Year, each start is read as a local date in the
// snapshot's zone and compared with today. With today in March, Month keeps starts in March of
// this year and Year keeps any start this year. A start in March a year back is in neither.
StatsSummary ListeningStats::summaryForPeriod(const Snapshot& snapshot, Period period)
{
    QList<ListenEntry> kept;
    if (period == Period::All) {
        kept = snapshot.entries;
        if (snapshot.current)
            kept.append(*snapshot.current);
        return Stats::summarize(kept, snapshot.zone);
    }
    const LocalTime localTime(snapshot.zone);
    const QDate today = localTime.readingOf(snapshot.now).date;
    const auto inPeriod = [&](const ListenEntry& entry) {
        const QDate day = localTime.readingOf(entry.start).date;
        return day.year() == today.year() && (period == Period::Year || day.month() == today.month());
    };
    for (const ListenEntry& entry : snapshot.entries) {
        if (inPeriod(entry))
            kept.append(entry);
    }
    if (snapshot.current && inPeriod(*snapshot.current))
        kept.append(*snapshot.current);
    return Stats::summarize(kept, snapshot.zone);
}
