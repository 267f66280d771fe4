#pragma once

#include "MusicLibrary.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The simulated Music app's library as Music holds it, with its lookups: ids in
// upper case (looked up in any letter case), a playlist naming only tracks that
// exist, every length a real number of seconds, the volume within 0 to 100.
// Fixed once made, so any thread reads it without a lock.
class IndexedLibrary {
public:
    // Library playlist 1, which holds every track, beside the user's playlists.
    static constexpr int libraryPlaylist = -1;

    // Where a track stands: in a container (a playlist's position among the
    // playlists, or libraryPlaylist), at a 0-based position in it.
    struct Place {
        int container = libraryPlaylist;
        int at = 0;
        bool operator==(const Place&) const = default;
    };

    explicit IndexedLibrary(MusicLibrary library);

    const MusicLibrary& library() const { return m_library; }

    int containerSize(int container) const;
    const MusicTrack& trackAt(int container, int at) const;
    const MusicTrack& trackAt(const Place& place) const { return trackAt(place.container, place.at); }
    // A playlist's tracks as positions in the library.
    const QList<int>& playlistTracks(int playlist) const { return m_playlistTracks[playlist]; }

    // The playlist's position among the playlists.
    std::optional<int> findPlaylist(const QString& id) const;
    // The track in library playlist 1.
    std::optional<Place> libraryTrack(const QString& id) const;
    // Track `index` (1-based) of the playlist; as in AppleScript, a negative index
    // counts from the end.
    std::optional<Place> playlistTrack(int playlist, qint64 index) const;

private:
    // Made before the library, whose making fills them.
    QHash<QString, int> m_trackIndex;     // persistent ID -> position in the library
    QList<QList<int>> m_playlistTracks;   // each playlist's tracks as library positions
    const MusicLibrary m_library;
    QHash<QString, int> m_playlistIndex;  // persistent ID -> position among the playlists
};
