#include "Radio.h"

#include "platform/DebugLog.h"
#include "RadioDefaults.h"

#include "platform/Clock.h"
#include "platform/Defaults.h"

Radio::Radio(MusicBridge& music, QObject* parent)
    : QObject(parent)
    , m_music(music)
    , m_dial(m_lineup, dialHooks())
    , m_status(QStringLiteral("Off"))
{
    Defaults& defaults = Defaults::standard();
    m_pinned = defaults.boolValue(RadioDefaults::pinned).value_or(true);
    m_mini = defaults.boolValue(RadioDefaults::mini).value_or(false);
    m_selectedIDs = RadioDefaults::texts(RadioDefaults::stations).value_or(QStringList());
    m_dials = loadDials();
    m_dialID = defaults.stringValue(RadioDefaults::dial).value_or(QString());

    // The needle's station feeds the derived properties; the parts' other properties
    // feed nothing derived, and their signals pass straight on.
    connect(&m_lineup, &Lineup::stationsChanged, this, &Radio::stationsChanged);
    connect(&m_lineup, &Lineup::focusedChanged, this, &Radio::focusedChanged);
    connect(&m_lineup, &Lineup::focusedStationChanged, this, [this] {
        Q_EMIT focusedStationChanged();
        refreshDerived();
    });
    connect(&m_lineup, &Lineup::shuffleChanged, this, &Radio::shuffleChanged);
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
    hooks.rememberedStation = [this] { return rememberedStation(); };
    hooks.focusMoved = [this] { m_art.updatePreview(); };
    return hooks;
}

// Timers and observers hold the radio through it as their context, so they fall
// silent with it; nothing is stopped and nothing is sent to Music.
Radio::~Radio() = default;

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


void Radio::setAllPlaylists(const QList<PlaylistInfo>& playlists)
{
    assign(m_allPlaylists, playlists, &Radio::allPlaylistsChanged);
}

void Radio::setAllAlbums(const QList<AlbumInfo>& albums) { assign(m_allAlbums, albums, &Radio::allAlbumsChanged); }

void Radio::setSteppedAside(const std::optional<QString>& id)
{
    assign(m_steppedAside, id, &Radio::steppedAsideChanged);
}

void Radio::setDotsHover(bool hover) { assign(m_dotsHover, hover, &Radio::dotsHoverChanged); }
void Radio::setPlayerHover(bool hover) { assign(m_playerHover, hover, &Radio::playerHoverChanged); }
void Radio::setVolumeBarOpen(bool open) { assign(m_volumeBarOpen, open, &Radio::volumeBarOpenChanged); }

void Radio::setPlaylistFilter(const QString& filter)
{
    assign(m_playlistFilter, filter, &Radio::playlistFilterChanged);
}

void Radio::setPinned(bool pinned)
{
    assign(m_pinned, pinned, &Radio::pinnedChanged);
    Defaults::standard().setBool(RadioDefaults::pinned, pinned);
}

void Radio::setMini(bool mini) { assign(m_mini, mini, &Radio::miniChanged); }

void Radio::setSelectedIDs(const QStringList& ids) { assign(m_selectedIDs, ids, &Radio::selectedIDsChanged); }
void Radio::setDials(const QList<Dial>& dials) { assign(m_dials, dials, &Radio::dialsChanged); }
void Radio::setDialID(const QString& id) { assign(m_dialID, id, &Radio::dialIDChanged); }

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
