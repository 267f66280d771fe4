#include "IndexedLibrary.h"


#include <algorithm>
#include <cmath>

namespace {

// The library as Music holds it, with each track's position by its id (the first of
// an id given twice) and each playlist's tracks as positions, made as the tracks and
// entries are gone through: a set of the ids beside the index, and each entry looked
// up twice, took a fifth of a large library's making.
MusicLibrary normalised(MusicLibrary library, QHash<QString, int>& trackIndex, QList<QList<int>>& playlistTracks)
{
    trackIndex.reserve(library.tracks.size());
    for (int i = 0; i < library.tracks.size(); ++i) {
        MusicTrack& track = library.tracks[i];
        track.id = track.id.toUpper();
        const qsizetype known = trackIndex.size();
        int& position = trackIndex[track.id];
        if (trackIndex.size() > known)
            position = i;
        if (!(track.duration >= 0) || !std::isfinite(track.duration))
            track.duration = 0;
    }
    playlistTracks.reserve(library.playlists.size());
    for (MusicPlaylist& playlist : library.playlists) {
        playlist.id = playlist.id.toUpper();
        QStringList kept;
        kept.reserve(playlist.trackIDs.size());
        QList<int>& tracks = playlistTracks.emplace_back();
        tracks.reserve(playlist.trackIDs.size());
        bool changed = false;  // an entry dropped, or spelled otherwise
        for (const QString& id : std::as_const(playlist.trackIDs)) {
            const QString upper = id.toUpper();
            const auto found = trackIndex.constFind(upper);
            changed = changed || found == trackIndex.cend() || upper.constData() != id.constData();
            if (found == trackIndex.cend())
                continue;
            kept.append(upper);
            tracks.append(*found);
        }
        if (changed)
            playlist.trackIDs = kept;
    }
    library.volume = std::clamp(library.volume, 0, 100);
    return library;
}

} // namespace

IndexedLibrary::IndexedLibrary(MusicLibrary library)
    : m_library(normalised(std::move(library), m_trackIndex, m_playlistTracks))
{
    for (int p = 0; p < m_library.playlists.size(); ++p) {
        const MusicPlaylist& playlist = m_library.playlists[p];
        if (!m_playlistIndex.contains(playlist.id))
            m_playlistIndex.insert(playlist.id, p);
    }
}

int IndexedLibrary::containerSize(int container) const
{
    return int(container == libraryPlaylist ? m_library.tracks.size() : m_playlistTracks[container].size());
}

const MusicTrack& IndexedLibrary::trackAt(int container, int at) const
{
    return m_library.tracks[container == libraryPlaylist ? at : m_playlistTracks[container][at]];
}

std::optional<int> IndexedLibrary::findPlaylist(const QString& id) const
{
    const auto found = m_playlistIndex.constFind(id.toUpper());
    if (found == m_playlistIndex.constEnd())
        return std::nullopt;
    return *found;
}

std::optional<IndexedLibrary::Place> IndexedLibrary::libraryTrack(const QString& id) const
{
    const auto found = m_trackIndex.constFind(id.toUpper());
    if (found == m_trackIndex.constEnd())
        return std::nullopt;
    return Place{libraryPlaylist, *found};
}

std::optional<IndexedLibrary::Place> IndexedLibrary::playlistTrack(int playlist, qint64 index) const
{
    const qint64 size = containerSize(playlist);
    const qint64 at = index > 0 ? index - 1 : index < 0 ? size + index : -1;
    if (at < 0 || at >= size)
        return std::nullopt;
    return Place{playlist, int(at)};
}
