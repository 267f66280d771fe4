#pragma once

#include "stats/ListenEntry.h"
#include "stats/StatsSummary.h"

#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimeZone>

#include <atomic>
#include <functional>
#include <optional>

class Radio;

// What the radio really plays, song by song. Every 5 seconds it looks at the radio:
// while a song of the tuned station is on the air, the time goes to the listen in
// progress; when the song, the station or the playing state changes, that listen
// ends, and one of at least 5 seconds is kept and appended to its year's file.
// The stored listens are read back on a worker after creation; the files are only
// ever touched by one serial background writer, in the order the calls were made.
// Main thread only.
class ListeningStats : public QObject {
    Q_OBJECT

public:
    // The period of a summary. Stored and passed around by its text.
    enum class Period { Month, Year, All };
    Q_ENUM(Period)

    // In the order in which they are offered.
    static QList<Period> periods() { return {Period::Month, Period::Year, Period::All}; }
    // "month", "year", "all".
    static QString periodText(Period period);
    // Unknown text reads as absent.
    static std::optional<Period> periodFromText(const QString& text);

    // What the radio plays when it counts as listening.
    struct PlayingSong {
        QString station;  // the tuned station's id
        QString stationName;
        QString title;
        QString artist;  // may be empty
        bool operator==(const PlayingSong&) const = default;
    };

    // A listen shorter than this is forgotten when it ends.
    static constexpr double keepSeconds = 5;
    static constexpr double tickSeconds = 5;
    // The most one tick adds, however long it came after the one before (a sleeping
    // machine, a run loop held by a menu).
    static constexpr double maxTickSeconds = 15;

    // $XDG_DATA_HOME/Mivaro/Stats. Computing it makes nothing.
    static QString defaultFolder();

    // Starts reading the stored listens from `folder` and starts the tick. `zone` decides
    // in which year's file a listen goes and the days, hours and periods of the
    // summaries.
    explicit ListeningStats(Radio& radio, const QString& folder = defaultFolder(),
                            const QTimeZone& zone = QTimeZone::systemTimeZone(), QObject* parent = nullptr);
    ~ListeningStats() override;  // waits for the writes in hand

    // Kept listens: the stored ones in load order, then those of this run in the
    // order they ended. Never re-sorted. Until loaded() only those of this run.
    const QList<ListenEntry>& entries() const { return m_entries; }
    // The listen in progress: neither in `entries` nor in a file yet.
    const std::optional<ListenEntry>& current() const { return m_current; }
    const QString& folder() const { return m_folder; }
    const QTimeZone& timeZone() const { return m_zone; }
    // The stored listens have arrived (or a clear made them moot).
    bool loaded() const { return m_loaded; }

    // Ends the listen in progress: kept and written when it reached 5 seconds,
    // else dropped. The write happens in the background.
    void finish();
    // Waits until every write asked for so far is on disk (and the load is read).
    void flush();
    // finish() and flush(): what the application does when it quits.
    void finishAndFlush();
    // Forgets everything: the listen in progress, the kept listens and the folder on
    // disk (after the writes already asked for). The tick goes on, so a song still
    // playing starts a new listen.
    void clear();

    // The radio's song when it counts: the radio on, Music playing, a station tuned
    // and a title on the air that belongs to that station (or the station's track
    // list is still empty).
    std::optional<PlayingSong> playingSong() const;
    // Every listen in the folder's year files, oldest year first. Reads now, on the
    // calling thread.
    QList<ListenEntry> loadEntries() const;
    // Appends one listen to its year's file on the writer. A listen that can't be
    // written (a full disk, a folder that may not be written) is said once on standard
    // error, kept, and written with those after it at a later tick, once it can be.
    void appendEntry(const ListenEntry& entry);

    // The kept listens and the one in progress that started at or after `since`
    // (all without it).
    StatsSummary summarySince(std::optional<EpochSeconds> since = std::nullopt) const;
    // The same for this month, this year or everything, by the clock and the zone.
    StatsSummary summaryForPeriod(Period period) const;

    // What a summary of a period reads, taken on the main thread in no time (the
    // lists are shared, not copied) so that the summary can be made on any thread.
    struct Snapshot {
        QList<ListenEntry> entries;
        std::optional<ListenEntry> current;
        EpochSeconds now = 0;
        QTimeZone zone;
    };
    Snapshot snapshot() const;
    // The summary of a period as summaryForPeriod makes it, from a snapshot. Any thread.
    static StatsSummary summaryForPeriod(const Snapshot& snapshot, Period period);
    // Stats::summarize in this record's zone.
    StatsSummary summarize(const QList<ListenEntry>& entries) const;

Q_SIGNALS:
    void entriesChanged();
    void loadedChanged();
    // Also on every tick that adds time to the listen in progress.
    void currentChanged();

private:
    void tick();
    // Runs `work` on the serial writer, counted as background work for the scheduler.
    void onWriter(std::function<void()> work);
    void startLoad();
    void takeLoaded(QList<ListenEntry> stored);
    // The kept listens and the one in progress, in that order.
    QList<ListenEntry> allEntries() const;
    // On the writer: writes the listens not written yet, oldest first, until one fails.
    void writeUnwritten();

    Radio& m_radio;
    const QString m_folder;
    const QTimeZone m_zone;
    QList<ListenEntry> m_entries;
    std::optional<ListenEntry> m_current;
    EpochSeconds m_lastTick = 0;
    TimerId m_timer = 0;
    bool m_loaded = false;
    // A clear before the load arrived: what it brings is already gone from disk.
    bool m_clearedBeforeLoad = false;
    // The listens whose write failed, in order, and the failure last said; only the
    // writer touches them. The flag tells the tick that some wait.
    QList<ListenEntry> m_unwritten;
    QString m_toldWriteFault;
    std::atomic<bool> m_hasUnwritten = false;
    // One thread, so that the load, the appends and the clears run one at a time and
    // in order. Last, so that it is destroyed (and waited for) first.
    QThreadPool m_writer;
};
