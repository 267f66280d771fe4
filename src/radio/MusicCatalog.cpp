/*
 * Holds the library's playlists and albums with a table from id to list position for each, rebuilt
 * whenever its list changes. A name table is built lazily and dropped on each change. Lookups
 * route by id: ids with the album prefix go to the album table, all others to the playlist table.
 */
#include "MusicCatalog.h"

#include "Changed.h"

namespace {

const QString kAlbumPrefix = QStringLiteral("album:");

template <typename Info>
QHash<QString, qsizetype> indexByID(const QList<Info>& list)
{
    QHash<QString, qsizetype> at;
    at.reserve(list.size());
    // Backwards, so that a repeated id keeps its first place.
    for (qsizetype i = list.size() - 1; i >= 0; --i)
        at.insert(list[i].id, i);
    return at;
}

} // namespace

MusicCatalog::MusicCatalog(QObject* parent)
    : QObject(parent)
{
}

void MusicCatalog::setAllPlaylists(const QList<PlaylistInfo>& playlists)
{
    // Only a real change clears the cached names and rebuilds the table, so setting an equal list
    // costs no rebuild and no signal.
    if (assignChanged(m_allPlaylists, playlists)) {
        m_names.reset();
        m_playlistAt = indexByID(m_allPlaylists);
        Q_EMIT allPlaylistsChanged();
    }
}

void MusicCatalog::setAllAlbums(const QList<AlbumInfo>& albums)
{
    if (assignChanged(m_allAlbums, albums)) {
        m_names.reset();
        m_albumAt = indexByID(m_allAlbums);
        Q_EMIT allAlbumsChanged();
    }
}

const QHash<QString, QString>& MusicCatalog::names() const
{
    // Made once per library: a large one has thousands of albums, and a load asks
    // for the names several times.
    if (!m_names) {
        QHash<QString, QString> names;
        names.reserve(m_allPlaylists.size() + m_allAlbums.size());
        for (const PlaylistInfo& playlist : m_allPlaylists)
            names.insert(playlist.id, playlist.name);
        // Albums go in after playlists, so an album sharing a playlist's id overwrites its name;
        // within one list a later duplicate overwrites an earlier one, unlike the id tables.
        for (const AlbumInfo& album : m_allAlbums)
            names.insert(album.id, album.name);
        m_names = std::move(names);
    }
    return *m_names;
}

QHash<QString, int> MusicCatalog::songCounts() const
{
    QHash<QString, int> counts;
    for (const PlaylistInfo& playlist : m_allPlaylists)
        counts.insert(playlist.id, playlist.count);
    for (const AlbumInfo& album : m_allAlbums)
        counts.insert(album.id, album.count);
    return counts;
}

std::optional<AlbumInfo> MusicCatalog::albumInfo(const QString& id) const
{
    // An id without the prefix is never an album, even if the album table holds it.
    if (!id.startsWith(kAlbumPrefix))
        return std::nullopt;
    const auto at = m_albumAt.constFind(id);
    if (at == m_albumAt.constEnd())
        return std::nullopt;
    return m_allAlbums.at(*at);
}

std::optional<int> MusicCatalog::songCount(const QString& id) const
{
    if (id.startsWith(kAlbumPrefix)) {
        const auto at = m_albumAt.constFind(id);
        return at == m_albumAt.constEnd() ? std::nullopt : std::optional<int>(m_allAlbums.at(*at).count);
    }
    const auto at = m_playlistAt.constFind(id);
    return at == m_playlistAt.constEnd() ? std::nullopt : std::optional<int>(m_allPlaylists.at(*at).count);
}

std::optional<StationSource> MusicCatalog::sourceOf(const QString& id) const
{
    if (id.startsWith(kAlbumPrefix)) {
        if (const std::optional<AlbumInfo> album = albumInfo(id))
            return StationSource::album(album->name, album->artist, m_albumTags.value(id));
        return std::nullopt;
    }
    // Any other nonempty id yields a playlist source without checking that the playlist is in the
    // catalog.
    if (id.isEmpty())
        return std::nullopt;
    return StationSource::playlist(id);
}
