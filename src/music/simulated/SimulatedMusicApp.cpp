#include "SimulatedMusicApp.h"

#include "IndexedLibrary.h"
#include "ScriptCommands.h"

#include <mutex>

namespace {

// AppleScript's error numbers for a script that never reaches Music.
constexpr int errApplicationNotRunning = -600;
constexpr int errNotAuthorized = -1743;

} // namespace

class SimulatedMusicApp::Private {
public:
    explicit Private(MusicLibrary given)
        : library(std::move(given))
        , player(library)
        , commands(library, player)
    {
    }

    // Starts Music when a script needs it, and lets the script through when allowed.
    std::optional<ScriptErrorInfo> admitScript()
    {
        std::lock_guard lock(mutex);
        if (!running) {
            if (!canStart)
                return ScriptErrorInfo{QStringLiteral("Application isn’t running."), errApplicationNotRunning};
            running = true;
        }
        if (!automationAllowed)
            return ScriptErrorInfo{QStringLiteral("Not authorized to send Apple events to Music."), errNotAuthorized};
        return std::nullopt;
    }

    bool userPlays(const std::optional<IndexedLibrary::Place>& place)
    {
        if (!place)
            return false;
        {
            std::lock_guard lock(mutex);
            running = true;
        }
        player.play(*place);
        return true;
    }

    const IndexedLibrary library;
    SimulatedPlayer player;
    ScriptCommands commands;

    mutable std::mutex mutex;  // guards the rest
    bool automationAllowed = true;
    bool running = true;
    bool canStart = true;
    int scripts = 0;
};

SimulatedMusicApp::SimulatedMusicApp(MusicLibrary library)
    : d(std::make_unique<Private>(std::move(library)))
{
}

SimulatedMusicApp::~SimulatedMusicApp() = default;

ScriptOutcome SimulatedMusicApp::run(const QString& source)
{
    const std::variant<MusicScript::Command, ScriptErrorInfo> compiled = ScriptCommands::compile(source);
    {
        std::lock_guard lock(d->mutex);
        ++d->scripts;
    }
    if (const auto* error = std::get_if<ScriptErrorInfo>(&compiled))
        return ScriptOutcome{Descriptor(), *error};
    if (std::optional<ScriptErrorInfo> refused = d->admitScript())
        return ScriptOutcome{Descriptor(), std::move(refused)};
    return d->commands.run(std::get<MusicScript::Command>(compiled));
}

const MusicLibrary& SimulatedMusicApp::library() const
{
    return d->library.library();
}

void SimulatedMusicApp::setAutomationAllowed(bool allowed)
{
    std::lock_guard lock(d->mutex);
    d->automationAllowed = allowed;
}

void SimulatedMusicApp::setRunning(bool running)
{
    // Quitting Music stops its player.
    if (!running)
        d->player.stop();
    else
        d->player.announce();
    std::lock_guard lock(d->mutex);
    d->running = running;
}

bool SimulatedMusicApp::isRunning() const
{
    std::lock_guard lock(d->mutex);
    return d->running;
}

void SimulatedMusicApp::setCanStart(bool canStart)
{
    std::lock_guard lock(d->mutex);
    d->canStart = canStart;
}

void SimulatedMusicApp::setStartDelay(double seconds)
{
    d->player.setStartDelay(seconds);
}

void SimulatedMusicApp::setRefusesToPlay(const QString& trackID, bool refuses)
{
    d->player.setRefusesToPlay(trackID, refuses);
}

bool SimulatedMusicApp::userPlays(const QString& trackID)
{
    return d->userPlays(d->library.libraryTrack(trackID));
}

bool SimulatedMusicApp::userPlays(const QString& playlistID, int index)
{
    const std::optional<int> playlist = d->library.findPlaylist(playlistID);
    return d->userPlays(playlist ? d->library.playlistTrack(*playlist, index) : std::nullopt);
}

void SimulatedMusicApp::userPauses()
{
    d->player.pause();
}

void SimulatedMusicApp::userResumes()
{
    d->player.resume();
}

void SimulatedMusicApp::userStops()
{
    d->player.stop();
}

SimulatedMusicApp::PlayerStatus SimulatedMusicApp::player() const
{
    const SimulatedPlayer::Now now = d->player.now();
    PlayerStatus status;
    if (!now.track)
        return status;
    status.state = now.state == SimulatedPlayer::State::Playing ? PlayerState::Playing : PlayerState::Paused;
    status.trackID = now.track->id;
    status.playlistID = now.container == IndexedLibrary::libraryPlaylist
        ? QString()
        : d->library.library().playlists[now.container].id;
    status.index = now.index;
    status.position = now.position;
    return status;
}

bool SimulatedMusicApp::shuffleEnabled() const
{
    return d->player.shuffleEnabled();
}

void SimulatedMusicApp::setShuffleEnabled(bool enabled)
{
    d->player.setShuffleEnabled(enabled);
}

SimulatedMusicApp::SongRepeat SimulatedMusicApp::songRepeat() const
{
    return d->player.songRepeat();
}

void SimulatedMusicApp::setSongRepeat(SongRepeat repeat)
{
    d->player.setSongRepeat(repeat);
}

int SimulatedMusicApp::soundVolume() const
{
    return d->player.volume();
}

void SimulatedMusicApp::setSoundVolume(int volume)
{
    d->player.setVolume(volume);
}

QList<MusicAirPlayDevice> SimulatedMusicApp::airPlayDevices() const
{
    return d->player.airPlayDevices();
}

void SimulatedMusicApp::setAirPlayDeviceAvailable(const QString& name, bool available)
{
    d->player.setAirPlayDeviceAvailable(name, available);
}

int SimulatedMusicApp::scriptsReceived() const
{
    std::lock_guard lock(d->mutex);
    return d->scripts;
}
