/*
 * Gives each authorization status its framework name and supplies the fallback library used when
 * none is installed: one that reports restricted access and fails every playlist request. Its
 * answers go through the scheduler instead of being called directly, so each completion arrives
 * after the request has returned.
 */
#include "MusicKitLibrary.h"

#include "platform/time/Scheduler.h"

namespace {

// A computer without a music library: access is restricted, and a request for
// playlists fails.
class AbsentMusicKitLibrary final : public MusicKitLibrary {
public:
    Authorization authorizationStatus() const override { return Authorization::Restricted; }
    void requestAuthorization(std::function<void(Authorization)> done) override
    {
        Scheduler::shared().post(nullptr, [done = std::move(done)] { done(Authorization::Restricted); });
    }
    void requestPlaylists(std::function<void(PlaylistsResponse)> done) override
    {
        Scheduler::shared().post(nullptr, [done = std::move(done)] {
            done(PlaylistsResponse{{}, QStringLiteral("There is no music library on this computer.")});
        });
    }
};

} // namespace

QString MusicKitLibrary::describe(Authorization status)
{
    switch (status) {
    case Authorization::NotDetermined:
        return QStringLiteral("notDetermined");
    case Authorization::Denied:
        return QStringLiteral("denied");
    case Authorization::Restricted:
        return QStringLiteral("restricted");
    case Authorization::Authorized:
        return QStringLiteral("authorized");
    }
    // Reached only for a value outside the four enumerators.
    return QStringLiteral("unknown");
}

template <>
MusicKitLibrary& SharedInstance<MusicKitLibrary>::fallback()
{
    static AbsentMusicKitLibrary absent;
    return absent;
}
