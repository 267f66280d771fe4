#pragma once

#include <QList>
#include <QStringList>

// The songs of one station as parallel lists: position i of each belongs to the
// i-th song. A duration of 0 marks a song Music cannot play.
struct PlaylistDetails {
    QStringList names;
    QStringList artists;
    QList<double> durations;
    QStringList albums;
    QStringList trackIDs;

    bool operator==(const PlaylistDetails&) const = default;
};
