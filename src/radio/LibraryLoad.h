#pragma once

#include "music/AlbumInfo.h"
#include "music/MusicResult.h"
#include "music/PlaylistInfo.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class MusicBridge;

// What one library load hands back to the main thread.
struct LibraryLoad {
    QList<PlaylistInfo> playlists;
    // The library's track count when `albums` is present; 0 otherwise.
    qint64 songCount = 0;
    // Present only when the albums were read in this load.
    std::optional<QList<AlbumInfo>> albums;
    // With `albums`: each album's name exactly as Music stores it, by album id, so
    // that an album whose stored name has spaces at its ends still finds its songs.
    QHash<QString, QString> albumTags;
    // The playlists whose names look like a station's (StationList::looksLikeStation),
    // in the library's order: a first run's stations, matched here off the main thread.
    QStringList stationLike;
};

// On the Music queue: the playlists always, the albums only when the library's
// track count differs from `known` (-1 reads them for certain). Fails only when
// the playlists cannot be read; a failed count or album read just brings no albums.
MusicResult<LibraryLoad> loadLibrary(const MusicBridge& bridge, qint64 known);
