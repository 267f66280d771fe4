/*
 * Starts the radio's background work once and keeps a picture of the Music library. start checks
 * the dial, subscribes to Music's player notifications and loads the library, then repeats the
 * library and speaker reads every 60 seconds and a sync tick every 15. Library reads go through
 * m_music.run, with loadLibrary as the work and libraryLoaded receiving its result. The lookups
 * below answer from m_allPlaylists and m_allAlbums.
 */
#include "Radio.h"

#include "RadioDefaults.h"

#include "music/MusicScripts.h"
#include "platform/NotificationCenter.h"

namespace {

const QString kAlbumPrefix = QStringLiteral("album:");

} // namespace

void Radio::start()
{
    // A second call returns here, so the timers and the Music observer are set up only once.
    if (m_started)
        return;
    m_started = true;

    validateDial();
    observeMusic();
    refreshLibrary();

    Scheduler& scheduler = Scheduler::shared();
    m_playlistTimer = scheduler.every(60.0, this, [this] {
        refreshLibrary();
        refreshSpeakers();
    });
    refreshSpeakers();
    m_syncTimer = scheduler.every(15.0, this, [this] { syncTick(); });

    MusicBridge* music = &m_music;
    // Fills the live title, artist and playing flag from Music's current state at start.
    m_music.run(
        MusicBridge::Priority::Normal, this, [music] { return music->musicNowPlaying(); },
        [this](MusicResult<NowPlaying> result) { applyNowPlaying(result); });
}

void Radio::validateDial()
{
    const auto index = [this]() -> qsizetype {
        for (qsizetype i = 0; i < m_dials.size(); ++i) {
            if (m_dials[i].id == m_dialID)
                return i;
        }
        return -1;
    };
    // A dial ID not among the dials falls back to the first dial; with no dials at all, current
    // stays -1 and only saveDials runs.
    if (index() < 0 && !m_dials.isEmpty())
        setDialID(m_dials.front().id);
    const qsizetype current = index();
    if (current < 0) {
        saveDials();
        return;
    }
    // The stored station list wins over the dial's copy of it.
    if (RadioDefaults::texts(RadioDefaults::stations)) {
        QList<Dial> dials = m_dials;
        dials[current].stations = m_selectedIDs;
        setDials(dials);
    }
    setSelectedIDs(m_dials[current].stations);
    saveDials();
}

void Radio::observeMusic()
{
    MusicPlayerInfo::observe(this, [this](const MusicPlayerInfo& info) { playerInfoReceived(info); });
}

void Radio::refreshLibrary(bool forceAlbums)
{
    // forceAlbums passes -1 as the known count, so any other count reads the albums again.
    const qint64 known = forceAlbums ? -1 : m_albumsSongCount;
    MusicBridge* music = &m_music;
    m_music.run(
        MusicBridge::Priority::Normal, this, [music, known] { return loadLibrary(*music, known); },
        [this](MusicResult<LibraryLoad> outcome) { libraryLoaded(outcome); });
}

MusicResult<LibraryLoad> loadLibrary(const MusicBridge& bridge, qint64 known)
{
    MusicResult<QList<PlaylistInfo>> playlists = bridge.loadPlaylists();
    if (!playlists)
        return playlists.error();
    LibraryLoad load;
    load.playlists = std::move(playlists).value();

    // The count is cheap and the album read is not: albums only when the count moved.
    const MusicResult<Descriptor> count = bridge.runScript(MusicScripts::trackCount);
    // A failed count or album read still returns the playlists, leaving songCount and albums at
    // LibraryLoad's defaults.
    if (!count)
        return load;
    const qint64 songs = MusicBridge::integerOf(*count);
    if (songs == known)
        return load;
    QHash<QString, QString> tags;
    MusicResult<QList<AlbumInfo>> albums = bridge.loadAlbums(&tags);
    if (!albums)
        return load;
    // songCount is set only together with albums, so a count is never recorded without the albums
    // it belongs to.
    load.songCount = songs;
    load.albums = std::move(albums).value();
    load.albumTags = std::move(tags);
    return load;
}

QHash<QString, QString> Radio::libraryNames() const
{
    QHash<QString, QString> names;
    // Playlists go in first, so an album with the same ID overwrites the playlist's entry.
    for (const PlaylistInfo& playlist : m_allPlaylists)
        names.insert(playlist.id, playlist.name);
    for (const AlbumInfo& album : m_allAlbums)
        names.insert(album.id, album.name);
    return names;
}

QHash<QString, int> Radio::songCounts() const
{
    QHash<QString, int> counts;
    for (const PlaylistInfo& playlist : m_allPlaylists)
        counts.insert(playlist.id, playlist.count);
    for (const AlbumInfo& album : m_allAlbums)
        counts.insert(album.id, album.count);
    return counts;
}

std::optional<AlbumInfo> Radio::albumInfo(const QString& id) const
{
    if (!id.startsWith(kAlbumPrefix))
        return std::nullopt;
    for (const AlbumInfo& album : m_allAlbums) {
        if (album.id == id)
            return album;
    }
    return std::nullopt;
}

std::optional<int> Radio::songCount(const QString& id) const
{
    // An album ID missing from m_allAlbums gives nullopt rather than falling through to the
    // playlists.
    if (id.startsWith(kAlbumPrefix)) {
        if (const std::optional<AlbumInfo> album = albumInfo(id))
            return album->count;
        return std::nullopt;
    }
    for (const PlaylistInfo& playlist : m_allPlaylists) {
        if (playlist.id == id)
            return playlist.count;
    }
    return std::nullopt;
}
