#pragma once

#include "Dial.h"
#include "DialMotion.h"
#include "LibraryLoad.h"
#include "Lineup.h"
#include "Speakers.h"
#include "Station.h"
#include "StationArt.h"
#include "StationList.h"
#include "StationLoad.h"
#include "Tuner.h"
#include "Turns.h"

#include "music/AirPlayDevice.h"
#include "music/AlbumInfo.h"
#include "music/MusicBridge.h"
#include "music/MusicError.h"
#include "music/NowPlaying.h"
#include "music/PlaylistInfo.h"
#include "platform/time/Scheduler.h"
#include "platform/screen/ScrollInput.h"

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
    Q_PROPERTY(QImage previewArtwork READ previewArtwork WRITE setPreviewArtwork NOTIFY previewArtworkChanged)
    Q_PROPERTY(QString previewKey READ previewKey NOTIFY previewKeyChanged)
    Q_PROPERTY(QString dialID READ dialID WRITE setDialID NOTIFY dialIDChanged)
    Q_PROPERTY(bool shuffle READ shuffle WRITE setShuffle NOTIFY shuffleChanged)
    Q_PROPERTY(bool fetchingMusicCovers READ fetchingMusicCovers WRITE setFetchingMusicCovers NOTIFY
                   fetchingMusicCoversChanged)
    Q_PROPERTY(bool isPreviewing READ isPreviewing NOTIFY isPreviewingChanged)
    Q_PROPERTY(bool isLive READ isLive NOTIFY isLiveChanged)
    Q_PROPERTY(QString statusLabel READ statusLabel NOTIFY statusLabelChanged)

    // The parts, first: the public names below hand on to them.
    MusicBridge& m_music;
    Lineup m_lineup;
    Speakers m_speakers{m_music};
    StationArt m_art{m_music, m_lineup, [this](const QString& id) { return m_list.sourceOf(id); }};
    DialMotion m_dial;
    StationList m_list;
    Tuner m_tuner;

public:
    // Construction reads the stored settings and starts nothing: no timer, no Music work.
    explicit Radio(MusicBridge& music = MusicBridge::shared(), QObject* parent = nullptr);
    ~Radio() override;

    // --- The parts: a view takes the ones it shows ---------------------------------

    Lineup& lineup() { return m_lineup; }
    const Lineup& lineup() const { return m_lineup; }
    Tuner& tuner() { return m_tuner; }
    const Tuner& tuner() const { return m_tuner; }
    DialMotion& dialMotion() { return m_dial; }
    const DialMotion& dialMotion() const { return m_dial; }
    StationList& stationList() { return m_list; }
    const StationList& stationList() const { return m_list; }
    StationArt& stationArt() { return m_art; }
    const StationArt& stationArt() const { return m_art; }
    Speakers& speakers() { return m_speakers; }
    const Speakers& speakers() const { return m_speakers; }

    // --- Observable state ----------------------------------------------------------

    // The stations on the dial, the needle's station and the shuffle switch (Lineup).
    // Index 0 is always the placeholder "Radio Off".
    const QList<Station>& stations() const { return m_lineup.stations(); }
    void setStations(const QList<Station>& stations) { m_lineup.setStations(stations); }
    // Changes the station at index in place; notifies like an assignment. An index
    // outside the list does nothing.
    void changeStation(qsizetype index, const std::function<void(Station&)>& change)
    {
        m_lineup.changeStation(index, change);
    }

    double pos() const { return m_dial.pos(); }
    void setPos(double pos) { m_dial.setPos(pos); }
    int focused() const { return m_lineup.focused(); }
    void setFocused(int focused) { m_lineup.setFocused(focused); }
    // The empty text when the placeholder was tuned.
    const std::optional<QString>& tunedID() const { return m_tuner.tunedID(); }
    void setTunedID(const std::optional<QString>& id) { m_tuner.setTunedID(id); }
    bool isOn() const { return m_tuner.isOn(); }
    void setIsOn(bool on) { m_tuner.setIsOn(on); }
    const QString& status() const { return m_tuner.status(); }
    void setStatus(const QString& status) { m_tuner.setStatus(status); }
    bool statusIsError() const { return m_tuner.statusIsError(); }
    void setStatusIsError(bool isError) { m_tuner.setStatusIsError(isError); }
    const QString& liveTitle() const { return m_tuner.liveTitle(); }
    void setLiveTitle(const QString& title) { m_tuner.setLiveTitle(title); }
    const QString& liveArtist() const { return m_tuner.liveArtist(); }
    void setLiveArtist(const QString& artist) { m_tuner.setLiveArtist(artist); }
    bool musicPlaying() const { return m_tuner.musicPlaying(); }
    void setMusicPlaying(bool playing) { m_tuner.setMusicPlaying(playing); }
    // A null image is an absent one. Images compare as objects, not by their pixels.
    const QImage& nowArtwork() const { return m_art.nowArtwork(); }
    void setNowArtwork(const QImage& image) { m_art.setNowArtwork(image); }
    const QString& nowArtworkKey() const { return m_art.nowArtworkKey(); }
    void setNowArtworkKey(const QString& key) { m_art.setNowArtworkKey(key); }
    const QList<PlaylistInfo>& allPlaylists() const { return m_list.allPlaylists(); }
    void setAllPlaylists(const QList<PlaylistInfo>& playlists) { m_list.setAllPlaylists(playlists); }
    const QList<AlbumInfo>& allAlbums() const { return m_list.allAlbums(); }
    void setAllAlbums(const QList<AlbumInfo>& albums) { m_list.setAllAlbums(albums); }
    const std::optional<QString>& steppedAside() const { return m_tuner.steppedAside(); }
    void setSteppedAside(const std::optional<QString>& id) { m_tuner.setSteppedAside(id); }
    bool isRolling() const { return m_dial.isRolling(); }
    void setIsRolling(bool rolling) { m_dial.setIsRolling(rolling); }
    bool airPlayOn() const { return m_speakers.airPlayOn(); }
    void setAirPlayOn(bool on) { m_speakers.setAirPlayOn(on); }
    bool hasSpeakers() const { return m_speakers.hasSpeakers(); }
    void setHasSpeakers(bool has) { m_speakers.setHasSpeakers(has); }
    const QString& playlistFilter() const { return m_list.playlistFilter(); }
    void setPlaylistFilter(const QString& filter) { m_list.setPlaylistFilter(filter); }
    const QImage& previewArtwork() const { return m_art.previewArtwork(); }
    void setPreviewArtwork(const QImage& image) { m_art.setPreviewArtwork(image); }
    // Whose song the preview shows or is loading: station id, "#", track number; "" for none.
    const QString& previewKey() const { return m_art.previewKey(); }
    // The current dial's station ids in dial order, also those the library does not know now.
    const QStringList& selectedIDs() const { return m_list.selectedIDs(); }
    void setSelectedIDs(const QStringList& ids) { m_list.setSelectedIDs(ids); }
    const QList<Dial>& dials() const { return m_list.dials(); }
    void setDials(const QList<Dial>& dials) { m_list.setDials(dials); }
    const QString& dialID() const { return m_list.dialID(); }
    void setDialID(const QString& id) { m_list.setDialID(id); }
    // Mirrors the stored "shuffleStations", which the station clock reads itself.
    bool shuffle() const { return m_lineup.shuffle(); }
    const QSet<QString>& musicCoversAsked() const { return m_art.musicCoversAsked(); }
    void setMusicCoversAsked(const QSet<QString>& names) { m_art.setMusicCoversAsked(names); }
    bool fetchingMusicCovers() const { return m_art.fetchingMusicCovers(); }
    void setFetchingMusicCovers(bool fetching) { m_art.setFetchingMusicCovers(fetching); }

    // --- Derived -------------------------------------------------------------------

    // The station under the needle; the placeholder when `focused` is out of range.
    const Station& focusedStation() const { return m_lineup.focusedStation(); }
    // The needle is on a real station with songs that is not the one on the air.
    bool isPreviewing() const { return m_tuner.isPreviewing(); }
    bool isLive() const { return m_tuner.isLive(); }
    // "Paused" while the tuned station under the needle is live but Music is not
    // playing; otherwise `status`.
    QString statusLabel() const { return m_tuner.statusLabel(); }

    // --- Callbacks, set at launch by the application ---------------------------------

    // Opens the station editor. Called when a first run found nothing that looks like a station.
    std::function<void()>& onOpenStations = m_list.onOpenStations;
    // Told last whenever the station list has been rebuilt (the actions offered
    // to other programs name the stations).
    std::function<void()>& onStationsApplied = m_list.onStationsApplied;

    // --- Operations ----------------------------------------------------------------

    // The shuffle switch: every station goes on from the song it plays now, in the
    // new order. Nothing is sent to Music.
    void setShuffle(bool on) { m_lineup.setShuffle(on); }
    std::optional<Station> stationWithID(const QString& id) const { return m_lineup.stationWithID(id); }
    // The index of the first station with this id in `stations`; -1 for none.
    qsizetype stationIndex(const QString& id) const { return m_lineup.stationIndex(id); }
    // Shows a Music failure as the status line.
    void showMusicError(const MusicError& error) { m_tuner.showMusicError(error); }

    // Once per process, at the end of the launch: nothing plays and the radio stays off.
    void start();
    void observeMusic() { m_tuner.observeMusic(); }

    // The station list, the dials and the library (StationList).
    void saveDials() { m_list.saveDials(); }
    void switchDial(const QString& id, const std::optional<QString>& station = std::nullopt)
    {
        m_list.switchDial(id, station);
    }
    void addDial() { m_list.addDial(); }
    void renameDial(const QString& id, const QString& name) { m_list.renameDial(id, name); }
    void deleteDial(const QString& id) { m_list.deleteDial(id); }
    bool tuneToStation(const QString& id) { return m_list.tuneToStation(id); }
    void validateDial() { m_list.validateDial(); }
    void refreshLibrary(bool forceAlbums = false) { m_list.refreshLibrary(forceAlbums); }
    QHash<QString, QString> libraryNames() const { return m_list.libraryNames(); }
    QHash<QString, int> songCounts() const { return m_list.songCounts(); }
    std::optional<AlbumInfo> albumInfo(const QString& id) const { return m_list.albumInfo(id); }
    // Where a station's songs are in Music: none for the placeholder and for an album
    // no longer in the library.
    std::optional<StationSource> stationSource(const QString& id) const { return m_list.sourceOf(id); }
    std::optional<int> songCount(const QString& id) const { return m_list.songCount(id); }
    static bool looksLikeStation(const QString& name) { return StationList::looksLikeStation(name); }
    void saveStations() { m_list.saveStations(); }
    QStringList availableStationIDs() const { return m_list.availableStationIDs(); }
    void applyStations(const std::optional<QString>& focus = std::nullopt) { m_list.applyStations(focus); }
    QList<Station> selectedStations() const { return m_list.selectedStations(); }
    QList<Station> realStations() const { return m_list.realStations(); }
    void moveStations(const QList<int>& sources, int destination) { m_list.moveStations(sources, destination); }
    void removeStations(const QList<int>& offsets) { m_list.removeStations(offsets); }
    void toggleStation(const QString& id) { m_list.toggleStation(id); }

    // Power and tuning (Tuner). A tune updates the state at once and queues what Music
    // must do; nothing here waits for Music.
    void togglePower() { m_tuner.togglePower(); }
    void switchOn() { m_tuner.switchOn(); }
    void turnOff() { m_tuner.turnOff(); }
    // Switches the radio on and tunes the station at index, moving the dial there.
    void tuneToIndex(int index) { m_dial.tuneToIndex(index); }
    static void restoreInterruptedFade(MusicBridge& music = MusicBridge::shared())
    {
        Tuner::restoreInterruptedFade(music);
    }
    static inline const QString& stationFadeSecondsKey = Tuner::stationFadeSecondsKey;
    static double stationFadeSeconds() { return Tuner::stationFadeSeconds(); }

    // --- Station art (StationArt): covers, the preview, what Music plays ----------------

    // Remakes the preview of the station under the needle.
    void updatePreview() { m_art.updatePreview(); }
    void setCoverStyle(const std::optional<CoverStyle>& style, const QString& id) { m_art.setCoverStyle(style, id); }
    void setCustomCover(const QImage& image, const QString& id) { m_art.setCustomCover(image, id); }
    void chooseCover() { m_art.chooseCover(); }
    bool pasteCover() { return m_art.pasteCover(); }
    bool dropCover(const QMimeData& data) { return m_art.dropCover(data); }
    void fetchMusicCovers() { m_art.fetchMusicCovers(); }

    // --- AirPlay speakers (Speakers) ---------------------------------------------------

    using SpeakerList = Speakers::SpeakerList;
    using SpeakerCompletion = Speakers::Completion;
    void refreshSpeakers(SpeakerCompletion completion = {}) { m_speakers.refresh(std::move(completion)); }
    static MusicResult<QList<AirPlayDevice>> fetchSpeakers(const MusicBridge& music) { return Speakers::fetch(music); }
    SpeakerList applySpeakerList(const MusicResult<QList<AirPlayDevice>>& result) { return m_speakers.apply(result); }
    void setSpeakers(const QList<AirPlayDevice>& devices) { m_speakers.setSpeakers(devices); }
    void playOnlyOnSpeaker(const AirPlayDevice& device) { m_speakers.playOnlyOn(device); }
    void toggleSpeaker(const AirPlayDevice& device, const QList<AirPlayDevice>& selected)
    {
        m_speakers.toggle(device, selected);
    }
    static QString speakerSymbol(const QString& name, const QString& kind) { return Speakers::symbol(name, kind); }

    // --- Dial motion and the dice roll (DialMotion) ------------------------------------

    void stepDial(int n) { m_dial.stepDial(n); }
    void moveDial(int index) { m_dial.moveDial(index); }
    void handleScroll(const ScrollInput& input) { m_dial.handleScroll(input); }
    void stepStation(int step) { m_dial.stepStation(step); }
    void play() { m_dial.play(); }
    double dialOffset(int index, double shift = 0) const { return m_dial.dialOffset(index, shift); }
    // The station under the needle is being tuned right now.
    bool isTuning() const { return m_tuner.isTuning(); }
    void rollDice() { m_dial.rollDice(); }
    bool dialMoving() const { return m_dial.dialMoving(); }
    void setDiceRandom(std::function<double()> random) { m_dial.setDiceRandom(std::move(random)); }
    // When set, these play in place of the shared switch and tick sounds.
    std::function<void()>& switchSoundPlayer = m_tuner.switchSoundPlayer;
    std::function<void()>& tickSoundPlayer = m_dial.tickSoundPlayer;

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
    // The user stepped or swiped the dial to another station; scrolls on it.
    void userSteered();
    void userScrolled();
    void airPlayOnChanged();
    void hasSpeakersChanged();
    void playlistFilterChanged();
    void previewArtworkChanged();
    void previewKeyChanged();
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
    DialMotion::Hooks dialHooks();
    StationList::Hooks listHooks();
    Tuner::Hooks tunerHooks();

    TimerId m_playlistTimer = 0;
    bool m_started = false;
};
