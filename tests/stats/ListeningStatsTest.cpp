/*
 * Tests how ListeningStats turns a Radio's tuner state into ListenEntry records, and how StatsFile
 * writes and reads them as one JSON line per listen in per-year files. RadioFixture supplies the
 * radio and virtual time. The fixture installs a SkewedClock, so the wall clock can jump apart
 * from the timers, and a GatedScheduler, so a record's background load can be held back to test
 * ordering. Most tests follow the same path: play, then ticks through listenFor, then finish and
 * flush, then checks on entries, signals, stderr lines and file bytes. Others call the file
 * encoding, the folder loading and the summaries directly.
 */
#include "radio/Radio.h"
#include "stats/ListeningStats.h"
#include "stats/StatsFile.h"
#include "stats/StatsSummary.h"

#include "support/HostileFile.h"
#include "support/RadioFixture.h"
#include "support/SkewedClock.h"
#include "support/StderrCapture.h"
#include "radio/Lineup.h"
#include "radio/Tuner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QThread>

#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>

namespace listening_stats_test {

// 2026-01-01 00:00:00 UTC.
constexpr EpochSeconds newYear2026 = 1767225600;
// Five hours behind UTC, i.e. -18000 s. Local midnight therefore falls at UTC midnight plus 18000
// s, so local year and month boundaries differ from UTC ones.
constexpr int zoneOffset = -5 * 3600;

// The virtual scheduler, except that a post from the background waits until the gate
// opens: a record made under it has its writer held inside the load, so what is asked
// of the writer meanwhile stays pending. Work begun under it is not counted, so that
// virtual time moves on without it.
class GatedScheduler final : public Scheduler {
public:
    // Keeps a reference only, so the VirtualTime must outlive the scheduler.
    explicit GatedScheduler(VirtualTime& time) : m_time(time) {}
    // Opening on destruction releases any background thread still blocked in post, so it is not
    // left waiting on a destroyed condition variable.
    ~GatedScheduler() override { open(); }
    // Timers pass straight through to virtual time; only post is gated.
    TimerId after(double seconds, QObject* context, Task task) override
    {
        return m_time.after(seconds, context, std::move(task));
    }
    TimerId every(double interval, QObject* context, Task task) override
    {
        return m_time.every(interval, context, std::move(task));
    }
    void cancel(TimerId timer) override { m_time.cancel(timer); }
    void post(QObject* context, Task task) override
    {
        // Only posts from a thread other than the application's main thread wait. The test thread
        // itself never blocks here.
        if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
            std::unique_lock lock(m_mutex);
            // The predicate form copes with spurious wakeups and with a gate that was opened
            // before the wait began.
            m_opened.wait(lock, [this] { return m_open; });
        }
        // Once released, the task is only queued; it runs at the next time.advance on the main
        // thread.
        m_time.post(context, std::move(task));
    }
    void open()
    {
        // Setting the flag under the mutex stops a waiter from testing m_open and then missing the
        // notify. Calling open twice (from a test and then from the destructor) is harmless.
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_opened.notify_all();
    }

private:
    VirtualTime& m_time;
    std::mutex m_mutex;
    std::condition_variable m_opened;
    // Nothing sets this back to false, so once opened the gate stays open.
    bool m_open = false;
};

// Gives each track a duration of 200, so durations has the same length as trackNames. An empty
// list yields a station with no tracks, like P2.
Station makeStation(const QString& id, const QString& name, const QStringList& tracks)
{
    Station station;
    station.id = id;
    station.name = name;
    station.trackNames = tracks;
    for (qsizetype i = 0; i < tracks.size(); ++i)
        station.durations.append(200);
    return station;
}

// Builds the station name by appending " FM" to the id, so these entries carry "P1 FM", not the
// lineup's name. They are only written straight to files or compared with what is read back.
ListenEntry listen(const QString& title, EpochSeconds start, double seconds, const QString& station = "P1")
{
    return ListenEntry{station, station + QStringLiteral(" FM"), title, QStringLiteral("Ann"), start, seconds};
}

// Yields an empty array when the file cannot be opened, so a missing file reads the same as an
// empty one.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the parent folders first. The ASSERT_TRUE returns only from this helper, not from the
// calling test.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The encoded line ends in its own newline (see NumbersRoundTripInTheirShortestForm), so lines
// concatenate directly into file contents.
QByteArray lineOf(const ListenEntry& entry) { return StatsFile::encode(entry); }

// A radio on the air with two stations: "Jazz FM" (P1) with the songs Blue and
// Green, and "Rock FM" (P2) whose track list is not loaded yet.
class ListeningStatsTest : public RadioFixture {
protected:
    // The placeholder sits at index 0, so P1 is index 1; the changeStation(1, ...) calls below
    // refer to P1.
    ListeningStatsTest()
    {
        makeRadio();
        radio->lineup().setStations({Station::placeholder(), makeStation("P1", "Jazz FM", {"Blue", "Green"}),
                                     makeStation("P2", "Rock FM", {})});
    }
    // Opens the gate before destroying the record, so a load blocked in a gated post can go on
    // rather than wait forever.
    ~ListeningStatsTest() override
    {
        gate.open();
        stats.reset();
    }

    QString folder() const { return environment.dataHome() + QStringLiteral("/Mivaro/Stats"); }
    // For example yearFile(2025) is the folder plus "/2025.jsonl".
    QString yearFile(int year) const { return folder() + QLatin1Char('/') + QString::number(year) + ".jsonl"; }

    // Made and loaded.
    ListeningStats& makeStats()
    {
        // time.advance(0) runs the work already posted at the current virtual time. That delivers
        // the load's result, which is why the record comes back loaded.
        stats = std::make_unique<ListeningStats>(*radio, folder(), zone);
        time.advance(0);
        return *stats;
    }
    // Runs `calls` with the gate as the scheduler: made so, a record's load is held
    // until gate.open(); what it queues behind then stays pending.
    void underGate(const std::function<void()>& calls)
    {
        // The scope installs the gate as the shared Scheduler only while `calls` runs. A record
        // built or posting outside it uses the normal scheduler.
        const SharedInstance<Scheduler>::Scope gated(gate);
        calls();
    }
    // Moves the wall clock (not the timers) so that it reads `moment`.
    void setNow(EpochSeconds moment) { clock.skew = moment - time.now(); }

    // Sets every condition a counted song needs: power on, music playing, a tuned station, a title
    // and an artist.
    void play(const QString& station = "P1", const QString& title = "Blue", const QString& artist = "Ann")
    {
        radio->tuner().setIsOn(true);
        radio->tuner().musicState().setMusicPlaying(true);
        radio->tuner().setTunedID(station);
        radio->tuner().musicState().setLiveTitle(title);
        radio->tuner().musicState().setLiveArtist(artist);
    }
    // The first tick sees the song; each further tick adds 5 s.
    void listenFor(int ticks)
    {
        // By the rule above, listenFor(2) yields a 5 s listen and listenFor(3) a 10 s one.
        for (int i = 0; i < ticks; ++i)
            time.advance(ListeningStats::tickSeconds);
    }

    SkewedClock clock{time};
    // Declared after `clock`, so it is built after the clock it installs and removed before it.
    SharedInstance<Clock>::Scope clockInstalled{clock};
    GatedScheduler gate{time};
    QTimeZone zone{zoneOffset};
    // Declared last, so it is destroyed before the gate and clock even without the destructor's
    // reset.
    std::unique_ptr<ListeningStats> stats;
};

TEST_F(ListeningStatsTest, ATickAddsTheClockTimeCappedAt15AndNeverBelow0)
{
    struct Case {
        const char* name;
        double jump;  // the wall clock moves this much beyond the tick's 5 s
        double added;
    } const cases[] = {
        {"on time", 0, 5},
        {"a gap of exactly 15 s", 10, 15},
        {"a gap of 40 s", 35, 15},
        {"clock set back 3 s behind the last tick", -8, 0},
        {"clock set back an hour", -3600, 0},
    };
    // Worked cases: a jump of 10 gives 15 s elapsed, which is added in full. A jump of 35 gives 40
    // s, which is capped at 15. A jump of -8 gives -3 s, which becomes 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeStats();
        play();
        // Two ticks: the first sees the song, the second adds 5 s.
        listenFor(2);
        ASSERT_TRUE(stats->current());
        ASSERT_EQ(stats->current()->seconds, 5);
        // The skew moves only the wall clock, so the next tick measures 5 + jump seconds.
        clock.skew += c.jump;
        listenFor(1);
        EXPECT_DOUBLE_EQ(stats->current()->seconds, 5 + c.added);
        // The next tick measures from the clock as it now stands.
        listenFor(1);
        // An added 5 shows that the tick after a jump does not count the jump a second time.
        EXPECT_DOUBLE_EQ(stats->current()->seconds, 10 + c.added);
        // Each case starts from a fresh record.
        stats.reset();
    }
}

TEST_F(ListeningStatsTest, AListenIsKeptAndWrittenFrom5Seconds)
{
    struct Case {
        double jump;
        bool kept;
    } const cases[] = {{-0.1, false}, {0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jump);
        // Clears the previous case's year file.
        QDir(folder()).removeRecursively();
        makeStats();
        play();
        listenFor(1);
        // Taken after the first tick, which is when the listen starts.
        const EpochSeconds start = clock.now();
        clock.skew += c.jump;
        listenFor(1);
        // Created after the ticks, so only what finish and flush emit is counted.
        QSignalSpy entriesChanged(stats.get(), &ListeningStats::entriesChanged);
        stats->finish();
        // Waits for the background write, so the file can be read next.
        stats->flush();

        EXPECT_FALSE(stats->current());
        // The year is taken in the record's zone, as the record does when picking the file.
        const int year = QDateTime::fromSecsSinceEpoch(qint64(start), zone).date().year();
        if (c.kept) {
            const ListenEntry expected{"P1", "Jazz FM", "Blue", "Ann", start, 5};
            EXPECT_EQ(stats->entries(), QList<ListenEntry>{expected});
            EXPECT_EQ(entriesChanged.count(), 1);
            EXPECT_EQ(readAll(yearFile(year)), lineOf(expected));
        } else {
            EXPECT_TRUE(stats->entries().isEmpty());
            EXPECT_EQ(entriesChanged.count(), 0);
            // A listen that is not kept writes nothing, so even the folder is not created.
            EXPECT_FALSE(QFileInfo::exists(folder()));
        }
        stats.reset();
    }
}

// A folder that can't be written costs one line, not the listens: they stay in
// memory and reach the file, once each, at the first tick after it can be written.
TEST_F(ListeningStatsTest, ListensThatCannotBeWrittenAreSaidOnceKeptAndWrittenLater)
{
    makeStats();
    // A plain file at the folder's path makes creating the folder fail.
    writeFile(folder(), "a file where the folder should be");
    StderrCapture capture;
    play("P1", "Blue");
    listenFor(2);
    // Copied while in progress. Blue ends at the next tick still at 5 s, so the copy equals the
    // entry that is kept.
    const ListenEntry blue = *stats->current();
    play("P1", "Green");
    listenFor(2);  // Blue ends and is not written; Green is heard for 5 s
    const ListenEntry green = *stats->current();
    stats->finish();
    listenFor(2);  // the ticks try again, in vain
    stats->flush();
    const QString said = capture.text();
    // Exactly one line appears, although the tries fail on several ticks.
    EXPECT_EQ(said.count(QStringLiteral("could not be written")), 1) << said.toStdString();
    EXPECT_TRUE(said.contains(folder())) << said.toStdString();
    EXPECT_EQ(stats->entries(), (QList<ListenEntry>{blue, green}));

    // Removing the blocking file lets the folder be created at the next try.
    ASSERT_TRUE(QFile::remove(folder()));
    // The retry happens on a tick, not on flush alone.
    listenFor(3);
    stats->flush();
    const int year = QDateTime::fromSecsSinceEpoch(qint64(blue.start), zone).date().year();
    EXPECT_EQ(readAll(yearFile(year)), lineOf(blue) + lineOf(green));
    // Reading the files back gives each listen once: neither is duplicated by the retries.
    EXPECT_EQ(stats->loadEntries(), stats->entries());
}

// Listens still unwritten at exit are lost, and the one line says how many, in
// good English for one as for more.
TEST_F(ListeningStatsTest, ListensLostAtExitAreCountedInTheLine)
{
    const struct {
        QStringList titles;
        const char* said;
    } cases[] = {
        {{"Blue"}, "Mivaro: 1 listen could not be written to the listening record in %1 and is lost: "},
        {{"Blue", "Green"}, "Mivaro: 2 listens could not be written to the listening record in %1 and are lost: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.titles.join(u' ').toStdString());
        QDir(folder()).removeRecursively();
        // Removes the blocking file the previous case left; removeRecursively above only deals
        // with a folder.
        QFile::remove(folder());
        makeStats();
        writeFile(folder(), "a file where the folder should be");
        StderrCapture capture;
        for (const QString& title : c.titles) {
            play("P1", title);
            listenFor(2);
        }
        stats->finish();
        // One tick lets the write be tried and fail, so the listens are still pending.
        listenFor(1);
        // Destroying the record stands for exit; the loss line is printed then.
        stats.reset();
        const QString said = capture.text();
        // The path in the line uses native separators.
        EXPECT_TRUE(said.contains(QString::fromLatin1(c.said).arg(QDir::toNativeSeparators(folder()))))
            << said.toStdString();
    }
}

// A listen whose time no file can hold (the clock read NaN) is left out with one line;
// it must not hold back the listens after it.
TEST_F(ListeningStatsTest, AListenWithNoWritableTimeIsLeftOutAndTheNextOnesAreWritten)
{
    makeStats();
    StderrCapture capture;
    // A NaN skew makes every clock reading NaN, so Blue's start and length are NaN.
    clock.skew = std::numeric_limits<double>::quiet_NaN();
    play("P1", "Blue");
    listenFor(2);  // Blue starts at NaN and is heard for NaN seconds, so it is kept
    ASSERT_TRUE(stats->current());
    ASSERT_TRUE(std::isnan(stats->current()->start));
    // From here on the clock reads normally again.
    clock.skew = 0;
    play("P1", "Green");
    listenFor(2);  // Blue ends; Green is heard for 5 s
    const ListenEntry green = *stats->current();
    stats->finish();
    // One tick lets Green's write run.
    listenFor(1);
    stats->flush();

    const int year = QDateTime::fromSecsSinceEpoch(qint64(green.start), zone).date().year();
    // Only Green is in the file; the NaN listen did not block it.
    EXPECT_EQ(readAll(yearFile(year)), lineOf(green));
    // No loss line shows that Blue was dropped, not left pending.
    stats.reset();  // nothing is left over to be lost at exit
    const QString said = capture.text();
    EXPECT_EQ(said.count(QStringLiteral("has no time that can be written")), 1) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("could not be written"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("are lost"))) << said.toStdString();
}

// A FIFO, a device, a folder or a huge file named as a year's file is refused at once
// with a line naming it and moved aside; the other years load, and the year's new
// listens are written again.
TEST_F(ListeningStatsTest, WhatIsNoYearFileIsRefusedAtOnceAndMovedAside)
{
    // One day before and one day after newYear2026, so in UTC they belong to the 2025 and 2026
    // files.
    const ListenEntry earlier = listen("Blue", newYear2026 - 86400, 60);
    const ListenEntry later = listen("Green", newYear2026 + 86400, 60);
    for (const HostileFile::Case& c : HostileFile::cases) {
        SCOPED_TRACE(c.name);
        QDir(folder()).removeRecursively();
        writeFile(yearFile(2025), lineOf(earlier));
        // Puts the hostile object where the 2026 year file would be.
        ASSERT_TRUE(HostileFile::make(c.kind, yearFile(2026)));
        // Loads with the default bound; only the good 2025 file contributes entries.
        const StatsFile::LoadedFolder loaded = StatsFile::loadFolder(folder());
        EXPECT_EQ(loaded.entries, QList<ListenEntry>{earlier});
        ASSERT_EQ(loaded.refusals.size(), 1);
        // The refusal names the path followed by the reason the case expects.
        EXPECT_TRUE(loaded.refusals.first().contains(yearFile(2026) + " " + c.reason)) << loaded.refusals.first().toStdString();
        // nullopt means the append succeeded. It can only have reached a 2026 file because the
        // hostile object was moved aside.
        EXPECT_EQ(StatsFile::append(folder(), later, QTimeZone::utc()), std::nullopt);
        // Entries come back oldest first across both files.
        EXPECT_EQ(StatsFile::loadFolder(folder()).entries, (QList<ListenEntry>{earlier, later}));
    }
}

// Past the bound only the newest listens are read, with one line; the older ones
// stay in their files. A small bound stands in for the real one.
TEST_F(ListeningStatsTest, PastTheBoundOnlyTheNewestListensAreRead)
{
    constexpr qsizetype bound = 5;
    struct Case {
        const char* what;
        int in2025;
        int in2026;
        bool told;
    } const cases[] = {
        {"at the bound", 2, 3, false},
        {"over by one", 3, 3, true},
        {"over by one in the newest file", 0, bound + 1, true},
        {"far over", 40, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder()).removeRecursively();
        QList<ListenEntry> all;
        QByteArray lines2025;
        QByteArray lines2026;
        for (int n = 0; n < c.in2025; ++n) {
            // Old listens start 200 days before newYear2026, 600 s apart, so `all` stays oldest
            // first.
            all.append(listen(QStringLiteral("Old %1").arg(n), newYear2026 - 86400 * 200 + n * 600, 60));
            lines2025 += lineOf(all.last());
        }
        for (int n = 0; n < c.in2026; ++n) {
            all.append(listen(QStringLiteral("New %1").arg(n), newYear2026 + n * 600, 60));
            lines2026 += lineOf(all.last());
        }
        // With no 2025 listens no 2025 file is written at all.
        if (c.in2025)
            writeFile(yearFile(2025), lines2025);
        writeFile(yearFile(2026), lines2026);

        const StatsFile::LoadedFolder loaded = StatsFile::loadFolder(folder(), bound);
        // The newest `bound` listens in order. For 40 + 3 that is the last 2 of 2025 followed by
        // the 3 of 2026.
        EXPECT_EQ(loaded.entries, all.last(std::min<qsizetype>(all.size(), bound)));
        if (c.told) {
            ASSERT_EQ(loaded.refusals.size(), 1);
            EXPECT_TRUE(loaded.refusals.first().contains(QStringLiteral("more than the 5 listens")))
                << loaded.refusals.first().toStdString();
        } else {
            EXPECT_TRUE(loaded.refusals.isEmpty()) << loaded.refusals.join(u'\n').toStdString();
        }
        // Nothing is taken from the files.
        if (c.in2025) {
            // Loading past the bound leaves the file bytes unchanged.
            EXPECT_EQ(readAll(yearFile(2025)), lines2025);
        }
        EXPECT_EQ(readAll(yearFile(2026)), lines2026);
    }
}

TEST_F(ListeningStatsTest, OnlyAChangeOfStationTitleOrArtistStartsANewListen)
{
    struct Case {
        const char* name;
        std::function<void(Radio&)> change;
        bool newListen;
    } const cases[] = {
        {"the same song again", [](Radio&) {}, false},
        {"the station renamed",
         [](Radio& r) { r.lineup().changeStation(1, [](Station& s) { s.name = "Smooth FM"; }); }, false},
        {"another title", [](Radio& r) { r.tuner().musicState().setLiveTitle("Green"); }, true},
        {"another artist", [](Radio& r) { r.tuner().musicState().setLiveArtist("Bo"); }, true},
        {"another station", [](Radio& r) { r.tuner().setTunedID(QStringLiteral("P2")); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder()).removeRecursively();
        makeStats();
        play();
        // Three ticks give 10 s, starting at the first tick.
        listenFor(3);
        const EpochSeconds start = stats->current()->start;
        // The change falls between ticks; the next tick sees it.
        c.change(*radio);
        // Created after the change, so only the tick's reaction is counted.
        QSignalSpy currentChanged(stats.get(), &ListeningStats::currentChanged);
        listenFor(1);

        EXPECT_GE(currentChanged.count(), 1);
        ASSERT_TRUE(stats->current());
        const ListenEntry first{"P1", "Jazz FM", "Blue", "Ann", start, 10};
        if (c.newListen) {
            EXPECT_EQ(stats->entries(), QList<ListenEntry>{first});
            // The new listen starts at the tick that saw the change, 15 s after the first. It has
            // 0 s, since that tick only sees it.
            EXPECT_EQ(stats->current()->start, start + 15);
            EXPECT_EQ(stats->current()->seconds, 0);
        } else {
            EXPECT_TRUE(stats->entries().isEmpty());
            // The same listen grows to 15 s and keeps the station name it started with, even after
            // the rename.
            EXPECT_EQ(*stats->current(), (ListenEntry{"P1", "Jazz FM", "Blue", "Ann", start, 15}));
        }
        stats.reset();
        // The lineup belongs to the fixture, so the rename is undone for the next case.
        radio->lineup().changeStation(1, [](Station& s) { s.name = "Jazz FM"; });
    }
}

TEST_F(ListeningStatsTest, OnlyTheTunedStationsSongsOnTheAirCount)
{
    struct Case {
        const char* name;
        std::function<void(Radio&)> change;
        bool counts;
    } const cases[] = {
        {"radio off", [](Radio& r) { r.tuner().setIsOn(false); }, false},
        {"Music paused", [](Radio& r) { r.tuner().musicState().setMusicPlaying(false); }, false},
        {"no tuned station", [](Radio& r) { r.tuner().setTunedID(std::nullopt); }, false},
        {"the placeholder tuned", [](Radio& r) { r.tuner().setTunedID(QString()); }, false},
        {"no title", [](Radio& r) { r.tuner().musicState().setLiveTitle(QString()); }, false},
        {"a station not on the dial", [](Radio& r) { r.tuner().setTunedID(QStringLiteral("P9")); }, false},
        {"a song played by hand", [](Radio& r) { r.tuner().musicState().setLiveTitle("Not on P1"); }, false},
        {"any song of a station without tracks",
         [](Radio& r) {
             r.tuner().setTunedID(QStringLiteral("P2"));
             r.tuner().musicState().setLiveTitle("Anything");
             r.tuner().musicState().setLiveArtist(QString());
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder()).removeRecursively();
        makeStats();
        play();
        listenFor(3);
        c.change(*radio);
        // playingSong reflects the change at once, before any tick.
        EXPECT_EQ(stats->playingSong().has_value(), c.counts);
        listenFor(1);

        // In every case the next tick ends Blue at 10 s, the P2 case included, since the station
        // changed.
        ASSERT_EQ(stats->entries().size(), 1);
        EXPECT_EQ(stats->entries()[0].seconds, 10);
        if (c.counts) {
            ASSERT_TRUE(stats->current());
            EXPECT_EQ(*stats->playingSong(),
                      (ListeningStats::PlayingSong{"P2", "Rock FM", "Anything", QString()}));
        } else {
            EXPECT_FALSE(stats->current());
        }
        stats.reset();
        // Restores all the playing conditions, the artist included, for the next case.
        play();
    }
}

TEST_F(ListeningStatsTest, AListenGoesToTheFileOfTheLocalYearItStartedIn)
{
    // 23:59:55 on 31 December 2025 in the record's zone, already 2026 in UTC.
    const EpochSeconds start = newYear2026 - zoneOffset - 5;
    // Moves virtual time so that it reads one tick before `start`; the first tick after play then
    // falls exactly at `start`.
    time.advance(start - ListeningStats::tickSeconds - time.now());
    ASSERT_FALSE(QFileInfo::exists(folder()));
    makeStats();
    EXPECT_TRUE(stats->entries().isEmpty());
    play();
    // Three ticks: the listen starts 5 s before local midnight and lasts 10 s, so it ends in the
    // next local year.
    listenFor(3);
    stats->finishAndFlush();

    // The file is chosen by the local year of the start, not the end, and not the UTC year.
    EXPECT_FALSE(QFileInfo::exists(yearFile(2026)));
    // The exact line: another install reads these files as they are.
    EXPECT_EQ(readAll(yearFile(2025)),
              QByteArray(R"({"a":"Ann","d":788936395,"l":10,"n":"Jazz FM","s":"P1","t":"Blue"})"
                         "\n"));
}

TEST_F(ListeningStatsTest, AListenIsAppendedWithoutTouchingTheLinesBeforeIt)
{
    const QByteArray good = lineOf(listen("Green", 1.7e9, 60));
    // A line cut off mid-string, with no closing brace and no newline.
    const QByteArray torn = R"({"s":"P1","n":"Jazz)";
    struct Case {
        const char* name;
        QByteArray before;
        QByteArray separator;
        int loaded;  // of the lines before
    } const cases[] = {
        {"an empty file", "", "", 0},
        {"whole lines", good + good, "", 2},
        {"a torn last line", good + torn, "\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder()).removeRecursively();
        // The listen starts now, so it goes to the current local year's file.
        const QString path = yearFile(QDateTime::fromSecsSinceEpoch(qint64(time.now()), zone).date().year());
        writeFile(path, c.before);
        makeStats();
        play();
        listenFor(2);
        stats->finishAndFlush();

        ASSERT_EQ(stats->entries().size(), c.loaded + 1);
        const ListenEntry added = stats->entries().last();
        EXPECT_EQ(readAll(path), c.before + c.separator + lineOf(added));
        // What is on disk matches memory, so the torn line added nothing.
        EXPECT_EQ(stats->loadEntries(), stats->entries());
        stats.reset();
    }
}

TEST_F(ListeningStatsTest, LoadingKeepsTheGoodLinesOfTheYearFilesOldestFirst)
{
    const ListenEntry a = listen("Blue", 1.70e9, 184);
    const ListenEntry b = listen("Green", 1.71e9, 0.25);
    const ListenEntry c = listen("Red", 1.75e9, 42.5);
    const ListenEntry foreign{"P7", "Ö FM", "Tab\t\"quoted\"", "", referenceDate + 7.7315e8, 30};
    // Between the good lines are lines that are each skipped: a missing l, d as a string, a null
    // artist, s as a number, text that is not JSON, an array, and an empty line.
    writeFile(yearFile(2025), lineOf(c) + "\n"
                                  + R"({"s":"P1","n":"x","t":"x","a":"x","d":1})" "\n"
                                  + R"({"s":"P1","n":"x","t":"x","a":"x","d":"1","l":1})" "\n"
                                  + R"({"s":"P1","n":"x","t":"x","a":null,"d":1,"l":1})" "\n"
                                  + R"({"s":1,"n":"x","t":"x","a":"x","d":1,"l":1})" "\n"
                                  + "not json\n"
                                  + R"(["P1","x","x","x",1,1])" "\n"
                                  + "\n"
                                  + R"({"x":[1,{"y":null}],"l":30,"d":7.7315e8,"a":"","t":"Tab\t\"quoted\"",)"
                                  + R"("n":"\u00d6 FM","s":"P7"})" "\n");
    // Written after 2025 but loaded first, so the order comes from the year in the name, not from
    // the order of writing.
    writeFile(yearFile(2024), lineOf(a) + lineOf(b));
    // notes.txt, an upper-case extension and a folder named like a year file are all ignored; c
    // appears once only.
    writeFile(folder() + "/notes.txt", lineOf(c));
    writeFile(folder() + "/2025.JSONL", lineOf(c));
    QDir().mkpath(folder() + "/2026.jsonl");

    makeStats();

    EXPECT_EQ(stats->entries(), (QList<ListenEntry>{a, b, c, foreign}));
}

TEST_F(ListeningStatsTest, ClearForgetsEverythingAndTheNextListenStartsAfresh)
{
    writeFile(yearFile(2024), lineOf(listen("Blue", 1.70e9, 184)));
    makeStats();
    play();
    listenFor(3);
    ASSERT_EQ(stats->entries().size(), 1);
    ASSERT_TRUE(stats->current());
    QSignalSpy entriesChanged(stats.get(), &ListeningStats::entriesChanged);
    QSignalSpy currentChanged(stats.get(), &ListeningStats::currentChanged);

    // Clears while a listen is in progress.
    stats->clear();
    stats->flush();

    EXPECT_EQ(entriesChanged.count(), 1);
    EXPECT_EQ(currentChanged.count(), 1);
    EXPECT_TRUE(stats->entries().isEmpty());
    EXPECT_FALSE(stats->current());
    // Clearing removes the whole folder, not just the entries.
    EXPECT_FALSE(QFileInfo::exists(folder()));
    EXPECT_EQ(stats->summaryForPeriod(ListeningStats::Period::All), StatsSummary{});
    listenFor(1);
    ASSERT_TRUE(stats->current());
    // The same song is still playing, but the next tick starts a new listen at 0 s instead of
    // resuming the cleared one.
    EXPECT_EQ(stats->current()->seconds, 0);
}

TEST_F(ListeningStatsTest, ListensEndedBeforeTheLoadArrivesComeAfterTheStoredOnes)
{
    const ListenEntry stored = listen("Red", 1.70e9, 184);
    writeFile(yearFile(2023), lineOf(stored));
    // Built under the gate, so the load's result is held until gate.open().
    underGate([&] { stats = std::make_unique<ListeningStats>(*radio, folder(), zone); });
    QSignalSpy loadedChanged(stats.get(), &ListeningStats::loadedChanged);
    play();
    listenFor(3);
    // finish runs under the gate, so its append is queued behind the held load.
    underGate([&] { stats->finish(); });
    // Not loaded yet, but the ended listen is already in memory.
    ASSERT_FALSE(stats->loaded());
    ASSERT_EQ(stats->entries().size(), 1);
    const ListenEntry ended = stats->entries().first();

    gate.open();
    stats->flush();
    // Delivers the load's result, which was posted once the gate opened.
    time.advance(0);

    EXPECT_TRUE(stats->loaded());
    EXPECT_EQ(loadedChanged.count(), 1);
    // The stored entries come first, and the listen that ended earlier is put after them.
    EXPECT_EQ(stats->entries(), (QList<ListenEntry>{stored, ended}));
    // The append waited for the load: read once from disk, not twice.
    EXPECT_EQ(stats->loadEntries(), stats->entries());
}

TEST_F(ListeningStatsTest, AClearComesAfterTheWritesBeforeIt)
{
    writeFile(yearFile(2023), lineOf(listen("Red", 1.70e9, 184)));
    underGate([&] { stats = std::make_unique<ListeningStats>(*radio, folder(), zone); });
    play();
    listenFor(3);
    // The append and the clear are both queued behind the held load, in this order.
    underGate([&] {
        stats->finish();
        ASSERT_EQ(stats->entries().size(), 1);
        stats->clear();
    });
    gate.open();
    stats->flush();
    time.advance(0);

    // No folder is left, so the clear ran after the append, not before it.
    EXPECT_FALSE(QFileInfo::exists(folder()));
    EXPECT_TRUE(stats->loaded());
    EXPECT_TRUE(stats->entries().isEmpty()) << "what the load read was cleared";
    // A listen that ends after the clear is written again.
    listenFor(3);
    stats->finishAndFlush();
    EXPECT_EQ(stats->loadEntries(), stats->entries());
    EXPECT_EQ(stats->entries().size(), 1);
}

TEST_F(ListeningStatsTest, ARecordDestroyedBeforeItsLoadArrivesGetsNothing)
{
    const ListenEntry stored = listen("Red", 1.70e9, 184);
    writeFile(yearFile(2023), lineOf(stored));
    // Both records start loads of the same folder; the first is destroyed before time.advance(0)
    // delivers the results.
    auto early = std::make_unique<ListeningStats>(*radio, folder(), zone);
    stats = std::make_unique<ListeningStats>(*radio, folder(), zone);
    early.reset();
    time.advance(0);

    // The surviving record gets the stored entry exactly once.
    EXPECT_EQ(stats->entries(), QList<ListenEntry>{stored});
}

TEST_F(ListeningStatsTest, SummariesKeepTheirPeriodAndCountTheListenInProgress)
{
    // Midnight starting 1 March and 1 January 2026 in the record's zone.
    const EpochSeconds march1 = 1772323200 - zoneOffset;
    const EpochSeconds january1 = newYear2026 - zoneOffset;
    // One second before the local new year, so it counts only for All.
    writeFile(yearFile(2025), lineOf(listen("Dec 31", january1 - 1, 60)));
    writeFile(yearFile(2026), lineOf(listen("Jan 1", january1, 60)) + lineOf(listen("Feb 28", march1 - 1, 60))
                                  + lineOf(listen("Mar 1", march1, 60)));
    makeStats();
    // Ten seconds into the local month; the summaries measure their period from this clock.
    setNow(march1 + 10);
    play("P1", "Blue", "Ann");
    // One tick starts the listen at 0 s.
    listenFor(1);
    const ListenEntry current = *stats->current();

    // Sorted, so the comparisons ignore the order of the rows.
    const auto titles = [](const StatsSummary& summary) {
        QStringList names;
        for (const StatsSummary::Row& row : summary.songs)
            names.append(row.name);
        names.sort();
        return names;
    };
    // The listen one second before local month start is left out. The 0 s listen in progress adds
    // no song row.
    EXPECT_EQ(titles(stats->summaryForPeriod(ListeningStats::Period::Month)), QStringList{"Mar 1"});
    EXPECT_EQ(titles(stats->summaryForPeriod(ListeningStats::Period::Year)),
              (QStringList{"Feb 28", "Jan 1", "Mar 1"}));
    EXPECT_EQ(titles(stats->summaryForPeriod(ListeningStats::Period::All)),
              (QStringList{"Dec 31", "Feb 28", "Jan 1", "Mar 1"}));
    EXPECT_EQ(titles(stats->summarySince(january1)), (QStringList{"Feb 28", "Jan 1", "Mar 1"}));
    // The listen in progress is 0 s long: no play, but its station and time are there.
    for (const StatsSummary& summary : {stats->summaryForPeriod(ListeningStats::Period::Month),
                                        stats->summarySince(current.start), stats->summarySince(std::nullopt)}) {
        EXPECT_TRUE(std::any_of(summary.stations.begin(), summary.stations.end(),
                                [&](const StatsSummary::Row& row) { return row.name == "Jazz FM"; }));
    }
    listenFor(1);
    EXPECT_EQ(stats->summarySince(current.start).seconds, 5);
    // 60 s from the stored listen of the month plus the 5 s in progress.
    EXPECT_EQ(stats->summaryForPeriod(ListeningStats::Period::Month).seconds, 65);
    // A summary from one second after its start leaves out the listen in progress.
    EXPECT_EQ(stats->summarySince(current.start + 1).seconds, 0);
    // Moving the clock back into the year's first days still leaves the same listens in the Year
    // period.
    setNow(january1 + 10);
    EXPECT_EQ(titles(stats->summaryForPeriod(ListeningStats::Period::Year)),
              (QStringList{"Feb 28", "Jan 1", "Mar 1"}));
}

TEST(ListeningStatsPeriod, TextsRoundTrip)
{
    QStringList texts;
    for (ListeningStats::Period period : ListeningStats::periods()) {
        texts.append(ListeningStats::periodText(period));
        EXPECT_EQ(ListeningStats::periodFromText(texts.last()), period);
    }
    EXPECT_EQ(texts, (QStringList{"month", "year", "all"}));
    // Matching is case-sensitive; a capitalised text is not a period.
    EXPECT_EQ(ListeningStats::periodFromText("Month"), std::nullopt);
}

TEST(StatsFileLine, NumbersRoundTripInTheirShortestForm)
{
    struct Case {
        double date;  // since the reference date
        double seconds;
        const char* text;
    } const cases[] = {
        {0.25, 184.5, R"("d":0.25,"l":184.5)"},
        {788936395, 184, R"("d":788936395,"l":184)"},
        {788936395.375, 0.1, R"("d":788936395.375,"l":0.1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ListenEntry entry{"P1", "Jazz FM", "Blue", "", referenceDate + c.date, c.seconds};
        const QByteArray line = StatsFile::encode(entry);
        EXPECT_TRUE(line.contains(c.text)) << line.constData();
        ASSERT_TRUE(line.endsWith("}\n"));
        EXPECT_EQ(line.count('\n'), 1);
        // The newline is chopped before decoding, because decode takes one line without it.
        const std::optional<ListenEntry> back = StatsFile::decode(QByteArrayView(line).chopped(1));
        ASSERT_TRUE(back);
        // Exact equality: the numbers survive the round trip unrounded.
        EXPECT_EQ(back->start - referenceDate, c.date);
        EXPECT_EQ(back->seconds, c.seconds);
        EXPECT_EQ(*back, entry);
    }
    // JSON has no infinity: such a listen is not written at all.
    EXPECT_TRUE(StatsFile::encode(listen("Blue", 1.7e9, std::numeric_limits<double>::infinity())).isEmpty());
    // A NaN start is likewise not written.
    EXPECT_TRUE(StatsFile::encode(listen("Blue", std::nan(""), 5)).isEmpty());
}

// Numbers no clock and no listen can produce are damage: the line is skipped as a torn
// one is, and what the good lines add up to stays a number the page can show.
TEST(StatsFileLine, ImpossibleLengthsAndStartsAreDamagedLines)
{
    struct Case {
        const char* numbers;  // d and l as written in the file
        bool kept;
    } const cases[] = {
        {R"("d":788936395,"l":0)", true},
        {R"("d":788936395,"l":86400)", true},
        {R"("d":-978307200,"l":5)", true},  // 1970-01-01
        {R"("d":788936395,"l":86400.5)", false},
        {R"("d":788936395,"l":1e308)", false},
        {R"("d":788936395,"l":-1e9)", false},
        {R"("d":788936395,"l":-0.5)", false},
        {R"("d":1e308,"l":5)", false},
        {R"("d":-1e308,"l":5)", false},
        {R"("d":-978307201,"l":5)", false},
        {R"("d":6279811201,"l":5)", false},  // after 2200
    };
    QByteArray file;
    int kept = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.numbers);
        const QByteArray line = QByteArray(R"({"s":"P1","n":"Jazz FM","t":"Blue","a":"",)") + c.numbers + "}";
        EXPECT_EQ(StatsFile::decode(line).has_value(), c.kept);
        file += line + "\n";
        kept += c.kept ? 1 : 0;
    }
    // decodeAll skips the bad lines just as decode rejects them one at a time.
    const QList<ListenEntry> entries = StatsFile::decodeAll(file);
    ASSERT_EQ(entries.size(), kept);
    const StatsSummary summary = Stats::summarize(entries, QTimeZone::utc());
    // The kept lengths add to 0 + 86400 + 5 = 86405 s.
    EXPECT_EQ(summary.seconds, 0 + 86400 + 5);
    // The text does not show the extra 5 s of 86405.
    EXPECT_EQ(Stats::durationText(summary.seconds), "24 h");
}

} // namespace listening_stats_test
