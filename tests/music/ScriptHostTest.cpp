// The host the bridge talks through when the program installed none: one for a
// computer without Music, the same on every thread.

#include "music/MusicKitLibrary.h"
#include "music/ScriptHost.h"
#include "platform/time/VirtualTime.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace script_host_test {

class StandIn final : public ScriptHost {
public:
    ScriptOutcome run(const QString&) override { return {}; }
};

TEST(ScriptHostShared, IsTheInstalledHostElseOneForAComputerWithoutMusic)
{
    StandIn installed;
    {
        const SharedInstance<ScriptHost>::Scope installedForNow(installed);
        EXPECT_EQ(&ScriptHost::shared(), &installed);
    }

    ScriptHost* fromWorker = nullptr;
    std::thread worker([&] { fromWorker = &ScriptHost::shared(); });
    ScriptHost* fromMain = &ScriptHost::shared();
    worker.join();
    EXPECT_EQ(fromWorker, fromMain);
    EXPECT_NE(fromMain, &installed);
    // Nothing runs, and a script fails as one sent to an application that isn't running.
    EXPECT_FALSE(fromMain->isRunning());
    const ScriptOutcome outcome = fromMain->run(QStringLiteral("tell application \"Music\" to play"));
    ASSERT_TRUE(outcome.failed());
    EXPECT_EQ(outcome.error->number, -600);
    EXPECT_TRUE(outcome.error->message.has_value());
}

TEST(MusicKitLibraryShared, WithoutALibraryAccessIsRestrictedAndPlaylistsFailLater)
{
    VirtualTime time;
    time.install();
    MusicKitLibrary& library = MusicKitLibrary::shared();
    EXPECT_EQ(library.authorizationStatus(), MusicKitLibrary::Authorization::Restricted);
    std::optional<MusicKitLibrary::Authorization> answered;
    std::optional<MusicKitLibrary::PlaylistsResponse> response;
    library.requestAuthorization([&](MusicKitLibrary::Authorization status) { answered = status; });
    library.requestPlaylists([&](MusicKitLibrary::PlaylistsResponse r) { response = std::move(r); });
    // Never before the call returns.
    EXPECT_FALSE(answered || response);
    time.advance(0);
    EXPECT_EQ(answered, MusicKitLibrary::Authorization::Restricted);
    ASSERT_TRUE(response.has_value());
    EXPECT_TRUE(response->playlists.isEmpty());
    EXPECT_TRUE(response->error.has_value());
}

} // namespace script_host_test
