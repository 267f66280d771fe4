#include "Radio.h"

#include "platform/process/DebugLog.h"
#include "RadioDefaults.h"

#include "platform/time/Clock.h"
#include "platform/files/Defaults.h"

Radio::Radio(MusicBridge& music, QObject* parent)
    : QObject(parent)
    , m_music(music)
    , m_dial(m_lineup, dialHooks())
    , m_list(m_music, m_lineup, listHooks())
    , m_tuner(m_music, m_lineup, tunerHooks())
{
    Defaults& defaults = Defaults::standard();
    m_pinned = defaults.boolValue(RadioDefaults::pinned).value_or(true);
    m_mini = defaults.boolValue(RadioDefaults::mini).value_or(false);

    // The needle's station feeds the derived properties; the parts' other properties
    // feed nothing derived, and their signals pass straight on.
    connect(&m_lineup, &Lineup::stationsChanged, this, &Radio::stationsChanged);
    connect(&m_lineup, &Lineup::focusedChanged, this, &Radio::focusedChanged);
    connect(&m_lineup, &Lineup::focusedStationChanged, this, [this] {
        Q_EMIT focusedStationChanged();
        refreshDerived();
    });
    connect(&m_lineup, &Lineup::shuffleChanged, this, &Radio::shuffleChanged);
    const auto feedsDerived = [this](void (Tuner::*from)(), void (Radio::*to)()) {
        connect(&m_tuner, from, this, [this, to] {
            Q_EMIT(this->*to)();
            refreshDerived();
        });
    };
    feedsDerived(&Tuner::tunedIDChanged, &Radio::tunedIDChanged);
    feedsDerived(&Tuner::isOnChanged, &Radio::isOnChanged);
    feedsDerived(&Tuner::statusChanged, &Radio::statusChanged);
    feedsDerived(&Tuner::statusIsErrorChanged, &Radio::statusIsErrorChanged);
    feedsDerived(&Tuner::musicPlayingChanged, &Radio::musicPlayingChanged);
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

    m_lastIsPreviewing = isPreviewing();
    m_lastIsLive = isLive();
    m_lastStatusLabel = statusLabel();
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

// --- Property access ------------------------------------------------------------

template <typename T>
void Radio::assign(T& field, const T& value, void (Radio::*changed)())
{
    if (field == value)
        return;
    field = value;
    Q_EMIT(this->*changed)();
    refreshDerived();
}

void Radio::refreshDerived()
{
    const bool previewing = isPreviewing();
    if (previewing != m_lastIsPreviewing) {
        m_lastIsPreviewing = previewing;
        Q_EMIT isPreviewingChanged();
    }
    const bool live = isLive();
    if (live != m_lastIsLive) {
        m_lastIsLive = live;
        Q_EMIT isLiveChanged();
    }
    QString label = statusLabel();
    if (label != m_lastStatusLabel) {
        m_lastStatusLabel = std::move(label);
        Q_EMIT statusLabelChanged();
    }
}


void Radio::setPinned(bool pinned)
{
    assign(m_pinned, pinned, &Radio::pinnedChanged);
    Defaults::standard().setBool(RadioDefaults::pinned, pinned);
}

void Radio::setMini(bool mini) { assign(m_mini, mini, &Radio::miniChanged); }

void Radio::setPlayerVisible(bool visible)
{
    if (visible == m_playerVisible)
        return;
    m_playerVisible = visible;
    Q_EMIT playerVisibleChanged();
}
