#pragma once

#include "MusicLibrary.h"
#include "SimulatedPlayer.h"

#include "music/ScriptHost.h"

#include <QString>

#include <functional>
#include <memory>

// A stand-in for the Music app, in this process: a library, a player on the
// application clock, AirPlay devices and the sound volume, driven by the exact
// AppleScript texts that Mivaro sends (see MusicScript.h). It posts Music's player
// notification (MusicPlayerInfo) through NotificationCenter::shared() whenever a
// track starts, playback moves to another track, pauses, resumes or stops.
//
// Made of the library (IndexedLibrary), the player on the clock (SimulatedPlayer)
// and the scripts (ScriptCommands); this is the app around them: whether Music runs
// and lets Mivaro control it, and the user at Music's own window.
//
// Thread-safe: scripts run on the Music queue, the user's actions and the player's
// timers on the main thread. Make and destroy it on the main thread.
//
// Made from a loader, the library is made on a thread of its own, as the real Music
// starts in a process of its own: isRunning and the switches answer at once, while
// a script (and everything else that needs the library) waits until it is there.
// The load may be held until the program lets it start (Load::WhenStarted): a
// large library read beside the program's first frame would slow that frame.
//
// For tests: build a MusicLibrary in code, make the app from it, and install it for
// as long as it lives with a SharedInstance<ScriptHost>::Scope. Ids are taken in
// upper case; a playlist entry naming no track of the library is dropped.
class SimulatedMusicApp final : public ScriptHost {
public:
    enum class PlayerState { Stopped, Playing, Paused };
    using SongRepeat = SimulatedPlayer::SongRepeat;

    struct PlayerStatus {
        PlayerState state = PlayerState::Stopped;
        QString trackID;     // empty when stopped
        QString playlistID;  // the playlist it plays from; empty for library playlist 1
        int index = 0;       // 1-based position in that container; 0 when stopped
        double position = 0; // seconds into the track
    };

    using LibraryLoader = std::function<MusicLibrary()>;
    // Keeps a file's true length where the library is read from (a music folder's
    // tag cache), so that the rescan that follows reports it; false when it can't.
    using LengthKeeper = std::function<bool(const QString& file, double seconds)>;
    // When a loader's library is read: at once, or from startLoading() (or the first
    // call that needs the library, whichever comes first).
    enum class Load { AtOnce, WhenStarted };

    explicit SimulatedMusicApp(MusicLibrary library = MusicLibrary());
    // Runs `load` on a thread of its own; destroying the app waits for it to finish.
    // With `rescan`, the library can change: a script that reads the library starts
    // a rescan in the background when the last one began a minute ago or more (on
    // the application clock), and the first script after it finished finds the new
    // library, the player carrying on where it stood (SimulatedPlayer::takeOver).
    // With `keepLength` too, a file whose sound ends long before the library's length
    // (the output tells) gives one line on standard error with both lengths; its true
    // length is kept and the library read again at once; the next script finds it,
    // and the player, past that end, moves on (as a song ends): the radio, finding
    // Music on another song so early, reads the station's lengths again, plans it anew
    // and joins it at the clock's second.
    explicit SimulatedMusicApp(LibraryLoader load, LibraryLoader rescan = {}, Load when = Load::AtOnce,
                               LengthKeeper keepLength = {});
    ~SimulatedMusicApp() override;
    SimulatedMusicApp(const SimulatedMusicApp&) = delete;
    SimulatedMusicApp& operator=(const SimulatedMusicApp&) = delete;

    ScriptOutcome run(const QString& source) override;

    // The library as it stands; the reference holds until the library changes.
    const MusicLibrary& library() const;
    // Starts reading a library held until now; nothing once it is read or being read. Any thread.
    void startLoading();
    // Waits for a load under way; starts none.
    void finishLoading() const;

    // Switches for tests and for trying Mivaro by hand. Any thread.

    // Off: every script fails with -1743, as when the user has not let Mivaro control Music.
    void setAutomationAllowed(bool allowed);
    // Off: Music has quit (the player stops); the next script starts it again.
    void setRunning(bool running);
    // Whether Music is running, as the system's list of running applications would say.
    bool isRunning() const override;
    // Off: Music cannot be started; every script while it is not running fails with -600.
    void setCanStart(bool canStart);
    // After a play, the player reports playing only this many seconds later (reading
    // as paused on the new track meanwhile).
    void setStartDelay(double seconds);
    // Music accepts a play of this track but never plays it: the player stops instead.
    void setRefusesToPlay(const QString& trackID, bool refuses = true);

    // The user at Music's own window (opening Music if it was not running). Main
    // thread. False when no such track exists.
    bool userPlays(const QString& trackID);
    bool userPlays(const QString& playlistID, int index);
    void userPauses();
    void userResumes();
    void userStops();

    // The player, as it stands now on the application clock.
    PlayerStatus player() const;
    bool shuffleEnabled() const;
    void setShuffleEnabled(bool enabled);
    SongRepeat songRepeat() const;
    void setSongRepeat(SongRepeat repeat);
    int soundVolume() const;
    void setSoundVolume(int volume);
    QList<MusicAirPlayDevice> airPlayDevices() const;
    void setAirPlayDeviceAvailable(const QString& name, bool available);

    // Scripts received so far, understood or not.
    int scriptsReceived() const;

    // Told when a rescan's library has replaced the one scripts found: whatever a
    // script that begins after it answers comes from the new library. With a listener
    // the new library is taken as the rescan ends (told on the main thread), not by
    // the next script (told on the Music queue before it runs). Set before the first
    // script.
    void setLibraryReplacedListener(std::function<void()> listener);

private:
    struct Parts;
    class Private;
    const std::unique_ptr<Private> d;
};

