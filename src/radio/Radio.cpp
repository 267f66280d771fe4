#include "Radio.h"

Radio::Radio(MusicBridge& music, QObject* parent)
    : QObject(parent)
    , m_music(music)
    , m_dial(m_lineup, dialHooks())
    , m_list(m_music, m_lineup, listHooks())
    , m_tuner(m_music, m_lineup, tunerHooks())
{
    connect(&m_lineup, &Lineup::stationsChanged, this, &Radio::stationsChanged);
    connect(&m_lineup, &Lineup::focusedChanged, this, &Radio::focusedChanged);
    connect(&m_lineup, &Lineup::focusedStationChanged, this, &Radio::focusedStationChanged);
    connect(&m_lineup, &Lineup::shuffleChanged, this, &Radio::shuffleChanged);
    connect(&m_tuner, &Tuner::tunedIDChanged, this, &Radio::tunedIDChanged);
    connect(&m_tuner, &Tuner::isOnChanged, this, &Radio::isOnChanged);
    connect(&m_tuner, &Tuner::statusChanged, this, &Radio::statusChanged);
    connect(&m_tuner, &Tuner::statusIsErrorChanged, this, &Radio::statusIsErrorChanged);
    connect(&m_tuner, &Tuner::musicPlayingChanged, this, &Radio::musicPlayingChanged);
    connect(&m_tuner, &Tuner::isPreviewingChanged, this, &Radio::isPreviewingChanged);
    connect(&m_tuner, &Tuner::isLiveChanged, this, &Radio::isLiveChanged);
    connect(&m_tuner, &Tuner::statusLabelChanged, this, &Radio::statusLabelChanged);
    connect(&m_tuner, &Tuner::liveTitleChanged, this, &Radio::liveTitleChanged);
    connect(&m_tuner, &Tuner::liveArtistChanged, this, &Radio::liveArtistChanged);
    connect(&m_tuner, &Tuner::steppedAsideChanged, this, &Radio::steppedAsideChanged);
    connect(&m_list, &StationList::allPlaylistsChanged, this, &Radio::allPlaylistsChanged);
    connect(&m_list, &StationList::allAlbumsChanged, this, &Radio::allAlbumsChanged);
    connect(&m_list, &StationList::playlistFilterChanged, this, &Radio::playlistFilterChanged);
    connect(&m_list, &StationList::selectedIDsChanged, this, &Radio::selectedIDsChanged);
    connect(&m_list, &StationList::dialsChanged, this, &Radio::dialsChanged);
    connect(&m_list, &StationList::dialIDChanged, this, &Radio::dialIDChanged);
    connect(&m_dial, &DialMotion::posChanged, this, &Radio::posChanged);
    connect(&m_dial, &DialMotion::isRollingChanged, this, &Radio::isRollingChanged);
    connect(&m_dial, &DialMotion::userSteered, this, &Radio::userSteered);
    connect(&m_dial, &DialMotion::userScrolled, this, &Radio::userScrolled);
    connect(&m_art, &StationArt::nowArtworkChanged, this, &Radio::nowArtworkChanged);
    connect(&m_art, &StationArt::nowArtworkKeyChanged, this, &Radio::nowArtworkKeyChanged);
    connect(&m_art, &StationArt::previewArtworkChanged, this, &Radio::previewArtworkChanged);
    connect(&m_art, &StationArt::previewKeyChanged, this, &Radio::previewKeyChanged);
    connect(&m_art, &StationArt::musicCoversAskedChanged, this, &Radio::musicCoversAskedChanged);
    connect(&m_art, &StationArt::fetchingMusicCoversChanged, this, &Radio::fetchingMusicCoversChanged);
    connect(&m_speakers, &Speakers::airPlayOnChanged, this, &Radio::airPlayOnChanged);
    connect(&m_speakers, &Speakers::hasSpeakersChanged, this, &Radio::hasSpeakersChanged);
}

DialMotion::Hooks Radio::dialHooks()
{
    DialMotion::Hooks hooks;
    hooks.isOn = [this] { return m_tuner.isOn(); };
    hooks.isTuned = [this](const QString& id) { return m_tuner.tunedID() && *m_tuner.tunedID() == id; };
    hooks.powerOn = [this] { m_tuner.setIsOn(true); };
    hooks.switchOn = [this] { m_tuner.switchOn(); };
    hooks.holdPlayForLibrary = [this] { return m_tuner.holdPlayForLibrary(); };
    hooks.tuneIfChanged = [this](bool silent) { m_tuner.tuneIfChanged(silent); };
    hooks.playSwitchSound = [this] { m_tuner.playSwitchSound(); };
    hooks.rememberedStation = [this] { return m_list.rememberedStation(); };
    hooks.focusMoved = [this] { m_art.updatePreview(); };
    return hooks;
}

StationList::Hooks Radio::listHooks()
{
    StationList::Hooks hooks;
    hooks.onAir = [this] { return m_tuner.isOn() ? m_tuner.tunedID() : std::nullopt; };
    hooks.turnOff = [this] { m_tuner.turnOff(); };
    hooks.tuneToIndex = [this](int index) { m_dial.tuneToIndex(index); };
    hooks.placeNeedle = [this](int index) { m_dial.place(index); };
    hooks.updatePreview = [this] { m_art.updatePreview(); };
    hooks.fetchMusicCovers = [this] { m_art.fetchMusicCovers(); };
    hooks.composeMosaic = [this](const QString& id, const QList<QImage>& artworks) {
        m_art.composeMosaic(id, artworks);
    };
    hooks.completeMosaic = [this](const QString& id, const QList<int>& picks, const QList<QImage>& artworks,
                                  const PlaylistDetails& details) {
        m_art.completeMosaicFromWeb(id, picks, artworks, details);
    };
    hooks.songsArrived = [this](const QString& id) { m_tuner.songsArrived(id); };
    hooks.showMusicError = [this](const MusicError& error) { m_tuner.showMusicError(error); };
    hooks.libraryArrived = [this] { m_tuner.libraryArrived(); };
    return hooks;
}

Tuner::Hooks Radio::tunerHooks()
{
    Tuner::Hooks hooks;
    hooks.sourceOf = [this](const QString& id) { return m_list.sourceOf(id); };
    hooks.noteTuned = [this](const QString& id) { m_list.noteTuned(id); };
    hooks.refreshNowArtwork = [this](const QString& title, const QString& artist, bool force) {
        m_art.refreshNowArtwork(title, artist, force);
    };
    hooks.libraryArrived = [this] { return m_list.hasLibrary(); };
    return hooks;
}

// Timers and observers hold the radio or its parts as their context, so they fall
// silent with it; nothing is stopped and nothing is sent to Music.
Radio::~Radio() = default;

void Radio::start()
{
    if (m_started)
        return;
    m_started = true;

    m_list.validateDial();
    observeMusic();
    m_list.refreshLibrary();

    Scheduler& scheduler = Scheduler::shared();
    m_playlistTimer = scheduler.every(60.0, this, [this] {
        m_list.refreshLibrary();
        refreshSpeakers();
    });
    refreshSpeakers();
    m_tuner.startSync();
}
