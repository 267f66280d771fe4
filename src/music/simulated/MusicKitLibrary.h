#pragma once

#include "MusicLibrary.h"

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

    // The installed library, else the built-in simulated one, made on first use.
    static MusicKitLibrary& shared() { return SharedInstance<MusicKitLibrary>::current(); }
};

template <>
MusicKitLibrary& SharedInstance<MusicKitLibrary>::fallback();

// The framework as the simulated Music app's library would answer it: the
// playlists of that library, their artwork served as files it writes into a
// temporary folder of its own. The user is asked for permission once; the answer
// is remembered for the life of the object.
class SimulatedMusicKitLibrary final : public MusicKitLibrary {
public:
    // Reads the library when playlists are requested; none: no playlists.
    using LibrarySource = std::function<std::optional<MusicLibrary>()>;

    // Without a source: the library of ScriptHost::shared() when that is the
    // simulated Music app, else none.
    explicit SimulatedMusicKitLibrary(LibrarySource source = {});
    ~SimulatedMusicKitLibrary() override;

    Authorization authorizationStatus() const override;
    void requestAuthorization(std::function<void(Authorization)> done) override;
    void requestPlaylists(std::function<void(PlaylistsResponse)> done) override;

    // Switches for tests.
    // What the user answers when asked; authorized unless set.
    void setUserAnswer(Authorization answer);
    // Set: every playlist request fails with this error.
    void setRequestError(const std::optional<QString>& error);
    // How often the user was asked.
    int authorizationRequests() const;

private:
    class Private;
    const std::unique_ptr<Private> d;
};
