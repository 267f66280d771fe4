#include "SimulatedMusicApp.h"

#include "IndexedLibrary.h"
#include "ScriptCommands.h"
#include "TrackOutput.h"

#include "platform/process/DebugLog.h"
#include "platform/time/BackgroundWork.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"

#include <QCoreApplication>
#include <QObject>
#include <QSet>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <future>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// AppleScript's error numbers for a script that never reaches Music.
constexpr int errApplicationNotRunning = -600;
constexpr int errNotAuthorized = -1743;
// A library is read again at most this often.
constexpr double rescanInterval = 60;

bool readsLibrary(const MusicScript::Command& command)
{
    return std::holds_alternative<MusicScript::ListPlaylists>(command)
        || std::holds_alternative<MusicScript::ReadLibraryAlbums>(command)
        || std::holds_alternative<MusicScript::CountLibraryTracks>(command);
}

// One file of each format (told by its suffix) among the library's tracks.
QStringList formatSamples(const MusicLibrary& library)
{
    QStringList samples;
    QSet<QString> suffixes;
    for (const MusicTrack& track : library.tracks) {
        const qsizetype dot = track.file.lastIndexOf(QLatin1Char('.'));
        if (dot < 0 || track.file.indexOf(QLatin1Char('/'), dot) >= 0)
            continue;
        const QString suffix = track.file.mid(dot + 1).toLower();
        if (!suffixes.contains(suffix)) {
            suffixes.insert(suffix);
            samples.append(track.file);
        }
    }
    return samples;
}

} // namespace

// The parts that need the library: made together once the library is there.
struct SimulatedMusicApp::Parts {
    explicit Parts(MusicLibrary given)
        : library(std::move(given))
        , player(library)
        , commands(library, player)
    {
    }

    const IndexedLibrary library;
    SimulatedPlayer player;
    ScriptCommands commands;
};

class SimulatedMusicApp::Private {
public:
    explicit Private(MusicLibrary given)
    {
        std::promise<std::shared_ptr<Loaded>> made;
        made.set_value(std::make_shared<Loaded>(Loaded{std::make_shared<Parts>(std::move(given))}));
        parts = made.get_future().share();
        started = true;
        soundContext->app = this;
    }

    Private(LibraryLoader load, LibraryLoader rescan, Load when, LengthKeeper keepLength)
        : load(std::move(load))
        , rescan(std::move(rescan))
        , keepLength(std::move(keepLength))
        , lastScan(Clock::shared().monotonic())
    {
        rescanPool.setMaxThreadCount(1);
        BackgroundWork::keepThreads(rescanPool);
        soundContext->app = this;
        if (when == Load::AtOnce)
            startLoading();
    }

    ~Private()
    {
        const std::lock_guard lock(soundContext->mutex);
        soundContext->app = nullptr;
    }

    // The last owner of an async result waits for the thread: destroying the app
    // waits for a load still under way.
    void startLoading() const
    {
        std::call_once(loadStarted, [this] {
            if (!load)
                return;
            // Whether it shares the cores with the program's first frame shows in the trace.
            debugLog([] { return QStringLiteral("music: library's load begun"); });
            parts = std::async(std::launch::async,
                               [load = load] { return std::make_shared<Loaded>(Loaded{std::make_shared<Parts>(load())}); })
                        .share();
            started = true;
        });
    }

    void finishLoading() const
    {
        if (started)
            parts.wait();
    }

    // Starts the load if it waits to be started, and waits while the library is
    // still being made.
    std::shared_ptr<Parts> ready() const
    {
        startLoading();
        const std::shared_ptr<Loaded>& loaded = parts.get();
        std::call_once(heard, [this, &loaded] {
            const QStringList samples = formatSamples(loaded->parts->library.library());
            Scheduler::shared().post(soundContext.get(), [context = soundContext, samples] {
                const std::lock_guard lock(context->mutex);
                context->follower.setFormatSamples(samples);
            });
            loaded->parts->player.setSoundListener(soundListener());
            // A library without audio files (one made in code) is never heard: the
            // output is not made for it. A music folder may gain files at a rescan.
            const QList<MusicTrack>& tracks = loaded->parts->library.library().tracks;
            if (keepLength
                || std::any_of(tracks.cbegin(), tracks.cend(), [](const MusicTrack& track) { return !track.file.isEmpty(); }))
                TrackOutput::shared().setEarlyEndListener(earlyEndListener());
            if (keepLength) {
                TrackOutput::shared().setShortFileListener([context = soundContext](const QString& file, double length) {
                    // The follower takes this lock at every change of sound: it is not
                    // held while every track is looked through.
                    std::shared_ptr<Parts> now;
                    {
                        const std::lock_guard lock(context->mutex);
                        if (!context->app)
                            return;
                        now = context->app->ready();
                    }
                    const double given = lengthGiven(now->library.library(), file);
                    if (given <= length)
                        return;
                    const std::lock_guard lock(context->mutex);
                    if (context->app)
                        context->app->soundEndedEarly(file, length, given);
                });
            }
        });
        std::lock_guard lock(mutex);
        return current ? current : loaded->parts;
    }

    // On the Music queue, before a script: a rescan that finished with another
    // library takes the player over; a script that reads the library starts the next
    // rescan when one is due.
    std::shared_ptr<Parts> partsForScript(const MusicScript::Command& command)
    {
        std::shared_ptr<Parts> now = takeRescanned(ready());
        if (readsLibrary(command))
            startRescanIfDue();
        return now;
    }

    // The parts scripts find from now on: a rescan that finished with another library
    // takes the player over from `now`.
    std::shared_ptr<Parts> takeRescanned(std::shared_ptr<Parts> now)
    {
        std::optional<MusicLibrary> fresh;
        {
            std::lock_guard lock(mutex);
            fresh.swap(rescanned);
        }
        if (fresh && (fresh->tracks != now->library.library().tracks
                      || fresh->playlists != now->library.library().playlists)) {
            auto next = std::make_shared<Parts>(std::move(*fresh));
            next->player.takeOver(now->player);
            // The libraries replaced go with their last users, after the lock: a player
            // that ends off the main thread waits for its timer's call there to end.
            std::shared_ptr<Parts> first;
            {
                std::lock_guard lock(mutex);
                current = next;
                first = std::move(parts.get()->parts);
            }
            now = next;
            if (libraryReplaced)
                libraryReplaced();
        }
        return now;
    }

    void startRescanIfDue()
    {
        const double now = Clock::shared().monotonic();
        {
            std::lock_guard lock(mutex);
            if (!rescan || rescanning || now - lastScan < rescanInterval)
                return;
        }
        startRescan();
    }

    // One rescan at a time, which first keeps the lengths learned since the last: two
    // at once would race to set `rescanning` and `rescanned`. One asked for while
    // another runs follows it, once, with every length learned by then.
    void startRescan()
    {
        std::vector<std::pair<QString, double>> lengths;
        {
            std::lock_guard lock(mutex);
            if (rescanning) {
                rescanAgain = true;
                return;
            }
            rescanning = true;
            lastScan = Clock::shared().monotonic();
            lengths.swap(lengthsToKeep);
        }
        BackgroundWork::runOn(
            rescanPool, &rescanContext,
            [keep = keepLength, scan = rescan, lengths = std::move(lengths)] {
                bool kept = true;
                for (const auto& [file, length] : lengths)
                    kept = keep(file, length) && kept;
                return kept && scan ? std::optional<MusicLibrary>(scan()) : std::nullopt;
            },
            [this](std::optional<MusicLibrary> library) {
                bool again = false;
                {
                    std::lock_guard lock(mutex);
                    rescanning = false;
                    if (library)
                        rescanned = std::move(library);
                    again = std::exchange(rescanAgain, false);
                }
                // Whoever listens for a new library hears of it now, not at the next
                // script, which may be a refresh away.
                if (libraryReplaced)
                    takeRescanned(ready());
                if (again)
                    startRescan();
            });
    }

    static double lengthGiven(const MusicLibrary& library, const QString& file)
    {
        double given = 0;
        for (const MusicTrack& track : library.tracks) {
            if (track.file == file)
                given = std::max(given, track.duration);
        }
        return given;
    }

    // On the output's thread, of a file whose sound ends long before the length the
    // library gives: its true length is kept and the library read again; once it is
    // there, the player stops, as nothing more is heard of it.
    void soundEndedEarly(const QString& file, double length, double given)
    {
        reportMusicLibraryLine(QStringLiteral("Mivaro: the sound of %1 ends at %2 s, long before the %3 s the library "
                                              "gives; it is %2 s long from now on")
                                   .arg(quotedForReport(file))
                                   .arg(length, 0, 'f', 1)
                                   .arg(given, 0, 'f', 1));
        {
            std::lock_guard lock(mutex);
            lengthsToKeep.emplace_back(file, length);
        }
        startRescan();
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
        ready()->player.play(*place);
        return true;
    }

    // The player is heard through the shared track output, followed on the thread that
    // changed the player (the Music queue's for a script): a tune's sound does not wait
    // for the main thread, busy with the views the tune redraws.
    SimulatedPlayer::SoundListener soundListener() const
    {
        return [context = soundContext](const SimulatedPlayer::Sound& sound) {
            const std::lock_guard lock(context->mutex);
            context->follower.follow(sound);
        };
    }

    // On the output's thread, of a sound that stopped long before its track's length:
    // the player ends the track there, as Music does at a song's end.
    TrackOutput::EarlyEndListener earlyEndListener() const
    {
        return [context = soundContext](const QString& file, double) {
            // Not under the lock: the follower takes it to follow the player's change.
            std::shared_ptr<Parts> now;
            {
                const std::lock_guard lock(context->mutex);
                if (!context->app)
                    return;
                now = context->app->ready();
            }
            now->player.soundStopped(file);
        };
    }

    // Lives on the main thread, whichever thread made the app.
    struct SoundContext : QObject {
        std::mutex mutex;  // the follower, one caller at a time; `app`
        AudioFollower follower;
        Private* app = nullptr;  // told of a sound that ends early while it lives
    };

    // Shared with the players' listeners: a script still running on the Music queue
    // while the app goes keeps the follower it calls.
    static std::shared_ptr<SoundContext> makeSoundContext()
    {
        auto* context = new SoundContext;
        if (QCoreApplication* app = QCoreApplication::instance(); app && QThread::currentThread() != app->thread())
            context->moveToThread(app->thread());
        return std::shared_ptr<SoundContext>(context, [](SoundContext* last) {
            if (QCoreApplication* app = QCoreApplication::instance(); app && QThread::currentThread() != app->thread())
                last->deleteLater();
            else
                delete last;
        });
    }

    const std::shared_ptr<SoundContext> soundContext = makeSoundContext();
    mutable std::once_flag heard;
    // The first library's parts, until a rescan replaces them (then `current`).
    struct Loaded {
        std::shared_ptr<Parts> parts;
    };
    const LibraryLoader load;
    mutable std::once_flag loadStarted;
    // Set once, as the load starts (or made, with a library given); `started` after it.
    mutable std::shared_future<std::shared_ptr<Loaded>> parts;
    mutable std::atomic<bool> started = false;
    const LibraryLoader rescan;
    const LengthKeeper keepLength;
    std::function<void()> libraryReplaced;  // set before the first script
    QObject rescanContext;    // the rescans' results are for this app only
    QThreadPool rescanPool;   // destroyed first: waits for a rescan under way

    mutable std::mutex mutex;  // guards the rest
    std::shared_ptr<Parts> current;  // once the library changed
    double lastScan = 0;             // on the monotonic clock
    bool rescanning = false;
    bool rescanAgain = false;  // asked for while one ran
    std::vector<std::pair<QString, double>> lengthsToKeep;  // by the next rescan
    std::optional<MusicLibrary> rescanned;
    bool automationAllowed = true;
    bool running = true;
    bool canStart = true;
    int scripts = 0;
};

SimulatedMusicApp::SimulatedMusicApp(MusicLibrary library)
    : d(std::make_unique<Private>(std::move(library)))
{
}

SimulatedMusicApp::SimulatedMusicApp(LibraryLoader load, LibraryLoader rescan, Load when, LengthKeeper keepLength)
    : d(std::make_unique<Private>(std::move(load), std::move(rescan), when, std::move(keepLength)))
{
}

void SimulatedMusicApp::startLoading()
{
    d->startLoading();
}

void SimulatedMusicApp::finishLoading() const
{
    d->finishLoading();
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
    const MusicScript::Command& command = std::get<MusicScript::Command>(compiled);
    return d->partsForScript(command)->commands.run(command);
}

const MusicLibrary& SimulatedMusicApp::library() const
{
    return d->ready()->library.library();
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
        d->ready()->player.stop();
    else
        d->ready()->player.announce();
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
    d->ready()->player.setStartDelay(seconds);
}

void SimulatedMusicApp::setRefusesToPlay(const QString& trackID, bool refuses)
{
    d->ready()->player.setRefusesToPlay(trackID, refuses);
}

bool SimulatedMusicApp::userPlays(const QString& trackID)
{
    return d->userPlays(d->ready()->library.libraryTrack(trackID));
}

bool SimulatedMusicApp::userPlays(const QString& playlistID, int index)
{
    const std::shared_ptr<Parts> parts = d->ready();
    const std::optional<int> playlist = parts->library.findPlaylist(playlistID);
    return d->userPlays(playlist ? parts->library.playlistTrack(*playlist, index) : std::nullopt);
}

void SimulatedMusicApp::userPauses()
{
    d->ready()->player.pause();
}

void SimulatedMusicApp::userResumes()
{
    d->ready()->player.resume();
}

void SimulatedMusicApp::userStops()
{
    d->ready()->player.stop();
}

SimulatedMusicApp::PlayerStatus SimulatedMusicApp::player() const
{
    const std::shared_ptr<Parts> parts = d->ready();
    const SimulatedPlayer::Now now = parts->player.now();
    PlayerStatus status;
    if (!now.track)
        return status;
    status.state = now.state == SimulatedPlayer::State::Playing ? PlayerState::Playing : PlayerState::Paused;
    status.trackID = now.track->id;
    status.playlistID = now.container == IndexedLibrary::libraryPlaylist
        ? QString()
        : parts->library.library().playlists[now.container].id;
    status.index = now.index;
    status.position = now.position;
    return status;
}

bool SimulatedMusicApp::shuffleEnabled() const
{
    return d->ready()->player.shuffleEnabled();
}

void SimulatedMusicApp::setShuffleEnabled(bool enabled)
{
    d->ready()->player.setShuffleEnabled(enabled);
}

SimulatedMusicApp::SongRepeat SimulatedMusicApp::songRepeat() const
{
    return d->ready()->player.songRepeat();
}

void SimulatedMusicApp::setSongRepeat(SongRepeat repeat)
{
    d->ready()->player.setSongRepeat(repeat);
}

int SimulatedMusicApp::soundVolume() const
{
    return d->ready()->player.volume();
}

void SimulatedMusicApp::setSoundVolume(int volume)
{
    d->ready()->player.setVolume(volume);
}

QList<MusicAirPlayDevice> SimulatedMusicApp::airPlayDevices() const
{
    return d->ready()->player.airPlayDevices();
}

void SimulatedMusicApp::setAirPlayDeviceAvailable(const QString& name, bool available)
{
    d->ready()->player.setAirPlayDeviceAvailable(name, available);
}

int SimulatedMusicApp::scriptsReceived() const
{
    std::lock_guard lock(d->mutex);
    return d->scripts;
}

void SimulatedMusicApp::setLibraryReplacedListener(std::function<void()> listener)
{
    d->libraryReplaced = std::move(listener);
}
