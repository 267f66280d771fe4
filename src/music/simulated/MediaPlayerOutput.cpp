#include "MediaPlayerOutput.h"

#include "MusicLibrary.h"

#include "platform/process/DebugLog.h"
#include "platform/sound/AudioOutput.h"
#include "platform/time/Clock.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QSet>
#include <QThread>
#include <QTime>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

namespace {

// A file started or sought now is heard this much later: GStreamer's sink keeps the
// sound server's buffer this full ahead of the speakers. Songs are started and
// sought this much ahead while playing, so that they are heard on the clock.
constexpr double heardLatency = 0.2;
// A song that follows another lets the one before play out this long: what it
// still has in the sound server's buffer is heard, not cut.
constexpr int drainMilliseconds = 250 + int(heardLatency * 1000);
// A jump this close to where the file stands is not made: GStreamer's seek flushes
// what is buffered, a gap that costs more than it corrects.
constexpr double smallestSeek = 0.25;
// A jump made while playing holds volume changes back until the file plays on this
// far past where it went, and at most this long.
constexpr qint64 landedMilliseconds = 40;
constexpr int volumeHoldMilliseconds = 300;
// A jump past a length still estimated goes this far before its end meanwhile.
constexpr double estimateMargin = 1.0;
// The quit waits this long for the audio system to let go: generously, as on a
// busy machine GStreamer may take seconds to take its pipelines down (or to finish
// setting them up first), and a thread left running as the process ends takes it
// down with it.
constexpr unsigned long quitWaitMilliseconds = 30'000;
// A file whose format's decoders are being loaded is passed over after this long.
constexpr int warmWaitMilliseconds = 2000;

// The wall clock's time of day to the millisecond, so that the debug log tells
// where a tune's time goes between threads; `ago` seconds before now.
QString stamp(double ago = 0)
{
    return QTime::currentTime().addMSecs(-qint64(ago * 1000)).toString(QStringLiteral("HH:mm:ss.zzz"));
}

} // namespace

template <>
TrackOutput& SharedInstance<TrackOutput>::fallback()
{
    // Made once, on the main thread, and kept for the life of the process; its players
    // go with the event loop: Qt Multimedia's objects must not outlive Qt.
    static MediaPlayerOutput* const output = [] {
        auto* made = new MediaPlayerOutput;
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, [made] { made->close(); });
        // Also where no event loop quits (a program that ends without one): the
        // players' thread must end while Qt and the media framework still stand.
        qAddPostRoutine([] { output->close(); });
        return made;
    }();
    return *output;
}

// The players, on the output's thread. Every call carries the monotonic clock
// reading at which the caller made it, so that the time it waited in the thread's
// queue counts as played.
class MediaPlayerOutput::Decks final : public QObject {
public:
    ~Decks() override
    {
        for (Deck& deck : m_decks) {
            if (deck.player)
                deck.player->stop();
        }
    }

    // The audio system starts here, on this thread, at the first call.
    void makeDecks()
    {
        if (m_made)
            return;
        m_made = true;
        m_startTimer = new QTimer(this);
        m_startTimer->setSingleShot(true);
        m_startTimer->setTimerType(Qt::PreciseTimer);
        connect(m_startTimer, &QTimer::timeout, this, [this] { startPrepared(); });
        m_volumeTimer = new QTimer(this);
        m_volumeTimer->setSingleShot(true);
        connect(m_volumeTimer, &QTimer::timeout, this, [this] { releaseVolume(); });
        for (Deck& deck : m_decks) {
            deck.player = new QMediaPlayer(this);
            deck.audio = new QAudioOutput(this);
            deck.audio->setVolume(m_volume);
            deck.player->setAudioOutput(deck.audio);
            QMediaPlayer* player = deck.player;
            connect(player, &QMediaPlayer::mediaStatusChanged, this, [this, player](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::EndOfMedia)
                    deckOf(player).lengthEstimated = false;  // at its end, its length is its own
                if (status == QMediaPlayer::InvalidMedia)
                    report(player, QStringLiteral("it can't be decoded"));
                else if (player == current().player) {
                    if (status == QMediaPlayer::BufferedMedia)
                        traceStep("buffered");
                    else if (status == QMediaPlayer::EndOfMedia)
                        traceEnd(*player);
                    applyPendingSeek();
                }
                if (player == current().player && status != QMediaPlayer::LoadingMedia) {
                    warmNextDecoder();
                    // Once the load's own signals are out: the player tells whether it can
                    // seek only after it tells it has loaded.
                    QMetaObject::invokeMethod(this, [this, player] {
                        if (player == current().player)
                            startHeld();
                    }, Qt::QueuedConnection);
                }
            });
            connect(player, &QMediaPlayer::seekableChanged, this, [this, player] {
                if (player == current().player) {
                    applyPendingSeek();
                    startHeld();
                }
            });
            connect(player, &QMediaPlayer::playbackStateChanged, this, [this, player](QMediaPlayer::PlaybackState state) {
                if (state == QMediaPlayer::PlayingState)
                    deckOf(player).played = true;
                if (player != current().player)
                    return;
                if (state == QMediaPlayer::PlayingState)
                    traceStep("playing");
                applyPendingSeek();
            });
            connect(player, &QMediaPlayer::durationChanged, this, [this, player](qint64 length) {
                Deck& deck = deckOf(player);
                // A length first told only once the file plays, not as it loads, is the
                // parser's estimate from the bytes read so far (an MP3 without one in its
                // header), not the file's own.
                if (length > 0 && !deck.lengthKnown)
                    deck.lengthEstimated = player->mediaStatus() != QMediaPlayer::LoadingMedia
                        && player->mediaStatus() != QMediaPlayer::LoadedMedia;
                deck.lengthKnown = deck.lengthKnown || length > 0;
                if (player == current().player)
                    applyPendingSeek();
            });
            // A jump made while playing has landed once the file plays on from where it went.
            connect(player, &QMediaPlayer::positionChanged, this, [this, player](qint64 position) {
                if (player == current().player && m_volumeHeldAt && position > *m_volumeHeldAt + landedMilliseconds)
                    releaseVolume();
            });
            connect(player, &QMediaPlayer::errorOccurred, this,
                    [this, player](QMediaPlayer::Error, const QString& text) { report(player, text); });
        }
    }

    void warmUp()
    {
        makeDecks();
        warmNextDecoder();
    }

    // Not before the audio system has started (warmUp, or a first load): they wait for it.
    void warmDecoders(const QStringList& files)
    {
        m_toWarm = files;
        if (m_made)
            warmNextDecoder();
    }

    void prepare(const QString& file, double startsAt)
    {
        makeDecks();
        // The same file again starts over with the seek that comes with the change.
        if (current().file == file) {
            m_startTimer->stop();
            return;
        }
        // Loaded at its start, not now: a player counts the time since its file was
        // set as played, so a file loaded early loses its beginning.
        m_preparedFile = file;
        m_preparedAt = Clock::shared().monotonic();
        // Started here when due, heard when the player starts it: not when word of the
        // change reaches this thread by way of the main one.
        const double wait = startsAt - heardLatency - Clock::shared().monotonic();
        m_startTimer->start(std::max(0, int(std::ceil(wait * 1000))));
    }

    void load(const QString& file, bool following, double at)
    {
        makeDecks();
        if (following && m_startedAhead && current().file == file)
            return;  // under way on time already
        const bool ready = spare().file == file && prerolled(spare());
        switchTo(file, following);
        m_traceSince = Clock::shared().monotonic();
        debugLog([&]() -> QString {
            return QStringLiteral("sound: load at %1, %2 ms after it was asked for, %3")
                .arg(stamp())
                .arg(int((m_traceSince - at) * 1000))
                .arg(ready ? QStringLiteral("loaded ahead") : QStringLiteral("not loaded yet"));
        });
    }

    void seek(double seconds, double at)
    {
        if (!m_made)
            return;
        Deck& deck = current();
        // Paused once it has played, the file is loaded afresh to jump: a jump made then,
        // paused, and a play after it leave GStreamer silent as often as not (Qt 6.4),
        // where one made as a fresh load stands ready is heard.
        if (!m_playing && deck.played && deck.player->playbackState() == QMediaPlayer::PausedState
            && std::abs(seconds - deck.player->position() / 1000.0) >= smallestSeek) {
            const QString file = deck.file;
            switchTo(file, false);
            m_traceSince = Clock::shared().monotonic();
            debugLog([&]() -> QString {
                return QStringLiteral("sound: load at %1 to jump while paused").arg(stamp());
            });
        }
        m_pendingSeek = seconds;
        m_pendingSince = at;
        Deck& now = current();
        if (seekable(now)) {
            applyPendingSeek();
            return;
        }
        // A file shorter than its song stops at its end: a jump back into it plays again.
        if (m_playing && now.player->playbackState() == QMediaPlayer::StoppedState && !now.file.isEmpty())
            now.player->play();
    }

    void play(double at)
    {
        if (!m_made)
            return;
        debugLog([&]() -> QString {
            const double waited = Clock::shared().monotonic() - at;
            return QStringLiteral("sound: play asked for at %1, %2 ms before it reached the output")
                .arg(stamp(waited))
                .arg(int(waited * 1000));
        });
        if (m_pendingSeek && !m_playing)
            m_pendingSince = at;  // the pending position moves from then on
        m_playing = true;
        m_preparing.remove(current().player);
        m_held = true;
        startHeld();
    }

    void pause(double at)
    {
        if (!m_made)
            return;
        callOffStart();
        m_held = false;
        if (m_pendingSeek && m_playing)
            *m_pendingSeek += at - m_pendingSince;
        m_playing = false;
        current().player->pause();
    }

    void stop()
    {
        if (!m_made)
            return;
        callOffStart();
        m_pendingSeek.reset();
        m_playing = false;
        m_held = false;
        unload(current());
    }

    void setVolume(double volume)
    {
        m_volume = float(std::clamp(volume, 0.0, 1.0));
        for (Deck& deck : m_decks) {
            if (deck.audio && !(m_volumeHeldAt && &deck == &current()))
                deck.audio->setVolume(m_volume);
        }
    }

    double position() const { return m_made ? m_decks[m_current].player->position() / 1000.0 : 0; }
    bool isPlaying() const
    {
        return m_made && m_decks[m_current].player->playbackState() == QMediaPlayer::PlayingState;
    }

private:
    struct Deck {
        QMediaPlayer* player = nullptr;
        QAudioOutput* audio = nullptr;
        QString file;
        bool lengthKnown = false;      // told since its file was set
        bool lengthEstimated = false;  // first told once it plays: an estimate that may grow
        bool played = false;           // since its file was set
    };

    Deck& deckOf(const QMediaPlayer* player) { return m_decks[0].player == player ? m_decks[0] : m_decks[1]; }

    Deck& current() { return m_decks[m_current]; }
    Deck& spare() { return m_decks[1 - m_current]; }

    // The file becomes the current one; the one before is let go, or heard out
    // when the file follows it.
    void switchTo(const QString& file, bool following)
    {
        if (m_volumeHeldAt)
            releaseVolume();
        callOffStart();
        m_pendingSeek.reset();
        m_playing = false;
        m_held = false;
        Deck& old = current();
        if (spare().file != file)
            loadInto(spare(), file);
        m_current = 1 - m_current;
        if (following && old.player->playbackState() == QMediaPlayer::PlayingState) {
            // Unless it was taken for the next song meanwhile.
            QTimer::singleShot(drainMilliseconds, old.player, [this, player = old.player] {
                if (spare().player == player && !m_preparing.contains(player))
                    unload(spare());
            });
        } else {
            unload(old);
        }
    }

    // The next format's decoders are loaded on a player of their own, one file after
    // the other, and then let go: not while the file that plays still loads, which
    // would wait for the same registry and disk. It has no audio output: it needs no
    // sound device, and opening one would stir the device list the views watch.
    void warmNextDecoder()
    {
        if (m_warming || m_toWarm.isEmpty())
            return;
        const QMediaPlayer::MediaStatus status = current().player->mediaStatus();
        if (!current().file.isEmpty()
            && (status == QMediaPlayer::LoadingMedia || status == QMediaPlayer::LoadedMedia
                || status == QMediaPlayer::StalledMedia || status == QMediaPlayer::BufferingMedia))
            return;  // its status change calls again
        m_warming = true;
        auto* player = new QMediaPlayer(this);
        auto* patience = new QTimer(player);
        patience->setSingleShot(true);
        const double since = Clock::shared().monotonic();
        const auto next = [this, player, patience, since] {
            patience->stop();
            debugLog([&]() -> QString {
                return QStringLiteral("sound: decoders for %1 loaded in %2 ms")
                    .arg(QFileInfo(player->source().toLocalFile()).suffix())
                    .arg(int((Clock::shared().monotonic() - since) * 1000));
            });
            player->disconnect(this);
            player->stop();
            player->deleteLater();
            m_warming = false;
            warmNextDecoder();
        };
        connect(player, &QMediaPlayer::mediaStatusChanged, this, [next](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia
                || status == QMediaPlayer::InvalidMedia)
                next();
        });
        connect(patience, &QTimer::timeout, this, next);
        patience->start(warmWaitMilliseconds);
        player->setSource(QUrl::fromLocalFile(m_toWarm.takeFirst()));
        player->pause();
    }

    // A step of the sound's start, in the debug log, since the load.
    void traceStep(const char* step)
    {
        if (m_traceSince <= 0)
            return;
        debugLog([&]() -> QString {
            return QStringLiteral("sound: %1 at %2, %3 ms after the load")
                .arg(QLatin1String(step), stamp())
                .arg(int((Clock::shared().monotonic() - m_traceSince) * 1000));
        });
    }

    // Where a file ended, against its length: an end before it is not the file's own.
    void traceEnd(const QMediaPlayer& player)
    {
        debugLog([&]() -> QString {
            return QStringLiteral("sound: ended at %1 s of %2 s")
                .arg(player.position() / 1000.0, 0, 'f', 2)
                .arg(player.duration() / 1000.0, 0, 'f', 2);
        });
    }

    // The prepared file's time has come: it follows the one playing from its start.
    void startPrepared()
    {
        const QString file = std::exchange(m_preparedFile, QString());
        if (!m_playing || file.isEmpty())
            return;
        debugLog([&]() -> QString {
            return QStringLiteral("sound: the next song starts at %1, %2 ms after its start was asked for")
                .arg(stamp())
                .arg(int((Clock::shared().monotonic() - m_preparedAt) * 1000));
        });
        switchTo(file, true);
        m_traceSince = Clock::shared().monotonic();
        m_playing = true;
        m_startedAhead = true;
        m_preparing.remove(current().player);
        current().player->play();
    }

    // Plays what play() asked for. A file still loading with a jump to make is held
    // back until it has loaded: started first, it would be heard from its start, and
    // the jump then flushes what the sound server has buffered, a gap before the
    // sound. Loaded, it jumps while paused where it can (its length known), else
    // once under way.
    void startHeld()
    {
        Deck& deck = current();
        if (!m_held || (m_pendingSeek && deck.player->mediaStatus() == QMediaPlayer::LoadingMedia))
            return;
        m_held = false;
        applyPendingSeek();
        deck.player->play();
        applyPendingSeek();
    }

    void callOffStart()
    {
        m_startTimer->stop();
        m_preparedFile.clear();
        m_startedAhead = false;
    }

    void seekTo(Deck& deck, double seconds)
    {
        if (std::abs(seconds - deck.player->position() / 1000.0) < smallestSeek)
            return;
        // Past a file shorter than its song it goes to the end: GStreamer refuses a seek beyond it.
        const qint64 end = deck.player->duration();
        const qint64 to = qint64(std::max(0.0, seconds) * 1000);
        const qint64 landing = end > 0 ? std::min(to, end) : to;
        deck.player->setPosition(landing);
        if (deck.player->playbackState() == QMediaPlayer::PlayingState && &deck == &current())
            holdVolume(landing);
        traceStep(deck.player->playbackState() == QMediaPlayer::PlayingState ? "sought while playing" : "sought");
        debugLog([&]() -> QString {
            return QStringLiteral("sound: sought to %1 s of %2 s%3")
                .arg(to / 1000.0, 0, 'f', 2)
                .arg(end / 1000.0, 0, 'f', 2)
                .arg(deck.lengthEstimated ? QStringLiteral(" (estimated)") : QString());
        });
    }

    // A volume change that reaches the sink while a jump made during play still
    // flushes it can leave the sink silent for the rest of the file (GStreamer on
    // PulseAudio 16; an MP3 whose length is estimated shows it): the file that plays
    // keeps its volume until the jump has landed, or a moment has passed.
    void holdVolume(qint64 at)
    {
        m_volumeHeldAt = at;
        m_volumeTimer->start(volumeHoldMilliseconds);
    }

    void releaseVolume()
    {
        m_volumeHeldAt.reset();
        m_volumeTimer->stop();
        if (current().audio)
            current().audio->setVolume(m_volume);
    }

    // Loaded, it stands paused at the file's start with its first sound decoded.
    void loadInto(Deck& deck, const QString& file)
    {
        deck.player->stop();
        deck.file = file;
        deck.lengthKnown = deck.lengthEstimated = deck.played = false;
        deck.player->setSource(QUrl::fromLocalFile(file));
        m_preparing.insert(deck.player);
        deck.player->pause();
    }

    void unload(Deck& deck)
    {
        m_preparing.remove(deck.player);
        deck.file.clear();
        deck.lengthKnown = deck.lengthEstimated = deck.played = false;
        deck.player->stop();
        deck.player->setSource(QUrl());
    }

    bool prerolled(const Deck& deck) const
    {
        return deck.player->playbackState() == QMediaPlayer::PausedState
            && (deck.player->mediaStatus() == QMediaPlayer::LoadedMedia
                || deck.player->mediaStatus() == QMediaPlayer::BufferedMedia);
    }

    bool seekable(const Deck& deck) const
    {
        // A position set on a stopped player is lost when it starts, and so is one set
        // while GStreamer still sets its pipeline up, or before the file's length is
        // known: the seek ends at that length, and one ending before it starts is
        // refused (a slow first start buffers before it; an MP3 without a length in
        // its header tells it only once it plays). Loaded and paused, it can seek once
        // it says so (it says so after it says it has loaded).
        if (deck.player->playbackState() == QMediaPlayer::StoppedState || deck.player->duration() <= 0)
            return false;
        switch (deck.player->mediaStatus()) {
        case QMediaPlayer::LoadedMedia:
            return deck.player->playbackState() == QMediaPlayer::PausedState && deck.player->isSeekable();
        case QMediaPlayer::BufferedMedia:
        case QMediaPlayer::EndOfMedia:
            return true;
        default:
            return false;
        }
    }

    void applyPendingSeek()
    {
        Deck& deck = current();
        if (!m_pendingSeek || !seekable(deck))
            return;
        const double late = m_playing ? Clock::shared().monotonic() - m_pendingSince + heardLatency : 0;
        const double seconds = *m_pendingSeek + late;
        // A jump past a length still estimated waits for the estimate to reach it: ended
        // there, GStreamer's seek stands at the estimate's end, silent, and one beyond
        // it is refused. Meanwhile the file is sent to a little before that end: the
        // parser reads on from there, and the estimate grows (its next change calls
        // again). Past a length of the file's own, the jump goes to its end (seekTo).
        const double length = deck.player->duration() / 1000.0;
        if (deck.lengthEstimated && seconds >= length) {
            seekTo(deck, std::min(seconds, length - estimateMargin));
            return;
        }
        m_pendingSeek.reset();
        seekTo(deck, seconds);
    }

    void report(QMediaPlayer* player, const QString& why)
    {
        const auto deck = std::find_if(m_decks.cbegin(), m_decks.cend(),
                                       [player](const Deck& d) { return d.player == player; });
        if (deck == m_decks.cend() || deck->file.isEmpty() || m_reported.contains(deck->file))
            return;
        m_reported.insert(deck->file);
        reportMusicLibraryLine(
            QStringLiteral("Mivaro: the simulated Music app plays %1 silently: %2").arg(quotedForReport(deck->file), why));
    }

    std::array<Deck, 2> m_decks;
    int m_current = 0;
    bool m_made = false;
    bool m_playing = false;
    bool m_held = false;  // asked to play, held back until loaded (startHeld)
    bool m_startedAhead = false;
    QString m_preparedFile;   // to start on m_startTimer
    double m_preparedAt = 0;  // the start of m_preparedFile was asked for here
    QTimer* m_startTimer = nullptr;  // starts the prepared file when it is due
    float m_volume = 1;
    std::optional<qint64> m_volumeHeldAt;  // where a jump made while playing went, till it lands
    QTimer* m_volumeTimer = nullptr;       // lets the volume through should it not land
    std::optional<double> m_pendingSeek;
    double m_pendingSince = 0;        // monotonic seconds
    QSet<QMediaPlayer*> m_preparing;  // loaded ahead, not yet asked to play
    QSet<QString> m_reported;
    QStringList m_toWarm;               // files whose formats' decoders are still to load
    bool m_warming = false;
    double m_traceSince = 0;            // the last load, monotonic seconds
};

MediaPlayerOutput::MediaPlayerOutput()
    : m_thread(new QThread)
    , m_decks(new Decks)
{
    AudioOutput::pinMediaBackend();
    m_thread->setObjectName(QStringLiteral("Mivaro sound output"));
    m_decks->moveToThread(m_thread);
    m_thread->start();
}

MediaPlayerOutput::~MediaPlayerOutput()
{
    close();
}

bool MediaPlayerOutput::close()
{
    {
        // The players go on their own thread, which then ends. The pointer is taken
        // first: read in the same call as it is cleared, the call could go to no one.
        const std::lock_guard lock(m_closing);
        Decks* const decks = std::exchange(m_decks, nullptr);
        if (!decks)
            return m_thread == nullptr;
        QMetaObject::invokeMethod(decks, [decks] {
            delete decks;
            QThread::currentThread()->quit();
        }, Qt::QueuedConnection);
    }
    // Qt Multimedia's teardown may call back to this thread: it is served meanwhile.
    QDeadlineTimer deadline(quitWaitMilliseconds);
    while (!m_thread->wait(QDeadlineTimer(10))) {
        if (deadline.hasExpired()) {
            // A thread still running must not be destroyed: it is left to the process's end.
            reportMusicLibraryLine(QStringLiteral("Mivaro: the sound output did not end in time"));
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    delete std::exchange(m_thread, nullptr);
    return true;
}

template <typename Work>
void MediaPlayerOutput::post(Work work)
{
    const std::lock_guard lock(m_closing);
    if (m_decks)
        QMetaObject::invokeMethod(m_decks, [decks = m_decks, work = std::move(work)] { work(*decks); },
                                  Qt::QueuedConnection);
}

void MediaPlayerOutput::warmUp()
{
    post([](Decks& decks) { decks.warmUp(); });
}

void MediaPlayerOutput::prepare(const QString& file, double startsAt)
{
    post([file, startsAt](Decks& decks) { decks.prepare(file, startsAt); });
}

void MediaPlayerOutput::warmDecoders(const QStringList& files)
{
    post([files](Decks& decks) { decks.warmDecoders(files); });
}

void MediaPlayerOutput::load(const QString& file)
{
    post([file, at = Clock::shared().monotonic()](Decks& decks) { decks.load(file, false, at); });
}

void MediaPlayerOutput::loadFollowing(const QString& file)
{
    post([file, at = Clock::shared().monotonic()](Decks& decks) { decks.load(file, true, at); });
}

void MediaPlayerOutput::seek(double seconds)
{
    post([seconds, at = Clock::shared().monotonic()](Decks& decks) { decks.seek(seconds, at); });
}

void MediaPlayerOutput::play()
{
    post([at = Clock::shared().monotonic()](Decks& decks) { decks.play(at); });
}

void MediaPlayerOutput::pause()
{
    post([at = Clock::shared().monotonic()](Decks& decks) { decks.pause(at); });
}

void MediaPlayerOutput::stop()
{
    post([](Decks& decks) { decks.stop(); });
}

void MediaPlayerOutput::setVolume(double volume)
{
    post([volume](Decks& decks) { decks.setVolume(volume); });
}

double MediaPlayerOutput::position() const
{
    double seconds = 0;
    if (m_decks)
        QMetaObject::invokeMethod(m_decks, [decks = m_decks, &seconds] { seconds = decks->position(); },
                                  Qt::BlockingQueuedConnection);
    return seconds;
}

bool MediaPlayerOutput::isPlaying() const
{
    bool playing = false;
    if (m_decks)
        QMetaObject::invokeMethod(m_decks, [decks = m_decks, &playing] { playing = decks->isPlaying(); },
                                  Qt::BlockingQueuedConnection);
    return playing;
}
