#pragma once

#include "MusicLibrary.h"

#include "music/MusicKitLibrary.h"

#include <functional>
#include <memory>
#include <optional>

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

    // Removes the artwork files written so far, with their folder; a later
    // request writes them again. The process does this as it ends, since the
    // object itself lives on past the end of Qt.
    void removeArtworkFiles();

private:
    class Private;
    const std::unique_ptr<Private> d;
};
