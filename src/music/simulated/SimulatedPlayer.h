#pragma once

#include "IndexedLibrary.h"
#include "MusicLibrary.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// Music's player in the simulated Music app, on the application clock: the current
// track and the container it plays from, its position, shuffle and repeat, and the
// player's output (sound volume, AirPlay devices). Played tracks end on their own
// and give way to the next of their container. Every change of what it plays is
// announced as Music's player notification (MusicPlayerInfo).
//
// Thread-safe: scripts call it on the Music queue, the user's actions and its
// timers on the main thread. Made on any thread; destroyed on any thread once no
// other thread calls it (its timer then ends on the main thread, doing nothing
// meanwhile); the library outlives the destruction.
class SimulatedPlayer {
public:
    // Starting: a slow start; it reads as paused on the new track until it plays.
    // A track asked for in the last moments of the one playing starts as that one
    // ends (handoverWindow), as Music moves from one song to the next: the end is
    // heard whole and the next song begins on time.
    enum class State { Stopped, Starting, Playing, Paused };
    enum class SongRepeat { Off, One, All };

    // The player as it stands now on the application clock.
    struct Now {
        State state = State::Stopped;
        const MusicTrack* track = nullptr;  // none when stopped
        int container = IndexedLibrary::libraryPlaylist;
        int index = 0;        // 1-based position in the container; 0 when stopped
        double position = 0;  // seconds into the track
    };

    // Why choosing AirPlay devices failed, naming the first device at fault.
    struct AirPlayRefusal {
        enum class Reason { Unknown, Unavailable };
        Reason reason = Reason::Unknown;
        QString name;
    };

    // What the player sounds like, for an audio output that follows it.
    struct Sound {
        State state = State::Stopped;  // a slow start sounds as paused
        QString file;                  // the current track's audio file; empty: silence
        double length = 0;             // its length in the library
        double position = 0;           // seconds into the track …
        double clock = 0;              // … at this monotonic clock reading
        int volume = 50;
        quint64 starts = 0;            // counts the starts of tracks and the jumps within one
        QString nextFile;              // a track due to follow this one without a gap …
        double nextAt = 0;             // … from its start at this monotonic clock reading

        bool sameAs(const Sound& other) const
        {
            return state == other.state && file == other.file && volume == other.volume && starts == other.starts
                && nextFile == other.nextFile && nextAt == other.nextAt;
        }
    };
    using SoundListener = std::function<void(const Sound&)>;

    // A play this close to the end of the track that plays waits for that end.
    static constexpr double handoverWindow = 0.5;

    explicit SimulatedPlayer(const IndexedLibrary& library);
    ~SimulatedPlayer();
    SimulatedPlayer(const SimulatedPlayer&) = delete;
    SimulatedPlayer& operator=(const SimulatedPlayer&) = delete;

    Now now();

    // A track that refuses to play stops the player instead.
    void play(const IndexedLibrary::Place& place);
    void pause();
    void resume();
    void stop();
    // The sound of the track that plays stopped long before its length (its file is
    // cut short or damaged): the track ends now, as at its end, and the next of its
    // container plays, or the player stops. Nothing when another file plays by now.
    void soundStopped(const QString& file);
    // Within the current track; a position at its end ends it.
    void setPosition(double seconds);
    // The same, only while the position is below `below`.
    void setPositionIfBelow(double below, double seconds);

    bool shuffleEnabled() const;
    void setShuffleEnabled(bool enabled);
    SongRepeat songRepeat() const;
    void setSongRepeat(SongRepeat repeat);
    // After a play, the player reports playing only this many seconds later.
    void setStartDelay(double seconds);
    void setRefusesToPlay(const QString& trackID, bool refuses);

    int volume() const;
    void setVolume(int volume);  // kept within 0 to 100
    QList<MusicAirPlayDevice> airPlayDevices() const;
    void setAirPlayDeviceAvailable(const QString& name, bool available);
    // Selects exactly the named devices, or changes nothing when one is unknown or away.
    std::optional<AirPlayRefusal> selectAirPlayDevices(const QStringList& names);

    // Hands out the notifications still waiting and arms the timer for the next
    // event. Every change above does it itself, except turning shuffle on or off.
    void announce();

    // Told after every change of what the player sounds like (a track, a jump,
    // a pause, the volume), in order, on the thread that made the change, before
    // that change's notifications are posted.
    void setSoundListener(SoundListener listener);

    // Carries on from where `previous` (on an older library) stands: the same
    // track of the same container at the same position, or of library playlist 1
    // when its container lost it; stopped when the library lost it. Takes its
    // settings and output, and leaves it stopped without a word, its timers idle.
    // Made on the new library and not yet used by anyone else.
    void takeOver(SimulatedPlayer& previous);

private:
    class Private;
    std::unique_ptr<Private> d;  // let go to the main thread by an end elsewhere
};
