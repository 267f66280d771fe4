#pragma once

#include <QHashFunctions>
#include <QString>

// One album of the Music library, as the album load groups its tracks.
struct AlbumInfo {
    QString id;         // the album id: "album:" and 16 lower-case hex digits
    QString name;       // the album name of its first track, trimmed
    QString artist;     // the display artist of its first track
    int count = 0;      // library tracks counted for it
    QString firstTrack; // persistent ID of its first track, empty when Music gave none

    bool operator==(const AlbumInfo&) const = default;
};

inline size_t qHash(const AlbumInfo& album, size_t seed = 0)
{
    return qHashMulti(seed, album.id, album.name, album.artist, album.count, album.firstTrack);
}
