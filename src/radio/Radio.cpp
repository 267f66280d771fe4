#include "Radio.h"

#include "platform/DebugLog.h"
#include "RadioDefaults.h"

#include "platform/Clock.h"
#include "platform/Defaults.h"

Radio::Radio(MusicBridge& music, QObject* parent)
    : QObject(parent)
    , m_music(music)
    , m_dial(m_lineup, dialHooks())
    , m_list(m_music, m_lineup, listHooks())
    , m_status(QStringLiteral("Off"))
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
    connect(&m_list, &StationList::allPlaylistsChanged, this, &Radio::allPlaylistsChanged);
    connect(&m_list, &StationList::allAlbumsChanged, this, &Radio::allAlbumsChanged);
    connect(&m_list, &StationList::playlistFilterChanged, this, &Radio::playlistFilterChanged);
    connect(&m_list, &StationList::selectedIDsChanged, this, &Radio::selectedIDsChanged);
    connect(&m_list, &StationList::dialsChanged, this, &Radio::dialsChanged);
    connect(&m_list, &StationList::dialIDChanged, this, &Radio::dialIDChanged);
    connect(&m_dial, &DialMotion::posChanged, this, &Radio::posChanged);
    connect(&m_dial, &DialMotion::isRollingChanged, this, &Radio::isRollingChanged);
    connect(&m_art, &StationArt::nowArtworkChanged, this, &Radio::nowArtworkChanged);
    connect(&m_art, &StationArt::nowArtworkKeyChanged, this, &Radio::nowArtworkKeyChanged);
    connect(&m_art, &StationArt::previewArtworkChanged, this, &Radio::previewArtworkChanged);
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
    hooks.isOn = [this] { return m_isOn; };
    hooks.isTuned = [this](const QString& id) { return m_tunedID && *m_tunedID == id; };
    hooks.powerOn = [this] { setIsOn(true); };
    hooks.switchOn = [this] { switchOn(); };
    hooks.tuneIfChanged = [this](bool silent) { tuneIfChanged(silent); };
    hooks.playSwitchSound = [this] { playSwitchSound(); };
    hooks.rememberedStation = [this] { return m_list.rememberedStation(); };
    hooks.focusMoved = [this] { m_art.updatePreview(); };
    return hooks;
}

StationList::Hooks Radio::listHooks()
{
    StationList::Hooks hooks;
    hooks.onAir = [this] { return m_isOn ? m_tunedID : std::nullopt; };
    hooks.turnOff = [this] { turnOff(); };
    hooks.tuneToIndex = [this](int index) { m_dial.tuneToIndex(index); };
    hooks.placeNeedle = [this](int index) { m_dial.place(index); };
    hooks.updatePreview = [this] { m_art.updatePreview(); };
    hooks.fetchMusicCovers = [this] { m_art.fetchMusicCovers(); };
    hooks.completeMosaic = [this](const QString& id, const QList<int>& picks, const QList<QImage>& artworks,
                                  const PlaylistDetails& details) {
        m_art.completeMosaicFromWeb(id, picks, artworks, details);
    };
    hooks.songsArrived = [this](const QString& id) { songsArrived(id); };
    hooks.showMusicError = [this](const MusicError& error) { showMusicError(error); };
    return hooks;
}

// Timers and observers hold the radio through it as their context, so they fall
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
    m_syncTimer = scheduler.every(15.0, this, [this] { syncTick(); });

    MusicBridge* music = &m_music;
    m_music.run(
        MusicBridge::Priority::Normal, this, [music] { return music->musicNowPlaying(); },
        [this](MusicResult<NowPlaying> result) { applyNowPlaying(result); });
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


void Radio::setTunedID(const std::optional<QString>& id) { assign(m_tunedID, id, &Radio::tunedIDChanged); }
void Radio::setIsOn(bool on) { assign(m_isOn, on, &Radio::isOnChanged); }
void Radio::setStatus(const QString& status) { assign(m_status, status, &Radio::statusChanged); }
void Radio::setStatusIsError(bool isError) { assign(m_statusIsError, isError, &Radio::statusIsErrorChanged); }
void Radio::setLiveTitle(const QString& title) { assign(m_liveTitle, title, &Radio::liveTitleChanged); }
void Radio::setLiveArtist(const QString& artist) { assign(m_liveArtist, artist, &Radio::liveArtistChanged); }
void Radio::setMusicPlaying(bool playing) { assign(m_musicPlaying, playing, &Radio::musicPlayingChanged); }



void Radio::setSteppedAside(const std::optional<QString>& id)
{
    assign(m_steppedAside, id, &Radio::steppedAsideChanged);
}

void Radio::setDotsHover(bool hover) { assign(m_dotsHover, hover, &Radio::dotsHoverChanged); }
void Radio::setPlayerHover(bool hover) { assign(m_playerHover, hover, &Radio::playerHoverChanged); }
void Radio::setVolumeBarOpen(bool open) { assign(m_volumeBarOpen, open, &Radio::volumeBarOpenChanged); }

void Radio::setPinned(bool pinned)
{
    assign(m_pinned, pinned, &Radio::pinnedChanged);
    Defaults::standard().setBool(RadioDefaults::pinned, pinned);
}

void Radio::setMini(bool mini) { assign(m_mini, mini, &Radio::miniChanged); }


// --- Derived --------------------------------------------------------------------

bool Radio::isPreviewing() const
{
    const Station& station = focusedStation();
    if (station.id.isEmpty() || station.durations.isEmpty())
        return false;
    return !m_isOn || !m_tunedID || *m_tunedID != station.id;
}

bool Radio::isLive() const
{
    const Station& station = focusedStation();
    return m_isOn && m_musicPlaying && !station.id.isEmpty() && m_tunedID == station.id;
}

QString Radio::statusLabel() const
{
    if (m_isOn && !m_statusIsError && m_status == QLatin1String("Live") && m_tunedID
        && *m_tunedID == focusedStation().id && !m_musicPlaying)
        return QStringLiteral("Paused");
    return m_status;
}

// --- Operations -----------------------------------------------------------------

void Radio::showMusicError(const MusicError& error)
{
    setStatusIsError(true);
    // -1743: the user has not let Mivaro automate Music.
    setStatus(error.code == -1743 ? QStringLiteral("Allow Music in Settings › Privacy › Automation")
                                  : error.message);
}
