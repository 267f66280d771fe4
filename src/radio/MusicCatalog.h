#pragma once

#include "music/AlbumInfo.h"
#include "music/PlaylistInfo.h"
#include "music/StationSource.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// The music library as last read from Music: its playlists and albums, what each
// is called and holds, and where Music finds a station's songs. Filled by the
// station list's library loads; observers hear only of real changes. Main thread only.
class MusicCatalog : public QObject {
    Q_OBJECT

public:
    explicit MusicCatalog(QObject* parent = nullptr);

    const QList<PlaylistInfo>& allPlaylists() const { return m_allPlaylists; }
    void setAllPlaylists(const QList<PlaylistInfo>& playlists);
    const QList<AlbumInfo>& allAlbums() const { return m_allAlbums; }
    void setAllAlbums(const QList<AlbumInfo>& albums);
    // Beside the albums: each album's name as Music stores it, by album id.
    void setAlbumTags(const QHash<QString, QString>& tags) { m_albumTags = tags; }

    // Station id -> name: the playlists, then the albums (an album wins a shared id).
    const QHash<QString, QString>& names() const;
    QHash<QString, int> songCounts() const;
    std::optional<AlbumInfo> albumInfo(const QString& id) const;
    std::optional<int> songCount(const QString& id) const;
    // Where Music finds a station's songs: a playlist by its id, an album by its name
    // as Music stores it; none for the placeholder or an album the library no longer lists.
    std::optional<StationSource> sourceOf(const QString& id) const;

Q_SIGNALS:
    void allPlaylistsChanged();
    void allAlbumsChanged();

private:
    QList<PlaylistInfo> m_allPlaylists;
    QList<AlbumInfo> m_allAlbums;
    mutable std::optional<QHash<QString, QString>> m_names;  // made from the two above on demand
    // Id -> index in the lists above (the first of a repeated id), remade with them:
    // the Stations page asks for every station's count at each change.
    QHash<QString, qsizetype> m_playlistAt;
    QHash<QString, qsizetype> m_albumAt;
    QHash<QString, QString> m_albumTags;
};
