#pragma once

#include "Dial.h"
#include "LibraryLoad.h"
#include "Station.h"
#include "StationLoad.h"
#include "Turns.h"

#include "music/AirPlayDevice.h"
#include "music/AlbumInfo.h"
#include "music/MusicBridge.h"
#include "music/MusicError.h"
#include "music/MusicPlayerInfo.h"
#include "music/NowPlaying.h"
#include "music/PlaylistInfo.h"
#include "platform/Scheduler.h"
#include "platform/ScrollInput.h"
#include "radio/SettingsPage.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QMimeData>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

// The program's one model: the stations on the dial with the placeholder first,
// the needle, power and tuning, what Music plays, the library, the dials and the
// shuffle flag. Main thread only; the Music queue touches nothing here but `turns`.
//
// Every observable property has a change signal that fires only when the value
// really changes, except `stations`, which notifies on every assignment and every
// change of one of its stations (station values are not compared).
class Radio : public QObject {
    Q_OBJECT
    Q_PROPERTY(double pos READ pos WRITE setPos NOTIFY posChanged)
    Q_PROPERTY(int focused READ focused WRITE setFocused NOTIFY focusedChanged)
    Q_PROPERTY(bool isOn READ isOn WRITE setIsOn NOTIFY isOnChanged)
    Q_PROPERTY(QString status READ status WRITE setStatus NOTIFY statusChanged)
    Q_PROPERTY(bool statusIsError READ statusIsError WRITE setStatusIsError NOTIFY statusIsErrorChanged)
    Q_PROPERTY(QString liveTitle READ liveTitle WRITE setLiveTitle NOTIFY liveTitleChanged)
    Q_PROPERTY(QString liveArtist READ liveArtist WRITE setLiveArtist NOTIFY liveArtistChanged)
    Q_PROPERTY(bool musicPlaying READ musicPlaying WRITE setMusicPlaying NOTIFY musicPlayingChanged)
    Q_PROPERTY(QImage nowArtwork READ nowArtwork WRITE setNowArtwork NOTIFY nowArtworkChanged)
    Q_PROPERTY(QString nowArtworkKey READ nowArtworkKey WRITE setNowArtworkKey NOTIFY nowArtworkKeyChanged)
    Q_PROPERTY(bool isRolling READ isRolling WRITE setIsRolling NOTIFY isRollingChanged)
    Q_PROPERTY(bool airPlayOn READ airPlayOn WRITE setAirPlayOn NOTIFY airPlayOnChanged)
    Q_PROPERTY(bool hasSpeakers READ hasSpeakers WRITE setHasSpeakers NOTIFY hasSpeakersChanged)
    Q_PROPERTY(QString playlistFilter READ playlistFilter WRITE setPlaylistFilter NOTIFY playlistFilterChanged)
    Q_PROPERTY(bool pinned READ pinned WRITE setPinned NOTIFY pinnedChanged)
    Q_PROPERTY(bool mini READ mini WRITE setMini NOTIFY miniChanged)
    Q_PROPERTY(QImage previewArtwork READ previewArtwork WRITE setPreviewArtwork NOTIFY previewArtworkChanged)
    Q_PROPERTY(QString dialID READ dialID WRITE setDialID NOTIFY dialIDChanged)
    Q_PROPERTY(bool shuffle READ shuffle WRITE setShuffle NOTIFY shuffleChanged)
    Q_PROPERTY(bool fetchingMusicCovers READ fetchingMusicCovers WRITE setFetchingMusicCovers NOTIFY
                   fetchingMusicCoversChanged)
    Q_PROPERTY(bool isPreviewing READ isPreviewing NOTIFY isPreviewingChanged)
    Q_PROPERTY(bool isLive READ isLive NOTIFY isLiveChanged)
    Q_PROPERTY(QString statusLabel READ statusLabel NOTIFY statusLabelChanged)

public:
    // Construction reads the stored settings and starts nothing: no timer, no Music work.
    explicit Radio(MusicBridge& music = MusicBridge::shared(), QObject* parent = nullptr);
    ~Radio() override;

    // --- Observable state ----------------------------------------------------------

    // Index 0 is always the placeholder "Radio Off".
    const QList<Station>& stations() const { return m_stations; }
    void setStations(const QList<Station>& stations);
    // Changes the station at index in place; notifies like an assignment. An index
    // outside the list does nothing.
    void changeStation(qsizetype index, const std::function<void(Station&)>& change);

    double pos() const { return m_pos; }
    void setPos(double pos);
    int focused() const { return m_focused; }
    void setFocused(int focused);
    // The empty text when the placeholder was tuned.
    const std::optional<QString>& tunedID() const { return m_tunedID; }
    void setTunedID(const std::optional<QString>& id);
    bool isOn() const { return m_isOn; }
    void setIsOn(bool on);
    const QString& status() const { return m_status; }
    void setStatus(const QString& status);
    bool statusIsError() const { return m_statusIsError; }
    void setStatusIsError(bool isError);
    const QString& liveTitle() const { return m_liveTitle; }
    void setLiveTitle(const QString& title);
    const QString& liveArtist() const { return m_liveArtist; }
    void setLiveArtist(const QString& artist);
    bool musicPlaying() const { return m_musicPlaying; }
    void setMusicPlaying(bool playing);
    // A null image is an absent one. Images compare as objects, not by their pixels.
    const QImage& nowArtwork() const { return m_nowArtwork; }
    void setNowArtwork(const QImage& image);
    const QString& nowArtworkKey() const { return m_nowArtworkKey; }
    void setNowArtworkKey(const QString& key);
    const QList<PlaylistInfo>& allPlaylists() const { return m_allPlaylists; }
    void setAllPlaylists(const QList<PlaylistInfo>& playlists);
    const QList<AlbumInfo>& allAlbums() const { return m_allAlbums; }
    void setAllAlbums(const QList<AlbumInfo>& albums);
    const std::optional<QString>& steppedAside() const { return m_steppedAside; }
    void setSteppedAside(const std::optional<QString>& id);
    bool isRolling() const { return m_isRolling; }
    void setIsRolling(bool rolling);
    bool airPlayOn() const { return m_airPlayOn; }
    void setAirPlayOn(bool on);
    bool hasSpeakers() const { return m_hasSpeakers; }
    void setHasSpeakers(bool has);
    const QString& playlistFilter() const { return m_playlistFilter; }
    void setPlaylistFilter(const QString& filter);
    bool pinned() const { return m_pinned; }
    // Writes "pinned" on every assignment, changed or not.
    void setPinned(bool pinned);
    bool mini() const { return m_mini; }
    // "mini" is written by the application, not here.
    void setMini(bool mini);
    const QImage& previewArtwork() const { return m_previewArtwork; }
    void setPreviewArtwork(const QImage& image);
    // The current dial's station ids in dial order, also those the library does not know now.
    const QStringList& selectedIDs() const { return m_selectedIDs; }
    void setSelectedIDs(const QStringList& ids);
    const QList<Dial>& dials() const { return m_dials; }
    void setDials(const QList<Dial>& dials);
    const QString& dialID() const { return m_dialID; }
    void setDialID(const QString& id);
    // Mirrors the stored "shuffleStations", which the station clock reads itself.
    bool shuffle() const { return m_shuffle; }
    const QSet<QString>& musicCoversAsked() const { return m_musicCoversAsked; }
    void setMusicCoversAsked(const QSet<QString>& names);
    bool fetchingMusicCovers() const { return m_fetchingMusicCovers; }
    void setFetchingMusicCovers(bool fetching);

    // --- Derived -------------------------------------------------------------------

    // The station under the needle; the placeholder when `focused` is out of range.
    const Station& focusedStation() const;
    // The needle is on a real station with songs that is not the one on the air.
    bool isPreviewing() const;
    bool isLive() const;
    // "Paused" while the tuned station under the needle is live but Music is not
    // playing; otherwise `status`.
    QString statusLabel() const;

    // --- Callbacks, set at launch by the application ---------------------------------

    // Opens the station editor. Called when a first run found nothing that looks like a station.
    std::function<void()> onOpenStations;
    // Told last whenever the station list has been rebuilt (the actions offered
    // to other programs name the stations).
    std::function<void()> onStationsApplied;
    std::function<void(SettingsPage)> onOpenSettings;

    // --- Operations ----------------------------------------------------------------

    // The shuffle switch: every station goes on from the song it plays now, in the
    // new order. Nothing is sent to Music.
    void setShuffle(bool on);
    std::optional<Station> stationWithID(const QString& id) const;
    // The index of the first station with this id in `stations`; -1 for none.
    qsizetype stationIndex(const QString& id) const;
    // Shows a Music failure as the status line.
    void showMusicError(const MusicError& error);

    // The dials.
    void saveDials();
    // Makes a dial current, with the needle on `station` when given, else on the
    // dial's remembered one.
    void switchDial(const QString& id, const std::optional<QString>& station = std::nullopt);
    void addDial();
    void renameDial(const QString& id, const QString& name);
    void deleteDial(const QString& id);
    // Tunes a station by id, switching to the first dial that holds it when the
    // current one does not. False when it was found nowhere.
    bool tuneToStation(const QString& id);

    // Start and the library.
    // Once per process, at the end of the launch: nothing plays and the radio stays off.
    void start();
    void validateDial();
    void observeMusic();
    // Queues a library load. Albums are read when the library's track count changed
    // since they were last read, or when forced. Whether the load is a first run is
    // decided when it arrives, from the stored station list.
    void refreshLibrary(bool forceAlbums = false);
    // Station id -> name: the playlists, then the albums (an album wins a shared id).
    QHash<QString, QString> libraryNames() const;
    QHash<QString, int> songCounts() const;
    std::optional<AlbumInfo> albumInfo(const QString& id) const;
    std::optional<int> songCount(const QString& id) const;

    // The station list.
    // Whether a name looks like a radio station's, for the first run's pick.
    static bool looksLikeStation(const QString& name);
    void saveStations();
    // The selected ids the library knows, in dial order.
    QStringList availableStationIDs() const;
    // Rebuilds `stations` from `selectedIDs` and puts the needle straight on a station:
    // `focus`, or with none the station under the needle now; the empty text means the
    // last station tuned.
    void applyStations(const std::optional<QString>& focus = std::nullopt);

    // Edits of the station manager; offsets count in `selectedStations`.
    QList<Station> selectedStations() const;
    QList<Station> realStations() const;
    void moveStations(const QList<int>& sources, int destination);
    void removeStations(const QList<int>& offsets);
    void toggleStation(const QString& id);

    // Power and tuning. A tune updates the state at once and queues what Music must
    // do; nothing here waits for Music.
    void togglePower();
    // Tunes the station under the needle, even when it was the last one tuned.
    void switchOn();
    // Pauses Music (also when the radio was already off) and re-anchors the station
    // that was on the air to where Music stood.
    void turnOff();
    // Switches the radio on and tunes the station at index, moving the dial there.
    void tuneToIndex(int index);
    // Once at launch: gives back a Music volume that a fade cut short by the last quit left low.
    static void restoreInterruptedFade(MusicBridge& music = MusicBridge::shared());

    // The fade-in of a tune, in seconds: "stationFadeSeconds", 1.0 when absent or not a
    // number. Read anew at every play. A value that is not finite or below 0 means no
    // fade; the fade holds the Music queue, so anything above 10 s counts as 10 s.
    static inline const QString stationFadeSecondsKey = QStringLiteral("stationFadeSeconds");
    static double stationFadeSeconds();

    // Remakes the preview of the station under the needle.
    void updatePreview();

    // --- Station covers -------------------------------------------------------------

    // Sets (none: clears) a station's own cover style and stores it. Ignored for an
    // empty id or one that no station has.
    void setCoverStyle(const std::optional<CoverStyle>& style, const QString& id);
    // Makes the image the station's own cover (square, 480 px, kept as a file) and
    // shows it.
    void setCustomCover(const QImage& image, const QString& id);
    // Lets the user pick an image file for the station under the needle.
    void chooseCover();
    // Takes an image (or an image file) from the clipboard for the station under the
    // needle. False when there was none, or the needle is on the placeholder.
    bool pasteCover();
    // Takes the first dropped file or image for the station under the needle; it is
    // read off the main thread. True as soon as a load began.
    bool dropCover(const QMimeData& data);
    // Asks the music library for the playlists' own art, for the stations that show
    // it and lack it; each name is asked once per run.
    void fetchMusicCovers();

    // --- AirPlay speakers ------------------------------------------------------------

    // Receives Music's devices, or none when Music did not answer.
    using SpeakerList = std::optional<QList<AirPlayDevice>>;
    using SpeakerCompletion = std::function<void(const SpeakerList&)>;
    // Reads Music's devices and updates `airPlayOn` and `hasSpeakers`; then the completion.
    void refreshSpeakers(SpeakerCompletion completion = {});
    // The two halves of a refresh, for views that poll on their own: the read (on the
    // Music queue) and applying its result (main thread; gives what a completion gets).
    static MusicResult<QList<AirPlayDevice>> fetchSpeakers(const MusicBridge& music);
    SpeakerList applySpeakerList(const MusicResult<QList<AirPlayDevice>>& result);
    // Makes exactly these devices Music's current ones.
    void setSpeakers(const QList<AirPlayDevice>& devices);
    void playOnlyOnSpeaker(const AirPlayDevice& device);
    // Adds the device to the selection, or takes it out when it is selected.
    void toggleSpeaker(const AirPlayDevice& device, const QList<AirPlayDevice>& selected);
    // The symbol name that stands for a device.
    static QString speakerSymbol(const QString& name, const QString& kind);

    // --- Dial motion and the dice roll ------------------------------------------------

    // Springs the dial n stations on; quick presses add up before the first settles.
    void stepDial(int n);
    // Springs the dial to a station the short way round.
    void moveDial(int index);
    // Swipes move the needle directly; wheel notches step.
    void handleScroll(const ScrollInput& input);
    // Tunes the next (+1) or previous (-1) real station, skipping the placeholder.
    void stepStation(int step);
    // Switches the radio on with a sensible station: the one under the needle, else
    // the dial's last one, else the next real one.
    void play();
    // Signed distance in [-n/2, n/2) from the needle to a station, for laying out the scale.
    double dialOffset(int index, double shift = 0) const;
    // The station under the needle is being tuned right now.
    bool isTuning() const;
    // Spins the dial to a random other station, or spins a running roll faster.
    void rollDice();
    // The frame timer runs: the dial moves or rolls.
    bool dialMoving() const { return m_frameTimer != 0; }
    // The roll's random source: uniform in [0, 1], one draw per choice. Tests set
    // their own; the default is seeded by the system.
    void setDiceRandom(std::function<double()> random) { m_diceRandom = std::move(random); }
    // When set, these play in place of the shared switch and tick sounds.
    std::function<void()> switchSoundPlayer;
    std::function<void()> tickSoundPlayer;

private:
    struct Arrival {
        QString id;
        double at = 0;  // media clock
    };
    struct Roll {
        double progress = 0;
        double from = 0;
        double to = 0;
        double duration = 0;
        double final = 0;
        double speed = 1;
    };
    // Every change of the target forgets an early tune that began for the old one.
    void setTarget(std::optional<double> target);
    void snap();
    void startFrameTimer();
    void stopFrameTimer();
    void frameTick();
    void rollFrame(double dt);
    void refreshFocus();
    void tuneEarly(double now);
    void arrive(double position);
    void playTick();
    double diceRandom();
    int wrapIndex(qint64 k) const;

    std::optional<Arrival> m_arrival;
    bool m_fingerDown = false;
    double m_lastScroll = 0;
    double m_lastFrame = 0;
    TimerId m_frameTimer = 0;
    double m_wheelAccum = 0;
    std::optional<Roll> m_roll;
    std::function<double()> m_diceRandom;

Q_SIGNALS:
    void stationsChanged();
    void posChanged();
    void focusedChanged();
    void tunedIDChanged();
    void isOnChanged();
    void statusChanged();
    void statusIsErrorChanged();
    void liveTitleChanged();
    void liveArtistChanged();
    void musicPlayingChanged();
    void nowArtworkChanged();
    void nowArtworkKeyChanged();
    void allPlaylistsChanged();
    void allAlbumsChanged();
    void steppedAsideChanged();
    void isRollingChanged();
    void airPlayOnChanged();
    void hasSpeakersChanged();
    void playlistFilterChanged();
    void pinnedChanged();
    void miniChanged();
    void previewArtworkChanged();
    void selectedIDsChanged();
    void dialsChanged();
    void dialIDChanged();
    void shuffleChanged();
    void musicCoversAskedChanged();
    void fetchingMusicCoversChanged();
    // Derived: on every change of `stations` or `focused`.
    void focusedStationChanged();
    void isPreviewingChanged();
    void isLiveChanged();
    void statusLabelChanged();

private:
    template <typename T>
    void assign(T& field, const T& value, void (Radio::*changed)());
    void refreshDerived();
    void clearTarget();

    void libraryLoaded(const MusicResult<LibraryLoad>& outcome);
    void restoreStations(const QList<PlaylistInfo>& playlists);
    // Queues a detail load; none for an album the library no longer lists.
    void queueStationLoad(const QString& id, MusicBridge::Priority priority);
    void stationLoaded(const MusicResult<StationLoad>& outcome, const QString& id);

    // Power and tuning.
    void tune(bool silent);
    void tuneIfChanged(bool silent);
    void songsArrived(const QString& id);
    void playSwitchSound();
    // Queues Music's pause; the done re-anchors `onAir` when a snapshot was taken.
    void queuePause(bool snapshot, const std::optional<QString>& onAir);
    void realignAfterPause(const MusicResult<std::optional<PlayerSnapshot>>& result,
                           const std::optional<QString>& onAir);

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
        StillWanted stillWanted;
    };
    // Music queue: snapshot of the station left, fade prepared, play, position, fade-in.
    static MusicResult<std::optional<PlayerSnapshot>> startOnAir(const MusicBridge& music, const PlayRequest& play);
    void playScheduled(const Station& station, const std::optional<QString>& leaving);
    void queuePlay(const QString& id, int track, double offset, double fade, const std::optional<QString>& leaving);
    void didStartPlaying(const MusicResult<std::optional<PlayerSnapshot>>& result, const PlayRequest& request);
    void realignToMusic(const PlayerSnapshot& snapshot, const QString& id);

    // Handoff, verification and stepping aside.
    void armHandoff(const QString& id);
    void cancelHandoff();
    void fireHandoff(const QString& id);
    void verifySoon(const QString& id);
    void verifyPlayback(const MusicResult<std::optional<PlayerSnapshot>>& result, const QString& id);
    bool movedOnInPlaylistOrder(const PlayerSnapshot& snapshot, const Station& station) const;
    bool changeIsOurs() const;
    void replaySchedule(const QString& id);
    void stepAside(const QString& id);
    void syncTick();

    // Music's player notifications.
    void playerInfoReceived(const MusicPlayerInfo& info);
    void applyPlayerInfo(const QString& name, const QString& artist, bool playing, bool stopped);
    void musicChanged(bool playing, bool stopped);
    void stayedStopped(qint64 event, const QString& station);
    void applyNowPlaying(const MusicResult<NowPlaying>& result);
    void refreshNowArtwork(bool force);

    // Station covers.
    // Web artwork for the tracks Music had no artwork for; remakes the mosaic when it found more.
    void completeMosaicFromWeb(const QString& id, const QList<int>& picks, const QList<QImage>& artworks,
                               const PlaylistDetails& details);
    // Loads the artwork of the song Music plays; applied only while `m_artKey` still equals key.
    void loadNowArtwork(const QString& key);
    void setSpeakersDone(const MusicResult<void>& result);

    // Observable.
    QList<Station> m_stations;
    double m_pos = 0;
    int m_focused = 0;
    std::optional<QString> m_tunedID;
    bool m_isOn = false;
    QString m_status;
    bool m_statusIsError = false;
    QString m_liveTitle;
    QString m_liveArtist;
    bool m_musicPlaying = false;
    QImage m_nowArtwork;
    QString m_nowArtworkKey;
    QList<PlaylistInfo> m_allPlaylists;
    QList<AlbumInfo> m_allAlbums;
    std::optional<QString> m_steppedAside;
    bool m_isRolling = false;
    bool m_airPlayOn = false;
    bool m_hasSpeakers = false;
    QString m_playlistFilter;
    bool m_pinned = true;
    bool m_mini = false;
    QImage m_previewArtwork;
    QStringList m_selectedIDs;
    QList<Dial> m_dials;
    QString m_dialID;
    bool m_shuffle = false;
    QSet<QString> m_musicCoversAsked;
    bool m_fetchingMusicCovers = false;

    // What the derived signals last told.
    bool m_lastIsPreviewing = false;
    bool m_lastIsLive = false;
    QString m_lastStatusLabel;

    // Dial motion.
    double m_vel = 0;
    std::optional<double> m_target;

    MusicBridge& m_music;
    Turns m_turns;
    // Beside `m_allAlbums`: each album's name as Music stores it, by album id.
    QHash<QString, QString> m_albumTags;
    TimerId m_playlistTimer = 0;
    TimerId m_syncTimer = 0;
    // Every station that was on the dial in this run, as it was at the last rebuild.
    QHash<QString, Station> m_parked;
    // The library's track count when the albums were last read; -1 before.
    qint64 m_albumsSongCount = -1;
    bool m_started = false;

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
    std::optional<WaitingForSongs> m_waitingForSongs;
    QString m_artKey;

    // Station preview. What a delayed load carries, taken when the needle settled.
    struct PreviewLoad {
        QString key;  // station id, "#", 1-based track number
        StationSource source;
        int track = 0;  // 1-based
        std::optional<QString> trackID;
        QString title;
        QString artist;
    };
    void loadPreview(const PreviewLoad& load);
    void searchPreviewOnWeb(const PreviewLoad& load);
    void storePreview(const QString& key, const QImage& image);
    // No artwork, and no key: a return to the song must not take the blank for its artwork.
    void clearPreview();
    // Whose artwork `m_previewArtwork` shows or is loading; "" for none.
    QString m_previewKey;
    QHash<QString, QImage> m_previewCache;
    TimerId m_previewWork = 0;
};
