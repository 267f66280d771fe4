#pragma once

#include "Lineup.h"
#include "MusicState.h"
#include "Turns.h"

#include "music/MusicBridge.h"
#include "music/MusicError.h"
#include "music/MusicPlayerInfo.h"
#include "music/NowPlaying.h"
#include "music/StationSource.h"
#include "platform/time/Scheduler.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

// The tuner: power and tuning, playback of the station's song at the right second,
// the handoff to the next song, the check of what Music really plays, stepping aside
// when the user has taken Music over, and Music's player events. A tune updates the
// state at once and queues what Music must do; nothing here waits for Music. Tunes
// the lineup's station under the needle and re-anchors the lineup's station clocks;
// the library and the artwork are the hooks'. Main thread only; the Music queue
// touches nothing here but `turns`.
class Tuner : public QObject {
    Q_OBJECT

public:
    // What the tuner asks of the rest of the radio.
    struct Hooks {
        // Where Music finds a station's songs; none for one it cannot play.
        std::function<std::optional<StationSource>(const QString& id)> sourceOf;
        // The current dial remembers the station as its last.
        std::function<void(const QString& id)> noteTuned;
        // Music names another song (or, forced, the same again).
        std::function<void(const QString& title, const QString& artist, bool force)> refreshNowArtwork;
        // The music library has arrived at least once in this run; unset counts as arrived.
        std::function<bool()> libraryArrived;
        // Reads a station's songs from Music again; songsArrived follows when it returns
        // true (false: no read was queued, as for a station whose source has gone).
        std::function<bool(const QString& id)> reloadSongs;
    };

    Tuner(MusicBridge& music, Lineup& lineup, Hooks hooks, QObject* parent = nullptr);

    // --- Observable ------------------------------------------------------------------

    // The empty text when the placeholder was tuned.
    const std::optional<QString>& tunedID() const { return m_tunedID; }
    void setTunedID(const std::optional<QString>& id);
    bool isOn() const { return m_isOn; }
    void setIsOn(bool on);
    const QString& status() const { return m_status; }
    void setStatus(const QString& status);
    bool statusIsError() const { return m_statusIsError; }
    void setStatusIsError(bool isError);
    // Why the library is not the one asked for (a music folder not there, empty or
    // unreadable), in the words said on standard error; empty while it is. Shown
    // for as long as it holds, where the status line is looked for: a tune's
    // status does not replace it.
    const QString& libraryStatus() const { return m_libraryStatus; }
    void setLibraryStatus(const QString& status);
    // What Music plays as last heard, and a station stepped aside from.
    MusicState& musicState() { return m_musicState; }
    const MusicState& musicState() const { return m_musicState; }

    // --- Derived, from the state here and the needle's station ------------------------
    // Each notifies when its value changes, after the change that moved it.

    // The needle is on a real station with songs that is not the one on the air.
    bool isPreviewing() const;
    bool isLive() const;
    // "Paused" while the tuned station under the needle is live but Music is not
    // playing; otherwise `status`.
    QString statusLabel() const;
    // The station under the needle is being tuned right now.
    bool isTuning() const;

    // --- Power and tuning ---------------------------------------------------------------

    void togglePower();
    // Tunes the station under the needle, even when it was the last one tuned. Before
    // the library arrives, with only "Radio Off" on the dial, the play is held instead.
    void switchOn();
    // A play asked for before the library arrived, with only "Radio Off" on the dial,
    // is held for it rather than tuning the placeholder, which would erase the station
    // remembered for the next play and the alarm. True when the play is held; a stop
    // drops it.
    bool holdPlayForLibrary();
    // The library arrived and the dial is rebuilt: a held play runs now.
    void libraryArrived();
    bool holdsPlay() const { return m_playHeld; }
    // Pauses Music (also when the radio was already off) and re-anchors the station
    // that was on the air to where Music stood.
    void turnOff();
    // Tunes the station under the needle when the radio is on and it is not tuned yet.
    void tuneIfChanged(bool silent);
    // A station's songs arrived: a tune that waited for them plays now.
    void songsArrived(const QString& id);
    void playSwitchSound();
    // Shows a Music failure as the status line.
    void showMusicError(const MusicError& error);
    // When set, this plays in place of the shared switch sound.
    std::function<void()> switchSoundPlayer;

    // Once at launch: gives back a Music volume that a fade cut short by the last quit left low.
    static void restoreInterruptedFade(MusicBridge& music = MusicBridge::shared());
    // The fade-in of a tune, in seconds: "stationFadeSeconds", 1.0 when absent or not a
    // number. Read anew at every play. A value that is not finite or below 0 means no
    // fade; the fade holds the Music queue, so anything above 10 s counts as 10 s.
    static inline const QString stationFadeSecondsKey = QStringLiteral("stationFadeSeconds");
    static double stationFadeSeconds();

    // --- Music's events ------------------------------------------------------------------

    // Listens to Music's player notifications.
    void observeMusic();
    // Music's player notification.
    void playerInfoReceived(const MusicPlayerInfo& info);
    // At start: checks Music every 15 s while on the air, and reads what Music plays now.
    void startSync();

Q_SIGNALS:
    void tunedIDChanged();
    void isOnChanged();
    void statusChanged();
    void statusIsErrorChanged();
    void libraryStatusChanged();
    void isPreviewingChanged();
    void isLiveChanged();
    void statusLabelChanged();

private:
    // Tells the derived values that moved since they were last told.
    void refreshDerived();
    // Tunes the station under the needle; switching on, no station counts as left.
    void tune(bool silent, bool switchingOn = false);
    // The observable state as its observers last heard of it, and the signals for
    // what has moved since (a tune changes it quietly and tells once its play is queued).
    struct Told {
        std::optional<QString> tunedID;
        bool isOn = false;
        QString status;
        bool statusIsError = false;
    };
    Told toldNow() const;
    void tellChangesSince(const Told& told);
    // Queues Music's pause; the done re-anchors `onAir` when a snapshot was taken.
    void queuePause(bool snapshot, const std::optional<QString>& onAir);
    void realignAfterPause(const MusicResult<std::optional<PlayerSnapshot>>& result,
                           const std::optional<QString>& onAir);

    // Whether a queued play has begun on the Music queue, settled once: the queue's
    // thread claims it as the play begins, or a newer tune or stop takes it over
    // before that, and then it does nothing at all.
    class PlayStart {
    public:
        bool begin() { return settle(begun); }
        bool takeOver() { return settle(takenOver); }

    private:
        enum State { queued, begun, takenOver };
        bool settle(State to)
        {
            int expected = queued;
            return m_state.compare_exchange_strong(expected, to);
        }
        std::atomic<int> m_state{queued};
    };

    // Playback at the right second. What one queued play carries, captured on the
    // main thread when it is queued.
    struct PlayRequest {
        QString stationID;
        std::optional<QString> leaving;  // the station that was on the air, for its snapshot
        StationSource source;
        int track = 0;  // 0-based
        std::optional<QString> trackID;
        double offset = 0;
        double fade = 0;
        EpochSeconds queuedAt = 0;
        // The song Music plays is sent to this second of the clock (as at queuedAt)
        // before the play: it was started behind the clock (lateStart).
        std::optional<double> catchUp;
        StillWanted stillWanted;
        std::shared_ptr<PlayStart> start = std::make_shared<PlayStart>();
    };
    // The station a new tune or stop leaves: when the last play queued has not begun
    // it never will, and Music still plays what that play would have left.
    std::optional<QString> stationLeft(const std::optional<QString>& leaving);
    // Music queue: snapshot of the station left, fade prepared, play, position, fade-in
    // with the position checked amid it.
    static MusicResult<std::optional<PlayerSnapshot>> startOnAir(const MusicBridge& music, const PlayRequest& play);
    void playScheduled(const Station& station, const std::optional<QString>& leaving);
    void queuePlay(const QString& id, int track, double offset, double fade, const std::optional<QString>& leaving,
                   std::optional<double> catchUp = std::nullopt);
    void didStartPlaying(const MusicResult<std::optional<PlayerSnapshot>>& result, const PlayRequest& request);
    void realignToMusic(const PlayerSnapshot& snapshot, const QString& id);

    // Handoff, verification and stepping aside.
    void armHandoff(const QString& id);
    void cancelHandoff();
    void fireHandoff(const QString& id);
    void verifySoon(const QString& id);
    void verifyPlayback(const MusicResult<std::optional<PlayerSnapshot>>& result, const QString& id);
    bool movedOnInPlaylistOrder(const PlayerSnapshot& snapshot, const Station& station) const;
    // Music plays another song of the station long before the clock's song ends: that
    // song may have ended early, shorter than the length Music gave it before.
    bool movedOnEarly(const PlayerSnapshot& snapshot, const Station& station) const;
    // Whether Music plays the song a tune started from its beginning, as far behind
    // the clock as that start put it; forgets that song otherwise.
    bool startedBehindClock(const PlayerSnapshot& snapshot, const Station& station);
    bool changeIsOurs() const;
    void replaySchedule(const QString& id);
    void stepAside(const QString& id);
    void syncTick();

    // Music's player notifications.
    void applyPlayerInfo(const QString& name, const QString& artist, bool playing, bool stopped);
    void musicChanged(bool playing, bool stopped);
    void stayedStopped(qint64 event, const QString& station);
    // A stop told within the quiet time after the radio's own command, looked at
    // again once that time has passed (and the play then under way has ended).
    void lookAtHeldStop(qint64 event);
    void applyNowPlaying(const MusicResult<NowPlaying>& result);

    MusicBridge& m_music;
    Lineup& m_lineup;
    Hooks m_hooks;

    std::optional<QString> m_tunedID;
    bool m_isOn = false;
    QString m_status = QStringLiteral("Off");
    bool m_statusIsError = false;
    QString m_libraryStatus;
    MusicState m_musicState{[this] { refreshDerived(); }};

    // What the derived signals last told.
    bool m_lastIsPreviewing = false;
    bool m_lastIsLive = false;
    QString m_lastStatusLabel;

    Turns m_turns;
    TimerId m_syncTimer = 0;

    // Playback.
    struct WaitingForSongs {
        QString id;
        std::optional<QString> leaving;
    };
    // A date long before anything the radio did: no command counts as recent.
    static constexpr EpochSeconds distantPast = -62135596800.0;
    // The handoff timer of the song on the air; tunes, stops and pauses in Music cancel it.
    TimerId m_djTimer = 0;
    std::optional<EpochSeconds> m_expectedEnd;
    EpochSeconds m_lastCommand = distantPast;
    QList<EpochSeconds> m_corrections;
    qint64 m_musicEvents = 0;
    QHash<QString, int> m_lastTrack;
    // A tune that joined a song in its first moments started it from its beginning:
    // Music plays it that far behind the clock. The clock keeps the schedule, and the
    // handoff to the next song sends Music to the clock's second first, so that the
    // next song starts on the clock's boundary.
    struct LateStart {
        QString id;
        int track = 0;
    };
    std::optional<LateStart> m_lateStart;
    // A station whose songs are read again as Music moved on early, with the lengths it
    // had: changed, the station is planned anew and joined at the clock's second.
    struct LengthCheck {
        QString id;
        QList<double> durations;
    };
    std::optional<LengthCheck> m_lengthCheck;
    std::optional<WaitingForSongs> m_waitingForSongs;
    // Music stopped within the quiet time after the radio's own command: no echo when
    // nothing follows it, as when the song joined ended at once (its sound far shorter
    // than its length). `plays` is how many plays had been queued by then: a newer one
    // tells its own outcome. Due once the quiet time and the stopped check have passed.
    struct HeldStop {
        qint64 event = 0;
        QString station;
        qint64 plays = 0;
        bool due = false;
    };
    std::optional<HeldStop> m_heldStop;
    qint64 m_playsQueued = 0;
    int m_playsUnderWay = 0;  // queued, their done not yet run
    bool m_playHeld = false;
    // The last play queued, and the station Music stays on should it never begin.
    std::shared_ptr<PlayStart> m_lastPlay;
    std::optional<QString> m_lastPlayLeaving;
};
