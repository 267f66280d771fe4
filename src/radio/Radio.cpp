#include "Radio.h"

#include "platform/DebugLog.h"
#include "RadioDefaults.h"

#include "platform/Clock.h"
#include "platform/Defaults.h"

namespace {

// Images compare as objects: the same image, or both absent.
bool sameImage(const QImage& a, const QImage& b)
{
    return (a.isNull() && b.isNull()) || a.cacheKey() == b.cacheKey();
}

} // namespace

Radio::Radio(MusicBridge& music, QObject* parent)
    : QObject(parent)
    , m_stations{Station::placeholder()}
    , m_status(QStringLiteral("Off"))
    , m_music(music)
{
    Defaults& defaults = Defaults::standard();
    m_pinned = defaults.boolValue(RadioDefaults::pinned).value_or(true);
    m_mini = defaults.boolValue(RadioDefaults::mini).value_or(false);
    m_selectedIDs = RadioDefaults::texts(RadioDefaults::stations).value_or(QStringList());
    m_dials = loadDials();
    m_dialID = defaults.stringValue(RadioDefaults::dial).value_or(QString());
    m_shuffle = defaults.boolValue(RadioDefaults::shuffleStations).value_or(false);

    m_lastIsPreviewing = isPreviewing();
    m_lastIsLive = isLive();
    m_lastStatusLabel = statusLabel();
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

void Radio::setStations(const QList<Station>& stations)
{
    m_stations = stations;
    Q_EMIT stationsChanged();
    Q_EMIT focusedStationChanged();
    refreshDerived();
}

void Radio::changeStation(qsizetype index, const std::function<void(Station&)>& change)
{
    if (index < 0 || index >= m_stations.size())
        return;
    change(m_stations[index]);
    Q_EMIT stationsChanged();
    Q_EMIT focusedStationChanged();
    refreshDerived();
}

void Radio::setPos(double pos) { assign(m_pos, pos, &Radio::posChanged); }

void Radio::setFocused(int focused)
{
    if (m_focused == focused)
        return;
    m_focused = focused;
    Q_EMIT focusedChanged();
    Q_EMIT focusedStationChanged();
    refreshDerived();
}

void Radio::setTunedID(const std::optional<QString>& id) { assign(m_tunedID, id, &Radio::tunedIDChanged); }
void Radio::setIsOn(bool on) { assign(m_isOn, on, &Radio::isOnChanged); }
void Radio::setStatus(const QString& status) { assign(m_status, status, &Radio::statusChanged); }
void Radio::setStatusIsError(bool isError) { assign(m_statusIsError, isError, &Radio::statusIsErrorChanged); }
void Radio::setLiveTitle(const QString& title) { assign(m_liveTitle, title, &Radio::liveTitleChanged); }
void Radio::setLiveArtist(const QString& artist) { assign(m_liveArtist, artist, &Radio::liveArtistChanged); }
void Radio::setMusicPlaying(bool playing) { assign(m_musicPlaying, playing, &Radio::musicPlayingChanged); }

void Radio::setNowArtwork(const QImage& image)
{
    if (sameImage(m_nowArtwork, image))
        return;
    m_nowArtwork = image;
    Q_EMIT nowArtworkChanged();
}

void Radio::setNowArtworkKey(const QString& key) { assign(m_nowArtworkKey, key, &Radio::nowArtworkKeyChanged); }

void Radio::setAllPlaylists(const QList<PlaylistInfo>& playlists)
{
    assign(m_allPlaylists, playlists, &Radio::allPlaylistsChanged);
}

void Radio::setAllAlbums(const QList<AlbumInfo>& albums) { assign(m_allAlbums, albums, &Radio::allAlbumsChanged); }

void Radio::setSteppedAside(const std::optional<QString>& id)
{
    assign(m_steppedAside, id, &Radio::steppedAsideChanged);
}

void Radio::setIsRolling(bool rolling) { assign(m_isRolling, rolling, &Radio::isRollingChanged); }
void Radio::setAirPlayOn(bool on) { assign(m_airPlayOn, on, &Radio::airPlayOnChanged); }
void Radio::setHasSpeakers(bool has) { assign(m_hasSpeakers, has, &Radio::hasSpeakersChanged); }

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

void Radio::setPreviewArtwork(const QImage& image)
{
    if (sameImage(m_previewArtwork, image))
        return;
    m_previewArtwork = image;
    Q_EMIT previewArtworkChanged();
}

void Radio::setSelectedIDs(const QStringList& ids) { assign(m_selectedIDs, ids, &Radio::selectedIDsChanged); }
void Radio::setDials(const QList<Dial>& dials) { assign(m_dials, dials, &Radio::dialsChanged); }
void Radio::setDialID(const QString& id) { assign(m_dialID, id, &Radio::dialIDChanged); }

void Radio::setMusicCoversAsked(const QSet<QString>& names)
{
    assign(m_musicCoversAsked, names, &Radio::musicCoversAskedChanged);
}

void Radio::setFetchingMusicCovers(bool fetching)
{
    assign(m_fetchingMusicCovers, fetching, &Radio::fetchingMusicCoversChanged);
}

void Radio::clearTarget()
{
    setTarget(std::nullopt);
}

// --- Derived --------------------------------------------------------------------

const Station& Radio::focusedStation() const
{
    if (m_focused >= 0 && m_focused < m_stations.size())
        return m_stations[m_focused];
    return m_stations.front();
}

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

void Radio::setShuffle(bool on)
{
    if (on == m_shuffle)
        return;
    // One moment throughout, so every station keeps exactly the song and second it has now.
    const EpochSeconds now = Clock::shared().now();
    struct Note {
        qsizetype index;
        int track;
        double offset;
    };
    QList<Note> notes;
    for (qsizetype i = 0; i < m_stations.size(); ++i) {
        const Station& station = m_stations[i];
        if (const std::optional<Station::Position> p = station.clockPosition(station.stationTime(now)))
            notes.append(Note{i, station.playOrder(p->cycle).at(p->slot), p->offset});
    }

    Defaults::standard().setBool(RadioDefaults::shuffleStations, on);
    assign(m_shuffle, on, &Radio::shuffleChanged);
    for (const Note& note : notes)
        changeStation(note.index, [&](Station& station) { station.reanchor(note.track, note.offset, now); });

    debugLog([&]() -> QString { return QStringLiteral("shuffle ") + (on ? QStringLiteral("on") : QStringLiteral("off")); });
}

std::optional<Station> Radio::stationWithID(const QString& id) const
{
    for (const Station& station : m_stations) {
        if (station.id == id)
            return station;
    }
    return std::nullopt;
}

void Radio::showMusicError(const MusicError& error)
{
    setStatusIsError(true);
    // -1743: the user has not let Mivaro automate Music.
    setStatus(error.code == -1743 ? QStringLiteral("Allow Music in Settings › Privacy › Automation")
                                  : error.message);
}
