#pragma once

#include <QHashFunctions>
#include <QString>

// One user playlist of the Music library.
struct PlaylistInfo {
    QString id;    // the playlist's persistent ID, as Music gives it
    QString name;  // emoji stripped, single-spaced
    int count = 0; // tracks

    bool operator==(const PlaylistInfo&) const = default;
};

inline size_t qHash(const PlaylistInfo& playlist, size_t seed = 0)
{
    return qHashMulti(seed, playlist.id, playlist.name, playlist.count);
}
