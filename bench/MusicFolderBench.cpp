// What reading a music folder costs: a generated folder of 5,000 small tagged WAV
// files in 50 subfolders. TagLib reading every file alone, the first scan (no tag
// cache: every file opened), a rescan of a folder read before (the cache in
// memory: only the folder walked and each file's size and time read) and the first
// scan of a new run (the cache read from its file). Files sit in the system's
// file cache throughout: "cold" means no tag cache, not a cold disk.

#include "music/simulated/MusicFolder.h"

#include "support/AudioFileMaker.h"

#include <QDir>
#include <QTemporaryDir>

#include "BenchmarkMain.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int fileCount = 5000;
constexpr int folderCount = 50;

struct GeneratedFolder {
    QTemporaryDir root;
    QStringList files;

    QString music() const { return root.filePath(QStringLiteral("music")); }
    QString cacheFile() const { return root.filePath(QStringLiteral("tags.json")); }
};

GeneratedFolder* generated = nullptr;

std::shared_ptr<void> generate()
{
    auto folder = std::make_shared<GeneratedFolder>();
    const QByteArray wav = AudioFileMaker::wavBytes(0.1);
    for (int i = 0; i < fileCount; ++i) {
        const QString sub = QStringLiteral("%1/Station %2").arg(folder->music()).arg(i % folderCount);
        QDir().mkpath(sub);
        const QString path = QStringLiteral("%1/%2 Song.wav").arg(sub).arg(i, 4, 10, QLatin1Char('0'));
        AudioFileMaker::writeFile(path, wav);
        AudioFileMaker::writeTags(path, {{QStringLiteral("TITLE"), QStringLiteral("Song %1").arg(i)},
                                         {QStringLiteral("ARTIST"), QStringLiteral("Artist %1").arg(i % 300)},
                                         {QStringLiteral("ALBUM"), QStringLiteral("Album %1").arg(i / 12)},
                                         {QStringLiteral("TRACKNUMBER"), QString::number(i % 12 + 1)}});
        folder->files.append(path);
    }
    generated = folder.get();
    return folder;
}

void BM_TagLibReadAlone(benchmark::State& state)
{
    TagLibReader reader;
    for (auto _ : state) {
        int tracks = 0;
        for (const QString& file : std::as_const(generated->files))
            tracks += reader.read(file).has_value();
        benchmark::DoNotOptimize(tracks);
    }
}

void BM_ColdScan(benchmark::State& state)
{
    for (auto _ : state) {
        QFile::remove(generated->cacheFile());
        MusicFolder folder(generated->music(), generated->cacheFile(), std::make_shared<TagLibReader>());
        const MusicLibrary library = folder.scan();
        if (library.tracks.size() != fileCount)
            state.SkipWithError("not every file became a track");
    }
}

void BM_WarmRescan(benchmark::State& state)
{
    MusicFolder folder(generated->music(), generated->cacheFile(), std::make_shared<TagLibReader>());
    folder.scan();
    for (auto _ : state)
        benchmark::DoNotOptimize(folder.scan());
}

void BM_NewRunScanFromCacheFile(benchmark::State& state)
{
    MusicFolder(generated->music(), generated->cacheFile(), std::make_shared<TagLibReader>()).scan();
    for (auto _ : state) {
        MusicFolder folder(generated->music(), generated->cacheFile(), std::make_shared<TagLibReader>());
        benchmark::DoNotOptimize(folder.scan());
    }
}

} // namespace

BENCHMARK(BM_TagLibReadAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ColdScan)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WarmRescan)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NewRunScanFromCacheFile)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, generate);
}
