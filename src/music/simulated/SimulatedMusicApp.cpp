#include "SimulatedMusicApp.h"

#include "MusicScript.h"
#include "music/MusicPlayerInfo.h"
#include "platform/Clock.h"
#include "platform/Scheduler.h"

#include <QCoreApplication>
#include <QHash>
#include <QObject>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <numeric>
#include <vector>

using namespace MusicScript;

namespace {

// AppleScript's error numbers for what can go wrong here.
constexpr int errApplicationNotRunning = -600;
constexpr int errCantGet = -1728;
constexpr int errNotAuthorized = -1743;
constexpr int errSyntax = -2741;
constexpr int errCantSet = -10006;

// Clock readings that land within this of an event count as reaching it: a timer
// armed for a track's end may fire a rounding error before it.
constexpr double eventTolerance = 1e-6;
constexpr double never = std::numeric_limits<double>::infinity();

struct AppleError {
    QString message;
    int number = 0;
};

AppleError musicError(int number, const QString& what)
{
    return AppleError{QStringLiteral("Music got an error: %1").arg(what), number};
}

// A value, or the AppleScript error that stopped it.
template <typename T>
class Fallible {
public:
    Fallible(T value)
        : m_value(std::move(value))
    {
    }
    Fallible(AppleError error)
        : m_value(std::move(error))
    {
    }
    bool ok() const { return std::holds_alternative<T>(m_value); }
    const T& value() const { return std::get<T>(m_value); }
    const AppleError& error() const { return std::get<AppleError>(m_value); }

private:
    std::variant<T, AppleError> m_value;
};

bool onMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Ids are Music's upper-case spelling, a playlist only names tracks that exist, and
// every length is a real number of seconds.
MusicLibrary normalised(MusicLibrary library)
{
    QSet<QString> known;
    for (MusicTrack& track : library.tracks) {
        track.id = track.id.toUpper();
        known.insert(track.id);
        if (!(track.duration >= 0) || !std::isfinite(track.duration))
            track.duration = 0;
    }
    for (MusicPlaylist& playlist : library.playlists) {
        playlist.id = playlist.id.toUpper();
        QStringList kept;
        kept.reserve(playlist.trackIDs.size());
        for (const QString& id : std::as_const(playlist.trackIDs)) {
            if (known.contains(id.toUpper()))
                kept.append(id.toUpper());
        }
        playlist.trackIDs = kept;
    }
    library.volume = std::clamp(library.volume, 0, 100);
    return library;
}

} // namespace

class SimulatedMusicApp::Private {
public:
    // Starting: a slow start; it reads as paused on the new track until it plays.
    enum class State { Stopped, Starting, Playing, Paused };
    static constexpr int libraryPlaylist = -1;

    struct Place {
        int container;  // a playlist's position, or libraryPlaylist
        int at;         // 0-based position in the container
    };

    explicit Private(MusicLibrary given)
        : library(normalised(std::move(given)))
        , volume(library.volume)
        , airPlay(library.airPlay)
    {
        trackIndex.reserve(library.tracks.size());
        for (int i = 0; i < library.tracks.size(); ++i) {
            if (!trackIndex.contains(library.tracks[i].id))
                trackIndex.insert(library.tracks[i].id, i);
        }
        playlistTracks.reserve(library.playlists.size());
        for (int p = 0; p < library.playlists.size(); ++p) {
            const MusicPlaylist& playlist = library.playlists[p];
            if (!playlistIndex.contains(playlist.id))
                playlistIndex.insert(playlist.id, p);
            QList<int> tracks;
            tracks.reserve(playlist.trackIDs.size());
            for (const QString& id : playlist.trackIDs)
                tracks.append(trackIndex.value(id));
            playlistTracks.append(tracks);
        }
        // Timers and posts belong to the main thread, whichever thread made the app.
        context = new QObject;
        if (QCoreApplication::instance() && !onMainThread())
            context->moveToThread(QCoreApplication::instance()->thread());
    }

    ~Private()
    {
        cancelTimer(Scheduler::shared(), clockEpoch);
        if (onMainThread())
            delete context;
        else
            context->deleteLater();
    }

    // --- The library: fixed once made, so read without the lock.

    int containerSize(int container) const
    {
        return int(container == libraryPlaylist ? library.tracks.size() : playlistTracks[container].size());
    }

    const MusicTrack& trackAt(int container, int at) const
    {
        return library.tracks[container == libraryPlaylist ? at : playlistTracks[container][at]];
    }

    Fallible<int> findPlaylist(const QString& id) const
    {
        const auto found = playlistIndex.constFind(id.toUpper());
        if (found == playlistIndex.constEnd())
            return musicError(errCantGet, QStringLiteral("Can’t get playlist whose persistent ID is %1.").arg(quoted(id)));
        return *found;
    }

    Fallible<Place> resolve(const TrackReference& reference) const
    {
        if (reference.kind == TrackReference::Kind::LibraryID) {
            const auto found = trackIndex.constFind(reference.id.toUpper());
            if (found == trackIndex.constEnd())
                return musicError(errCantGet, QStringLiteral("Can’t get track of library playlist 1 whose persistent "
                                                             "ID is %1.")
                                                  .arg(quoted(reference.id)));
            return Place{libraryPlaylist, *found};
        }
        const Fallible<int> playlist = findPlaylist(reference.id);
        if (!playlist.ok())
            return playlist.error();
        const qint64 size = containerSize(playlist.value());
        // As in AppleScript, a negative index counts from the end.
        const qint64 at = reference.index > 0 ? reference.index - 1 : reference.index < 0 ? size + reference.index : -1;
        if (at < 0 || at >= size)
            return musicError(errCantGet, QStringLiteral("Can’t get track %1 of playlist %2.")
                                              .arg(reference.index)
                                              .arg(quoted(library.playlists[playlist.value()].name)));
        return Place{playlist.value(), int(at)};
    }

    // --- The player. Everything below with "Locked" in its name wants `mutex` held.

    const MusicTrack* currentLocked() const
    {
        return state == State::Stopped ? nullptr : &trackAt(container, at);
    }

    // The clock reading to work with. A reading behind the last one means the clock
    // was replaced (a test installed its own) or, by a hair, that two threads read it
    // in one order and took the lock in the other: either way the player carries on
    // from where it stood.
    double nowLocked(const Clock* clock, double reading)
    {
        if (clock != clockSeen || reading < lastNow) {
            if (clockSeen) {
                const double shift = reading - lastNow;
                anchorTime += shift;
                startsAt += shift;
                if (clock != clockSeen || shift < -1e-3) {
                    ++clockEpoch;  // timers armed before belong to another clock
                    armedFor = std::numeric_limits<double>::quiet_NaN();
                }
            }
            clockSeen = clock;
        }
        lastNow = reading;
        return reading;
    }

    double positionLocked(double now) const
    {
        if (state != State::Playing)
            return anchorPosition;
        return std::min(anchorPosition + (now - anchorTime), currentLocked()->duration);
    }

    double nextEventLocked() const
    {
        if (state == State::Starting)
            return startsAt;
        if (state == State::Playing)
            return anchorTime + std::max(0.0, currentLocked()->duration - anchorPosition);
        return never;
    }

    QString stateTextLocked() const
    {
        switch (state) {
        case State::Playing: return QStringLiteral("playing");
        case State::Starting:
        case State::Paused: return QStringLiteral("paused");
        case State::Stopped: break;
        }
        return QStringLiteral("stopped");
    }

    void noticeLocked(MusicPlayerInfo::State playerState)
    {
        const MusicTrack* track = currentLocked();
        outbox.push_back(
            MusicPlayerInfo{track ? track->name : QString(), track ? track->artist : QString(), playerState});
    }

    bool playsOnLocked(int position) const
    {
        const MusicTrack& track = trackAt(container, position);
        return track.enabled && track.duration > 0 && !refusing.contains(track.id);
    }

    void reshuffleLocked()
    {
        shuffleOrder.clear();
        shuffleAt = 0;
        if (!shuffle || state == State::Stopped)
            return;
        for (int i = 0; i < containerSize(container); ++i) {
            if (i != at)
                shuffleOrder.append(i);
        }
        std::shuffle(shuffleOrder.begin(), shuffleOrder.end(), random);
    }

    // What plays after the current track, as Music goes on through its container
    // (switched-off songs are passed over); none when it would stop.
    std::optional<int> nextLocked()
    {
        if (repeat == SongRepeat::One)
            return currentLocked()->duration > 0 ? std::optional<int>(at) : std::nullopt;
        if (shuffle) {
            for (int round = 0; round < 2; ++round) {
                while (shuffleAt < shuffleOrder.size()) {
                    const int candidate = shuffleOrder[shuffleAt++];
                    if (playsOnLocked(candidate))
                        return candidate;
                }
                if (repeat != SongRepeat::All)
                    break;
                reshuffleLocked();
                shuffleOrder.append(at);
            }
            return std::nullopt;
        }
        const int size = containerSize(container);
        for (int i = at + 1; i < size; ++i) {
            if (playsOnLocked(i))
                return i;
        }
        if (repeat == SongRepeat::All) {
            for (int i = 0; i <= at; ++i) {
                if (playsOnLocked(i))
                    return i;
            }
        }
        return std::nullopt;
    }

    void stopLocked()
    {
        if (state == State::Stopped)
            return;
        state = State::Stopped;
        container = libraryPlaylist;
        at = -1;
        anchorPosition = 0;
        shuffleOrder.clear();
        noticeLocked(MusicPlayerInfo::State::Stopped);
    }

    void startLocked(const Place& place, double now)
    {
        if (refusing.contains(trackAt(place.container, place.at).id)) {
            stopLocked();
            return;
        }
        container = place.container;
        at = place.at;
        anchorPosition = 0;
        if (startDelay > 0) {
            state = State::Starting;
            startsAt = now + startDelay;
        } else {
            state = State::Playing;
            anchorTime = now;
            noticeLocked(MusicPlayerInfo::State::Playing);
        }
        reshuffleLocked();
    }

    void pauseLocked(double now)
    {
        if (state == State::Playing) {
            anchorPosition = positionLocked(now);
            state = State::Paused;
            noticeLocked(MusicPlayerInfo::State::Paused);
        } else if (state == State::Starting) {
            state = State::Paused;  // it read as paused already
        }
    }

    void resumeLocked(double now)
    {
        if (state != State::Paused)
            return;
        state = State::Playing;
        anchorTime = now;
        noticeLocked(MusicPlayerInfo::State::Playing);
    }

    void setPositionLocked(double seconds, double now)
    {
        if (state == State::Stopped)
            return;
        anchorPosition = std::clamp(seconds, 0.0, currentLocked()->duration);
        anchorTime = now;
        settleLocked(now);
    }

    // Brings the player up to now: a slow start that is due begins, tracks that
    // ended give way to the next of their container, or the player stops.
    void settleLocked(double now)
    {
        for (;;) {
            if (state == State::Starting) {
                if (now + eventTolerance < startsAt)
                    return;
                state = State::Playing;
                anchorTime = startsAt;
                noticeLocked(MusicPlayerInfo::State::Playing);
                continue;
            }
            if (state != State::Playing)
                return;
            const double endsAt = nextEventLocked();
            if (now + eventTolerance < endsAt)
                return;
            const std::optional<int> next = nextLocked();
            if (!next) {
                stopLocked();
                return;
            }
            at = *next;
            anchorTime = endsAt;
            anchorPosition = 0;
            noticeLocked(MusicPlayerInfo::State::Playing);
        }
    }

    // Runs work on the player as it stands now, under the lock.
    template <typename Work>
    auto withPlayer(Work work)
    {
        const Clock& clock = Clock::shared();
        const double reading = clock.monotonic();
        std::lock_guard lock(mutex);
        const double now = nowLocked(&clock, reading);
        settleLocked(now);
        return work(now);
    }

    // --- Calling out, never with `mutex` held.

    // Hands the notices out in the order they arose, whichever thread gets here first.
    void publish()
    {
        std::lock_guard order(publishing);
        std::vector<MusicPlayerInfo> notices;
        {
            std::lock_guard lock(mutex);
            notices.swap(outbox);
        }
        for (const MusicPlayerInfo& notice : notices)
            notice.post();
    }

    // After anything that may have moved the player: notices out, and the timer for
    // the next event (a track's end, a slow start) armed on the main thread.
    void afterChange()
    {
        publish();
        bool rearm = false;
        {
            std::lock_guard lock(mutex);
            const double next = nextEventLocked();
            if (next != armedFor && !armPending) {
                armPending = true;
                rearm = true;
            }
        }
        if (!rearm)
            return;
        if (onMainThread())
            arm();
        else
            Scheduler::shared().post(context, [this] { arm(); });
    }

    void arm()
    {
        double next;
        quint64 epoch;
        {
            std::lock_guard lock(mutex);
            armPending = false;
            next = nextEventLocked();
            armedFor = next;
            epoch = clockEpoch;
        }
        Scheduler& scheduler = Scheduler::shared();
        cancelTimer(scheduler, epoch);
        const quint64 generation = ++timerGeneration;
        if (!std::isfinite(next))
            return;
        timerScheduler = &scheduler;
        timerEpoch = epoch;
        timer = scheduler.after(std::max(0.0, next - Clock::shared().monotonic()), context,
                                [this, generation] { timerFired(generation); });
    }

    // Only a timer of this very scheduler and clock is cancelled; any other one finds
    // its generation outdated when it fires.
    void cancelTimer(Scheduler& scheduler, quint64 epoch)
    {
        if (timer && timerScheduler == &scheduler && timerEpoch == epoch)
            scheduler.cancel(timer);
        timer = 0;
    }

    void timerFired(quint64 generation)
    {
        if (generation != timerGeneration)
            return;
        timer = 0;
        withPlayer([this](double) { armedFor = std::numeric_limits<double>::quiet_NaN(); });
        afterChange();
    }

    // --- The scripts.

    Fallible<Descriptor> execute(const ListPlaylists&)
    {
        QList<Descriptor> out;
        out.reserve(library.playlists.size());
        for (int p = 0; p < library.playlists.size(); ++p) {
            const MusicPlaylist& playlist = library.playlists[p];
            out.append(Descriptor::list({Descriptor::text(playlist.id), Descriptor::text(playlist.name),
                                         Descriptor::integer(qint32(playlistTracks[p].size()))}));
        }
        return Descriptor::list(out);
    }

    template <typename Property>
    static Descriptor column(const QList<int>& tracks, const QList<MusicTrack>& all, Property property)
    {
        QList<Descriptor> out;
        out.reserve(tracks.size());
        for (int index : tracks)
            out.append(property(all[index]));
        return Descriptor::list(out);
    }

    QList<int> everyLibraryTrack() const
    {
        QList<int> all(library.tracks.size());
        std::iota(all.begin(), all.end(), 0);
        return all;
    }

    static Descriptor name(const MusicTrack& t) { return Descriptor::text(t.name); }
    static Descriptor artist(const MusicTrack& t) { return Descriptor::text(t.artist); }
    static Descriptor album(const MusicTrack& t) { return Descriptor::text(t.album); }
    static Descriptor albumArtist(const MusicTrack& t) { return Descriptor::text(t.albumArtist); }
    static Descriptor compilation(const MusicTrack& t) { return Descriptor::boolean(t.compilation); }
    static Descriptor persistentID(const MusicTrack& t) { return Descriptor::text(t.id); }
    static Descriptor duration(const MusicTrack& t) { return Descriptor::real(t.duration); }
    static Descriptor enabled(const MusicTrack& t) { return Descriptor::boolean(t.enabled); }
    static Descriptor cloudStatus(const MusicTrack& t) { return Descriptor::enumeration(musicCloudStatusCode(t.cloudStatus)); }
    static Descriptor discNumber(const MusicTrack& t) { return Descriptor::integer(t.disc); }
    static Descriptor trackNumber(const MusicTrack& t) { return Descriptor::integer(t.number); }

    Fallible<Descriptor> execute(const ReadLibraryAlbums&)
    {
        const QList<int> all = everyLibraryTrack();
        const auto& t = library.tracks;
        return Descriptor::list({column(all, t, album), column(all, t, albumArtist), column(all, t, artist),
                                 column(all, t, compilation), column(all, t, persistentID)});
    }

    Fallible<Descriptor> execute(const ReadPlaylistTracks& read)
    {
        const Fallible<int> playlist = findPlaylist(read.playlistID);
        if (!playlist.ok())
            return playlist.error();
        const QList<int>& tracks = playlistTracks[playlist.value()];
        const auto& t = library.tracks;
        return Descriptor::list({column(tracks, t, name), column(tracks, t, artist), column(tracks, t, duration),
                                 column(tracks, t, album), column(tracks, t, enabled), column(tracks, t, cloudStatus),
                                 column(tracks, t, persistentID)});
    }

    Fallible<Descriptor> execute(const ReadAlbumTracks& read)
    {
        QList<int> tracks;
        for (int i = 0; i < library.tracks.size(); ++i) {
            // Music compares texts in a whose clause ignoring case.
            if (library.tracks[i].album.compare(read.album, Qt::CaseInsensitive) == 0)
                tracks.append(i);
        }
        const auto& t = library.tracks;
        return Descriptor::list({column(tracks, t, name), column(tracks, t, artist), column(tracks, t, duration),
                                 column(tracks, t, album), column(tracks, t, enabled), column(tracks, t, cloudStatus),
                                 column(tracks, t, persistentID), column(tracks, t, albumArtist),
                                 column(tracks, t, compilation), column(tracks, t, discNumber),
                                 column(tracks, t, trackNumber)});
    }

    Fallible<Descriptor> execute(const GetVolume&)
    {
        std::lock_guard lock(mutex);
        return Descriptor::integer(volume);
    }

    Fallible<Descriptor> execute(const SetVolume& set)
    {
        std::lock_guard lock(mutex);
        volume = int(std::clamp<qint64>(set.volume, 0, 100));
        return Descriptor();
    }

    Fallible<Descriptor> execute(const ReadPlayerSnapshot&)
    {
        return withPlayer([this](double now) {
            const MusicTrack* track = currentLocked();
            if (!track)
                return Descriptor::list({Descriptor::integer(0), Descriptor::integer(0), Descriptor::text(QString()),
                                         Descriptor::text(QString())});
            return Descriptor::list({Descriptor::integer(at + 1), Descriptor::real(positionLocked(now)),
                                     Descriptor::text(track->name), Descriptor::text(track->id)});
        });
    }

    Fallible<Descriptor> execute(const ReadNowPlaying&)
    {
        return withPlayer([this](double) {
            const QString playerState = stateTextLocked();
            const MusicTrack* track = currentLocked();
            if (!track)
                return Descriptor::list({Descriptor::text(QString()), Descriptor::text(QString()),
                                         Descriptor::text(playerState)});
            return Descriptor::list(
                {Descriptor::text(track->name), Descriptor::text(track->artist), Descriptor::text(playerState)});
        });
    }

    Fallible<Descriptor> execute(const PlayTrack& play)
    {
        return withPlayer([this, &play](double now) -> Fallible<Descriptor> {
            shuffle = false;
            repeat = SongRepeat::Off;
            shuffleOrder.clear();
            const Fallible<Place> want = resolve(play.want);
            if (!want.ok())
                return want.error();
            const Fallible<Place> target = resolve(play.play);
            if (!target.ok())
                return target.error();
            startLocked(target.value(), now);
            return Descriptor::text(trackAt(want.value().container, want.value().at).id);
        });
    }

    Fallible<Descriptor> execute(const CheckPlaying& check)
    {
        // The whole test sits in a try block: nothing here can fail, a stopped player reads false.
        return withPlayer([this, &check](double) {
            return Descriptor::boolean(state == State::Playing
                                       && currentLocked()->id.compare(check.trackID, Qt::CaseInsensitive) == 0);
        });
    }

    Fallible<Descriptor> execute(const SetPosition& set)
    {
        withPlayer([this, &set](double now) { setPositionLocked(set.seconds, now); });
        afterChange();
        Clock::shared().sleepFor(0.3);
        withPlayer([this, &set](double now) {
            if (positionLocked(now) < set.threshold - 2)
                setPositionLocked(set.retry, now);
        });
        return Descriptor();
    }

    Fallible<Descriptor> execute(const ListAirPlayDevices&)
    {
        std::lock_guard lock(mutex);
        QList<Descriptor> out;
        for (const MusicAirPlayDevice& device : std::as_const(airPlay)) {
            if (device.available && device.supportsAudio)
                out.append(Descriptor::list({Descriptor::text(device.name), Descriptor::text(device.kind),
                                             Descriptor::boolean(device.selected)}));
        }
        return Descriptor::list(out);
    }

    Fallible<Descriptor> execute(const SetAirPlayDevices& set)
    {
        std::lock_guard lock(mutex);
        QSet<QString> chosen;
        for (const QString& name : set.names) {
            const auto found = std::find_if(airPlay.cbegin(), airPlay.cend(),
                                            [&name](const MusicAirPlayDevice& d) { return d.name == name; });
            if (found == airPlay.cend())
                return musicError(errCantGet, QStringLiteral("Can’t get AirPlay device %1.").arg(quoted(name)));
            if (!found->available)
                return musicError(errCantSet, QStringLiteral("Can’t set current AirPlay devices: AirPlay device %1 is "
                                                             "not available.")
                                                  .arg(quoted(name)));
            chosen.insert(name);
        }
        for (MusicAirPlayDevice& device : airPlay)
            device.selected = chosen.contains(device.name);
        return Descriptor();
    }

    Fallible<Descriptor> execute(const ReadArtwork& read) const
    {
        QList<Descriptor> out;
        for (const ArtworkBlock& block : read.blocks) {
            const Fallible<Place> place = resolve(block.track);
            const QByteArray* artwork = place.ok() ? &trackAt(place.value().container, place.value().at).artwork : nullptr;
            if (artwork && !artwork->isEmpty())
                out.append(Descriptor::data(*artwork));
            else if (block.emptyOnError)
                out.append(Descriptor::text(QString()));
        }
        return Descriptor::list(out);
    }

    Fallible<Descriptor> execute(const Pause&)
    {
        withPlayer([this](double now) { pauseLocked(now); });
        return Descriptor();
    }

    Fallible<Descriptor> execute(const CountLibraryTracks&) const
    {
        return Descriptor::integer(qint32(library.tracks.size()));
    }

    Fallible<Descriptor> execute(const ReadCurrentArtwork&)
    {
        return withPlayer([this](double) {
            const MusicTrack* track = currentLocked();
            if (!track || track->artwork.isEmpty())
                return Descriptor::text(QString());
            return Descriptor::data(track->artwork);
        });
    }

    // Starts Music when a script needs it, and lets the script through when allowed.
    std::optional<AppleError> admitScript()
    {
        std::lock_guard lock(mutex);
        if (!running) {
            if (!canStart)
                return AppleError{QStringLiteral("Application isn’t running."), errApplicationNotRunning};
            running = true;
        }
        if (!automationAllowed)
            return AppleError{QStringLiteral("Not authorized to send Apple events to Music."), errNotAuthorized};
        return std::nullopt;
    }

    // --- State.

    const MusicLibrary library;
    QHash<QString, int> trackIndex;     // persistent ID -> position in the library
    QHash<QString, int> playlistIndex;  // persistent ID -> position among the playlists
    QList<QList<int>> playlistTracks;   // each playlist's tracks as library positions

    mutable std::mutex mutex;  // guards everything below, down to the main-thread part
    State state = State::Stopped;
    int container = libraryPlaylist;
    int at = -1;
    double anchorTime = 0;      // monotonic seconds at which the position was anchorPosition
    double anchorPosition = 0;
    double startsAt = 0;        // while Starting
    const Clock* clockSeen = nullptr;
    double lastNow = 0;
    quint64 clockEpoch = 0;
    bool shuffle = false;
    SongRepeat repeat = SongRepeat::Off;
    QList<int> shuffleOrder;    // the positions still to come while shuffling
    qsizetype shuffleAt = 0;
    QRandomGenerator random{20240611};
    int volume = 50;
    QList<MusicAirPlayDevice> airPlay;
    bool automationAllowed = true;
    bool running = true;
    bool canStart = true;
    double startDelay = 0;
    QSet<QString> refusing;
    int scripts = 0;
    std::vector<MusicPlayerInfo> outbox;
    double armedFor = never;
    bool armPending = false;

    std::mutex publishing;  // taken before `mutex`, never while holding it

    // Main thread only.
    QObject* context = nullptr;
    TimerId timer = 0;
    Scheduler* timerScheduler = nullptr;
    quint64 timerEpoch = 0;
    quint64 timerGeneration = 0;
};

SimulatedMusicApp::SimulatedMusicApp(MusicLibrary library)
    : d(std::make_unique<Private>(std::move(library)))
{
}

SimulatedMusicApp::~SimulatedMusicApp() = default;

ScriptOutcome SimulatedMusicApp::run(const QString& source)
{
    const Parsed parsed = parse(source);
    {
        std::lock_guard lock(d->mutex);
        ++d->scripts;
    }
    if (const auto* error = std::get_if<SyntaxError>(&parsed))
        return ScriptOutcome{Descriptor(), ScriptErrorInfo{error->message(), errSyntax}};
    if (const std::optional<AppleError> refused = d->admitScript())
        return ScriptOutcome{Descriptor(), ScriptErrorInfo{refused->message, refused->number}};

    const Fallible<Descriptor> result
        = std::visit([this](const auto& command) { return d->execute(command); }, std::get<Command>(parsed));
    d->afterChange();
    if (!result.ok())
        return ScriptOutcome{Descriptor(), ScriptErrorInfo{result.error().message, result.error().number}};
    return ScriptOutcome{result.value(), std::nullopt};
}

const MusicLibrary& SimulatedMusicApp::library() const
{
    return d->library;
}

void SimulatedMusicApp::setAutomationAllowed(bool allowed)
{
    std::lock_guard lock(d->mutex);
    d->automationAllowed = allowed;
}

void SimulatedMusicApp::setRunning(bool running)
{
    d->withPlayer([this, running](double) {
        if (!running)
            d->stopLocked();
        d->running = running;
    });
    d->afterChange();
}

bool SimulatedMusicApp::isRunning() const
{
    std::lock_guard lock(d->mutex);
    return d->running;
}

void SimulatedMusicApp::setCanStart(bool canStart)
{
    std::lock_guard lock(d->mutex);
    d->canStart = canStart;
}

void SimulatedMusicApp::setStartDelay(double seconds)
{
    std::lock_guard lock(d->mutex);
    d->startDelay = std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0;
}

void SimulatedMusicApp::setRefusesToPlay(const QString& trackID, bool refuses)
{
    std::lock_guard lock(d->mutex);
    if (refuses)
        d->refusing.insert(trackID.toUpper());
    else
        d->refusing.remove(trackID.toUpper());
}

bool SimulatedMusicApp::userPlays(const QString& trackID)
{
    const Fallible<Private::Place> place = d->resolve(TrackReference{TrackReference::Kind::LibraryID, trackID, 0});
    if (!place.ok())
        return false;
    d->withPlayer([this, &place](double now) {
        d->running = true;
        d->startLocked(place.value(), now);
    });
    d->afterChange();
    return true;
}

bool SimulatedMusicApp::userPlays(const QString& playlistID, int index)
{
    const Fallible<Private::Place> place
        = d->resolve(TrackReference{TrackReference::Kind::PlaylistIndex, playlistID, index});
    if (!place.ok())
        return false;
    d->withPlayer([this, &place](double now) {
        d->running = true;
        d->startLocked(place.value(), now);
    });
    d->afterChange();
    return true;
}

void SimulatedMusicApp::userPauses()
{
    d->withPlayer([this](double now) { d->pauseLocked(now); });
    d->afterChange();
}

void SimulatedMusicApp::userResumes()
{
    d->withPlayer([this](double now) { d->resumeLocked(now); });
    d->afterChange();
}

void SimulatedMusicApp::userStops()
{
    d->withPlayer([this](double) { d->stopLocked(); });
    d->afterChange();
}

SimulatedMusicApp::PlayerStatus SimulatedMusicApp::player() const
{
    const PlayerStatus status = d->withPlayer([this](double now) {
        PlayerStatus out;
        const MusicTrack* track = d->currentLocked();
        if (!track)
            return out;
        out.state = d->state == Private::State::Playing ? PlayerState::Playing : PlayerState::Paused;
        out.trackID = track->id;
        out.playlistID = d->container == Private::libraryPlaylist ? QString() : d->library.playlists[d->container].id;
        out.index = d->at + 1;
        out.position = d->positionLocked(now);
        return out;
    });
    d->afterChange();
    return status;
}

bool SimulatedMusicApp::shuffleEnabled() const
{
    std::lock_guard lock(d->mutex);
    return d->shuffle;
}

void SimulatedMusicApp::setShuffleEnabled(bool enabled)
{
    d->withPlayer([this, enabled](double) {
        if (d->shuffle != enabled) {
            d->shuffle = enabled;
            d->reshuffleLocked();
        }
    });
}

SimulatedMusicApp::SongRepeat SimulatedMusicApp::songRepeat() const
{
    std::lock_guard lock(d->mutex);
    return d->repeat;
}

void SimulatedMusicApp::setSongRepeat(SongRepeat repeat)
{
    std::lock_guard lock(d->mutex);
    d->repeat = repeat;
}

int SimulatedMusicApp::soundVolume() const
{
    std::lock_guard lock(d->mutex);
    return d->volume;
}

void SimulatedMusicApp::setSoundVolume(int volume)
{
    std::lock_guard lock(d->mutex);
    d->volume = std::clamp(volume, 0, 100);
}

QList<MusicAirPlayDevice> SimulatedMusicApp::airPlayDevices() const
{
    std::lock_guard lock(d->mutex);
    return d->airPlay;
}

void SimulatedMusicApp::setAirPlayDeviceAvailable(const QString& name, bool available)
{
    std::lock_guard lock(d->mutex);
    for (MusicAirPlayDevice& device : d->airPlay) {
        if (device.name == name) {
            device.available = available;
            if (!available)
                device.selected = false;
        }
    }
}

int SimulatedMusicApp::scriptsReceived() const
{
    std::lock_guard lock(d->mutex);
    return d->scripts;
}

