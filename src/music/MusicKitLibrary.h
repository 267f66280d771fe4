#pragma once

#include "platform/SharedInstance.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

// The music-library framework: the user's permission to read the library and
// the library's playlists with the addresses of their artwork. Every request
// completes later, on the main thread, never before the call returns.
// Main thread only.
class MusicKitLibrary {
public:
    enum class Authorization { NotDetermined, Denied, Restricted, Authorized };

    struct Playlist {
        QString name;
        // The artwork's address at width x height pixels, none when there is none at
        // that size. Unset: the playlist has no artwork.
        std::function<std::optional<QUrl>(int width, int height)> artworkURL;
    };

    // The library's playlists, or the error the request failed with.
    struct PlaylistsResponse {
        QList<Playlist> playlists;
        std::optional<QString> error;
    };

    MusicKitLibrary() = default;
    virtual ~MusicKitLibrary() = default;
    MusicKitLibrary(const MusicKitLibrary&) = delete;
    MusicKitLibrary& operator=(const MusicKitLibrary&) = delete;

    // The status as the framework describes it: "notDetermined", "denied", "restricted", "authorized".
    static QString describe(Authorization status);

    virtual Authorization authorizationStatus() const = 0;
    // Asks the user (when not yet decided) and gives the status from then on.
    virtual void requestAuthorization(std::function<void(Authorization)> done) = 0;
    // All library playlists, in library order, no filter, no sort.
    virtual void requestPlaylists(std::function<void(PlaylistsResponse)> done) = 0;

    // The library the program installs at start-up (the simulated Music app's),
    // else one of a computer without a music library: no access.
    static MusicKitLibrary& shared() { return SharedInstance<MusicKitLibrary>::current(); }
};

template <>
MusicKitLibrary& SharedInstance<MusicKitLibrary>::fallback();
