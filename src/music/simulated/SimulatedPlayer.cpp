#include "SimulatedPlayer.h"

#include "music/MusicPlayerInfo.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"

#include <QCoreApplication>
#include <QObject>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <optional>
#include <vector>

namespace {

using Place = IndexedLibrary::Place;

// Clock readings that land within this of an event count as reaching it: a timer
// armed for a track's end may fire a rounding error before it.
constexpr double eventTolerance = 1e-6;
constexpr double never = std::numeric_limits<double>::infinity();

bool onMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

} // namespace

class SimulatedPlayer::Private {
public:
    static constexpr int libraryPlaylist = IndexedLibrary::libraryPlaylist;

    explicit Private(const IndexedLibrary& given)
        : library(given)
        , volume(given.library().volume)
        , airPlay(given.library().airPlay)
    {
        // Timers and posts belong to the main thread, whichever thread made the player.
        context = new QObject;
        if (QCoreApplication::instance() && !onMainThread())
            context->moveToThread(QCoreApplication::instance()->thread());
    }

    // On the main thread (SimulatedPlayer's end sees to it), where its timer belongs.
    ~Private()
    {
        cancelTimer(Scheduler::shared(), clockEpoch);
        delete context;
    }

    // The main thread's calls to it (its timer, an arming posted from another thread)
    // run through this: none runs on a player retired by another thread, nor while it
    // retires.
    template <typename Call>
    void whileLive(Call call)
    {
        const std::lock_guard lock(life);
        if (!retired)
            call();
    }

    // On a thread other than the main one, as the player ends there: from now on its
    // timer and posted calls do nothing (the library they would read may go at once).
    void retire()
    {
        const std::lock_guard lock(life);
        retired = true;
    }

    // --- Everything below with "Locked" in its name wants `mutex` held.

    const MusicTrack* currentLocked() const
    {
        return state == State::Stopped ? nullptr : &library.trackAt(container, at);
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
                if (outgoing) {
                    outgoing->anchorTime += shift;
                    outgoing->endsAt += shift;
                }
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
            return outgoing ? std::min(outgoing->endsAt, startsAt) : startsAt;
        if (state == State::Playing)
            return anchorTime + std::max(0.0, currentLocked()->duration - anchorPosition);
        return never;
    }

    void noticeLocked(MusicPlayerInfo::State playerState)
    {
        const MusicTrack* track = currentLocked();
        outbox.push_back(
            MusicPlayerInfo{track ? track->name : QString(), track ? track->artist : QString(), playerState});
    }

    bool playsOnLocked(int position) const
    {
        const MusicTrack& track = library.trackAt(container, position);
        return track.enabled && track.duration > 0 && !refusing.contains(track.id);
    }

    void reshuffleLocked()
    {
        shuffleOrder.clear();
        shuffleAt = 0;
        if (!shuffle || state == State::Stopped)
            return;
        for (int i = 0; i < library.containerSize(container); ++i) {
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
        const int size = library.containerSize(container);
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
        outgoing.reset();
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
        if (refusing.contains(library.trackAt(place).id)) {
            stopLocked();
            return;
        }
        // The track that plays is heard to its end when that is this near. A track
        // without a file is not heard: the next one starts at once.
        outgoing.reset();
        if (state == State::Playing && !currentLocked()->file.isEmpty()) {
            const double endsAt = nextEventLocked();
            if (endsAt > now && endsAt - now <= handoverWindow)
                outgoing = Outgoing{currentLocked()->file, anchorTime, anchorPosition, endsAt, starts,
                                    currentLocked()->duration};
        }
        container = place.container;
        at = place.at;
        anchorPosition = 0;
        ++starts;
        if (startDelay > 0 || outgoing) {
            state = State::Starting;
            startsAt = std::max(now + startDelay, outgoing ? outgoing->endsAt : now);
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
            outgoing.reset();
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
        ++starts;
        settleLocked(now);
    }

    // Brings the player up to now: a slow start that is due begins, tracks that
    // ended give way to the next of their container, or the player stops.
    void settleLocked(double now)
    {
        for (;;) {
            if (state == State::Starting) {
                if (outgoing && !(now + eventTolerance < outgoing->endsAt))
                    outgoing.reset();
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
            endTrackLocked(endsAt);
        }
    }

    // The track that plays ends at `endsAt`: the next of its container follows, or the
    // player stops.
    void endTrackLocked(double endsAt)
    {
        const std::optional<int> next = nextLocked();
        if (!next) {
            stopLocked();
            return;
        }
        at = *next;
        anchorTime = endsAt;
        anchorPosition = 0;
        ++starts;
        noticeLocked(MusicPlayerInfo::State::Playing);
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

    Sound soundLocked(double now) const
    {
        Sound sound;
        sound.state = state == State::Starting ? State::Paused : state;
        sound.volume = volume;
        sound.starts = starts;
        sound.clock = now;
        if (const MusicTrack* track = currentLocked()) {
            sound.file = track->file;
            sound.length = track->duration;
            sound.position = positionLocked(now);
        }
        if (outgoing) {
            sound.nextFile = sound.file;
            sound.nextAt = startsAt;
            sound.state = State::Playing;
            sound.file = outgoing->file;
            sound.length = outgoing->duration;
            sound.position = outgoing->anchorPosition + (now - outgoing->anchorTime);
            sound.starts = outgoing->starts;
        }
        return sound;
    }

    // Tells what the player sounds like when that changed, then hands the notices
    // out in the order they arose, whichever thread gets here first. The sound goes
    // first, so the audio follower has the output under way before the notices'
    // observers redraw the views.
    void publish()
    {
        std::lock_guard order(publishing);
        std::vector<MusicPlayerInfo> notices;
        std::optional<Sound> sound;
        SoundListener listener;
        {
            const Clock& clock = Clock::shared();
            const double reading = clock.monotonic();
            std::lock_guard lock(mutex);
            notices.swap(outbox);
            const Sound now = soundLocked(nowLocked(&clock, reading));
            if (soundListener && !now.sameAs(lastSound)) {
                sound = now;
                listener = soundListener;
            }
            lastSound = now;
        }
        if (sound)
            listener(*sound);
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
            Scheduler::shared().post(context, [this] { whileLive([this] { arm(); }); });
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
                                [this, generation] { whileLive([this, generation] { timerFired(generation); }); });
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

    // --- State.

    const IndexedLibrary& library;

    mutable std::mutex mutex;  // guards everything below, down to the main-thread part
    State state = State::Stopped;
    int container = libraryPlaylist;
    int at = -1;
    double anchorTime = 0;      // monotonic seconds at which the position was anchorPosition
    double anchorPosition = 0;
    double startsAt = 0;        // while Starting
    // While Starting: the track that played before, heard until it ends.
    struct Outgoing {
        QString file;
        double anchorTime = 0;
        double anchorPosition = 0;
        double endsAt = 0;
        quint64 starts = 0;
        double duration = 0;
    };
    std::optional<Outgoing> outgoing;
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
    double startDelay = 0;
    QSet<QString> refusing;
    std::vector<MusicPlayerInfo> outbox;
    quint64 starts = 0;
    SoundListener soundListener;
    Sound lastSound;
    double armedFor = never;
    bool armPending = false;

    std::mutex publishing;  // taken before `mutex`, never while holding it
    std::mutex life;        // taken before `publishing`: see `whileLive`
    bool retired = false;   // guarded by `life`

    // Main thread only.
    QObject* context = nullptr;
    TimerId timer = 0;
    Scheduler* timerScheduler = nullptr;
    quint64 timerEpoch = 0;
    quint64 timerGeneration = 0;
};

SimulatedPlayer::SimulatedPlayer(const IndexedLibrary& library)
    : d(std::make_unique<Private>(library))
{
}

SimulatedPlayer::~SimulatedPlayer()
{
    if (onMainThread())
        return;
    // Its last owner let go on another thread (a script on the Music queue, a worker):
    // its timer is the main thread's, stopped and freed there only, and meanwhile
    // neither it nor an arming posted before may run on it.
    d->retire();
    Scheduler::shared().post(nullptr, [gone = d.release()] { delete gone; });
}

SimulatedPlayer::Now SimulatedPlayer::now()
{
    const Now now = d->withPlayer([this](double clock) {
        Now out;
        out.state = d->state;
        out.track = d->currentLocked();
        if (!out.track)
            return out;
        out.container = d->container;
        out.index = d->at + 1;
        out.position = d->positionLocked(clock);
        return out;
    });
    d->afterChange();
    return now;
}

void SimulatedPlayer::play(const IndexedLibrary::Place& place)
{
    d->withPlayer([this, &place](double now) { d->startLocked(place, now); });
    d->afterChange();
}

void SimulatedPlayer::pause()
{
    d->withPlayer([this](double now) { d->pauseLocked(now); });
    d->afterChange();
}

void SimulatedPlayer::resume()
{
    d->withPlayer([this](double now) { d->resumeLocked(now); });
    d->afterChange();
}

void SimulatedPlayer::stop()
{
    d->withPlayer([this](double) { d->stopLocked(); });
    d->afterChange();
}

void SimulatedPlayer::soundStopped(const QString& file)
{
    d->withPlayer([this, &file](double now) {
        if (d->state == State::Playing && !file.isEmpty() && d->currentLocked()->file == file)
            d->endTrackLocked(now);
    });
    d->afterChange();
}

void SimulatedPlayer::setPosition(double seconds)
{
    d->withPlayer([this, seconds](double now) { d->setPositionLocked(seconds, now); });
    d->afterChange();
}

void SimulatedPlayer::setPositionIfBelow(double below, double seconds)
{
    d->withPlayer([this, below, seconds](double now) {
        if (d->positionLocked(now) < below)
            d->setPositionLocked(seconds, now);
    });
    d->afterChange();
}

bool SimulatedPlayer::shuffleEnabled() const
{
    std::lock_guard lock(d->mutex);
    return d->shuffle;
}

void SimulatedPlayer::setShuffleEnabled(bool enabled)
{
    d->withPlayer([this, enabled](double) {
        if (d->shuffle != enabled) {
            d->shuffle = enabled;
            d->reshuffleLocked();
        }
    });
}

SimulatedPlayer::SongRepeat SimulatedPlayer::songRepeat() const
{
    std::lock_guard lock(d->mutex);
    return d->repeat;
}

void SimulatedPlayer::setSongRepeat(SongRepeat repeat)
{
    std::lock_guard lock(d->mutex);
    d->repeat = repeat;
}

void SimulatedPlayer::setStartDelay(double seconds)
{
    std::lock_guard lock(d->mutex);
    d->startDelay = std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0;
}

void SimulatedPlayer::setRefusesToPlay(const QString& trackID, bool refuses)
{
    std::lock_guard lock(d->mutex);
    if (refuses)
        d->refusing.insert(trackID.toUpper());
    else
        d->refusing.remove(trackID.toUpper());
}

int SimulatedPlayer::volume() const
{
    std::lock_guard lock(d->mutex);
    return d->volume;
}

void SimulatedPlayer::setVolume(int volume)
{
    {
        std::lock_guard lock(d->mutex);
        d->volume = std::clamp(volume, 0, 100);
    }
    d->publish();
}

void SimulatedPlayer::setSoundListener(SoundListener listener)
{
    {
        std::lock_guard lock(d->mutex);
        d->soundListener = std::move(listener);
        d->lastSound = Sound();
    }
    d->publish();
}

QList<MusicAirPlayDevice> SimulatedPlayer::airPlayDevices() const
{
    std::lock_guard lock(d->mutex);
    return d->airPlay;
}

void SimulatedPlayer::setAirPlayDeviceAvailable(const QString& name, bool available)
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

std::optional<SimulatedPlayer::AirPlayRefusal> SimulatedPlayer::selectAirPlayDevices(const QStringList& names)
{
    std::lock_guard lock(d->mutex);
    QSet<QString> chosen;
    for (const QString& name : names) {
        const auto found = std::find_if(d->airPlay.cbegin(), d->airPlay.cend(),
                                        [&name](const MusicAirPlayDevice& device) { return device.name == name; });
        if (found == d->airPlay.cend())
            return AirPlayRefusal{AirPlayRefusal::Reason::Unknown, name};
        if (!found->available)
            return AirPlayRefusal{AirPlayRefusal::Reason::Unavailable, name};
        chosen.insert(name);
    }
    for (MusicAirPlayDevice& device : d->airPlay)
        device.selected = chosen.contains(device.name);
    return std::nullopt;
}

void SimulatedPlayer::announce()
{
    d->afterChange();
}

void SimulatedPlayer::takeOver(SimulatedPlayer& previous)
{
    previous.d->publish();
    const Clock& clock = Clock::shared();
    const double reading = clock.monotonic();
    {
        std::scoped_lock lock(previous.d->mutex, d->mutex);
        Private& old = *previous.d;
        Private& now = *d;
        old.settleLocked(old.nowLocked(&clock, reading));
        now.nowLocked(&clock, reading);
        now.shuffle = old.shuffle;
        now.repeat = old.repeat;
        now.volume = old.volume;
        now.airPlay = old.airPlay;
        now.startDelay = old.startDelay;
        now.refusing = old.refusing;
        now.starts = old.starts;
        now.lastSound = old.lastSound;
        now.soundListener = std::move(old.soundListener);
        old.soundListener = nullptr;
        if (const MusicTrack* track = old.currentLocked()) {
            // The same container when it still holds the track, else library playlist 1.
            std::optional<Place> place;
            if (old.container != Private::libraryPlaylist) {
                const QString playlistID = old.library.library().playlists[old.container].id;
                if (const std::optional<int> playlist = now.library.findPlaylist(playlistID)) {
                    const QList<int>& tracks = now.library.playlistTracks(*playlist);
                    for (int i = 0; i < tracks.size() && !place; ++i) {
                        if (now.library.library().tracks[tracks[i]].id == track->id)
                            place = Place{*playlist, i};
                    }
                }
            }
            if (!place)
                place = now.library.libraryTrack(track->id);
            if (place) {
                now.state = old.state;
                now.container = place->container;
                now.at = place->at;
                now.anchorTime = old.anchorTime;
                now.anchorPosition = std::min(old.anchorPosition, now.currentLocked()->duration);
                now.startsAt = old.startsAt;
                now.outgoing = old.outgoing;
                now.reshuffleLocked();
            } else {
                now.noticeLocked(MusicPlayerInfo::State::Stopped);
            }
        }
        // The old player falls silent: stopped, without a notice, nothing to arm for.
        old.state = State::Stopped;
        old.outgoing.reset();
        old.at = -1;
        old.container = Private::libraryPlaylist;
    }
    previous.d->publish();
    d->afterChange();
}
