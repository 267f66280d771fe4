// What the library refresh and a station load cost through the bridge: the work
// queued on the Music queue, the script built, understood and answered by the
// simulated Music app, the reply read, and the result handed back on the main
// thread. The library is a large made-up one (50,000 tracks, 1,000 playlists of
// about 50 tracks) plus one playlist holding the whole library, the largest a
// station can be.
//
// Virtual time runs the queue: nothing here sleeps, and advance(0) delivers the
// result as soon as the work is done. The work runs on the queue's thread, so the
// figures are wall-clock time; the main thread's CPU time would leave it out.

#include "music/MusicBridge.h"
#include "music/MusicReply.h"
#include "music/MusicQueue.h"
#include "music/MusicScripts.h"
#include "music/simulated/SimulatedMusicApp.h"
#include "platform/files/Defaults.h"
#include "platform/time/VirtualTime.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "BenchmarkMain.h"

#include <benchmark/benchmark.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <memory>
#include <optional>
#include <tuple>

namespace {

constexpr int libraryTracks = 50000;
constexpr int libraryPlaylists = 1000;
constexpr quint32 librarySeed = 7;

MusicLibrary benchLibrary()
{
    MusicLibrary library = generatedMusicLibrary(libraryTracks, libraryPlaylists, librarySeed);
    MusicPlaylist everything;
    everything.id = QStringLiteral("FEEDFACECAFEBEEF");
    everything.name = QStringLiteral("Everything");
    for (const MusicTrack& track : library.tracks)
        everything.trackIDs.append(track.id);
    library.playlists.append(everything);
    return library;
}

struct World {
    VirtualTime time;
    SimulatedMusicApp app{benchLibrary()};
    MusicQueue queue;
    MusicBridge bridge{app, queue};
};

World* world = nullptr;

// Runs work through the bridge and waits for its result on the main thread.
template <typename Work>
auto throughQueue(benchmark::State& state, Work work)
{
    using Result = std::invoke_result_t<Work&>;
    std::optional<Result> result;
    world->bridge.run(MusicBridge::Priority::Normal, nullptr, std::move(work),
                      [&result](Result value) { result.emplace(std::move(value)); });
    world->time.advance(0);
    if (!result || !result->ok())
        state.SkipWithError("the bridge gave no result");
    return result;
}

const QString& typicalPlaylist()
{
    static const QString id = world->app.library().playlists.at(libraryPlaylists / 2).id;
    return id;
}

const QString& largestPlaylist()
{
    static const QString id = world->app.library().playlists.last().id;
    return id;
}

void BM_LoadPlaylists(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(throughQueue(state, [] { return world->bridge.loadPlaylists(); }));
    state.SetItemsProcessed(state.iterations() * (libraryPlaylists + 1));
}

void BM_LoadAlbums(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(throughQueue(state, [] {
            QHash<QString, QString> tags;
            return world->bridge.loadAlbums(&tags);
        }));
    }
    state.SetItemsProcessed(state.iterations() * libraryTracks);
}

// Argument: 0 a typical playlist (about 50 tracks), 1 the largest (the whole library).
void BM_PlaylistDetails(benchmark::State& state)
{
    const QString id = state.range(0) == 0 ? typicalPlaylist() : largestPlaylist();
    qsizetype tracks = 0;
    for (auto _ : state) {
        const auto details = throughQueue(state, [id] { return world->bridge.playlistDetails(id); });
        tracks = details && details->ok() ? details->value().trackIDs.size() : 0;
    }
    state.counters["tracks"] = double(tracks);
    state.SetItemsProcessed(state.iterations() * tracks);
}

// One album station: Music looks through the whole library for the album's name.
void BM_AlbumDetails(benchmark::State& state)
{
    const MusicTrack& first = world->app.library().tracks.at(libraryTracks / 2 / 12 * 12);
    const QString name = first.album;
    const QString artist = first.albumArtist;
    for (auto _ : state)
        benchmark::DoNotOptimize(throughQueue(state, [&] { return world->bridge.albumDetails(name, artist); }));
}

// The radio's whole library load: playlists, the track count, the albums.
void BM_LibraryLoad(benchmark::State& state)
{
    using Load = std::tuple<QList<PlaylistInfo>, qint64, QList<AlbumInfo>>;
    for (auto _ : state) {
        benchmark::DoNotOptimize(throughQueue(state, []() -> MusicResult<Load> {
            MusicBridge& bridge = world->bridge;
            MusicResult<QList<PlaylistInfo>> playlists = bridge.loadPlaylists();
            if (!playlists)
                return playlists.error();
            const MusicResult<Descriptor> count = bridge.runScript(MusicScripts::trackCount);
            if (!count)
                return count.error();
            QHash<QString, QString> tags;
            MusicResult<QList<AlbumInfo>> albums = bridge.loadAlbums(&tags);
            if (!albums)
                return albums.error();
            return Load{std::move(playlists).value(), MusicReply::integerOf(count.value()),
                        std::move(albums).value()};
        }));
    }
    state.SetItemsProcessed(state.iterations() * libraryTracks);
}

// The simulated app's share of the figures above: it alone answering the album
// script (0) and the largest playlist's script (1), on the queue, with no reading.
void BM_SimulatedAnswerAlone(benchmark::State& state)
{
    const QString script = state.range(0) == 0 ? MusicScripts::loadAlbums
                                               : MusicScripts::playlistDetails(largestPlaylist());
    for (auto _ : state) {
        benchmark::DoNotOptimize(throughQueue(state, [&script] {
            const ScriptOutcome outcome = world->app.run(script);
            return MusicResult<int>(outcome.reply.numberOfItems());
        }));
    }
    state.SetItemsProcessed(state.iterations() * libraryTracks);
}

// A library file of the made-up library, its tracks sharing 100 small cover files as
// tools/measure/big-library.py writes it; with escaped, its "tracks" key spelled
// with an escape, which has the file parsed whole. Written as text, so that no
// document of the whole file stands in memory before it is read.
QString libraryFile(bool escaped)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(escaped ? QStringLiteral("escaped.json") : QStringLiteral("plain.json"));
    if (QFile::exists(path))
        return path;
    QDir(dir.path()).mkpath(QStringLiteral("covers"));
    for (int c = 0; c < 100; ++c) {
        QFile cover(dir.filePath(QStringLiteral("covers/%1.png").arg(c)));
        if (cover.open(QIODevice::WriteOnly))
            cover.write(generatedCoverArt(quint32(c), 32));
    }
    const auto quoted = [](const QString& text) {
        return QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact).chopped(1).sliced(1);
    };
    const MusicLibrary& library = world->app.library();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return path;
    file.write(escaped ? R"({"tr\u0061cks": [)" : R"({"tracks": [)");
    for (qsizetype i = 0; i < library.tracks.size(); ++i) {
        const MusicTrack& track = library.tracks[i];
        file.write((i > 0 ? ",\n" : "") + QStringLiteral(R"({"id": %1, "name": %2, "artist": %3, "album": %4, )"
                                                        R"("duration": %5, "disc": %6, "number": %7, )"
                                                        R"("cloudStatus": "matched", "artwork": "covers/%8.png"})")
                                            .arg(quoted(track.id), quoted(track.name), quoted(track.artist),
                                                 quoted(track.album), QString::number(track.duration),
                                                 QString::number(track.disc), QString::number(track.number),
                                                 QString::number(i / 12 % 100))
                                            .toUtf8());
    }
    file.write(R"(], "playlists": [)");
    for (qsizetype p = 0; p < library.playlists.size(); ++p) {
        const MusicPlaylist& playlist = library.playlists[p];
        file.write((p > 0 ? ",\n" : "") + QStringLiteral(R"({"id": %1, "name": %2, "tracks": [%3]})")
                                            .arg(quoted(playlist.id), quoted(playlist.name),
                                                 playlist.trackIDs.isEmpty()
                                                     ? QString()
                                                     : QLatin1Char('"')
                                                           + playlist.trackIDs.join(QLatin1String("\", \""))
                                                           + QLatin1Char('"'))
                                            .toUtf8());
    }
    file.write(R"(], "volume": 60})");
    return path;
}

// The bytes malloc has handed out and not had back, in every arena and mapped.
double heapInUse()
{
#ifdef __GLIBC__
    const struct mallinfo2 info = ::mallinfo2();
    return double(info.uordblks + info.hblkhd);
#else
    return 0;
#endif
}

// Reading the library file of 50,000 tracks: a track at a time (0), or the whole
// file parsed at once (1), as a file that is not plainly laid out is read. "held"
// is what the library read takes in memory (tools/measure/library-read.sh gives
// the reading's peak).
void BM_ReadLibraryFile(benchmark::State& state)
{
    const QString path = libraryFile(state.range(0) == 1);
    double held = 0;
    for (auto _ : state) {
        const double before = heapInUse();
        const MusicLibraryFileResult result = readMusicLibraryFile(path);
        held = heapInUse() - before;
        const auto* library = std::get_if<MusicLibrary>(&result);
        if (!library || library->tracks.size() != libraryTracks)
            state.SkipWithError("the file was not read");
    }
    state.SetItemsProcessed(state.iterations() * libraryTracks);
    state.counters["held_MB"] = held / 1e6;
}

} // namespace

BENCHMARK(BM_ReadLibraryFile)->ArgName("whole")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadPlaylists)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadAlbums)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlaylistDetails)->ArgName("largest")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_AlbumDetails)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LibraryLoad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SimulatedAnswerAlone)->ArgName("script")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Virtual time, so the queue never waits in real time.
int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, [] {
        auto made = std::make_shared<World>();
        made->time.install();
        world = made.get();
        return std::shared_ptr<void>(made);
    });
}
