// Peak memory of twelve very large covers (5,700 px PNGs) taken as the user's own
// pictures through the radio's path: each file decoded to the cover's size, then
// cropped to the square cover the station keeps. Reports the process's peak resident
// size (getrusage) and what the twelve kept covers weigh.
//
// Arguments: decode (0: the whole picture, then scaled, as before; 1: straight to size).
//
// Also the time CoverImage::compact takes for artwork that is kept as it came.

#include "music/CoverImage.h"
#include "radio/CoversStore.h"

#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include "BenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int pictureSide = 5700;
constexpr int pictures = 12;

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Twelve busy pictures, so that the PNGs are as big as photographs make them. Made
// in a child process, so that making them does not count in this one's peak.
QStringList makePictures(const QTemporaryDir& folder)
{
    QStringList paths;
    for (int n = 0; n < pictures; ++n)
        paths.append(folder.filePath(QStringLiteral("cover%1.png").arg(n)));
    const pid_t child = fork();
    if (child != 0) {
        int status = 0;
        waitpid(child, &status, 0);
        return paths;
    }
    QImage picture(pictureSide, pictureSide, QImage::Format_RGB32);
    for (int n = 0; n < pictures; ++n) {
        for (int y = 0; y < pictureSide; ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < pictureSide; ++x)
                line[x] = qRgb((x * 7 + n) & 255, (y * 3) & 255, ((x ^ y) + n) & 255);
        }
        picture.save(paths[n], "PNG", 90);
    }
    _exit(0);
}

void BM_TwelveLargeCovers(benchmark::State& state)
{
    const bool straightToSize = state.range(0) != 0;
    QTemporaryDir folder;
    const QStringList paths = makePictures(folder);
    const double before = peakMegabytes();
    qint64 keptBytes = 0;
    for (auto _ : state) {
        QList<QImage> kept;
        for (const QString& path : paths) {
            QImage image;
            if (straightToSize) {
                image = CoverImage::readFile(path);
            } else {
                QImageReader reader(path);
                reader.setAutoTransform(true);
                image = reader.read();
            }
            kept.append(CoversStore::squareCrop(image, CoversStore::coverSize));
        }
        keptBytes = 0;
        for (const QImage& image : kept)
            keptBytes += image.sizeInBytes();
        benchmark::DoNotOptimize(kept);
    }
    state.counters["peak_rss_MB"] = peakMegabytes();
    state.counters["peak_before_MB"] = before;
    state.counters["kept_MB"] = double(keptBytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_TwelveLargeCovers)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

// A playlist's artwork that comes at cover size, as a library serves it: kept as
// its bytes by CoverImage::compact. The time of one compact.
void BM_CompactCoverSizedArtwork(benchmark::State& state)
{
    const int side = CoverImage::largestCoverSide;
    QImage picture(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < side; ++x)
            line[x] = qRgb(x * 255 / side, y * 255 / side, 128);
    }
    const std::optional<QByteArray> bytes = CoverImage::compress(picture);
    if (!bytes || bytes->size() > CoverImage::compactBytes) {
        state.SkipWithError("the artwork is no cover-sized picture of few bytes");
        return;
    }
    for (auto _ : state) {
        const QByteArray kept = CoverImage::compact(*bytes);
        if (kept.constData() != bytes->constData()) {
            state.SkipWithError("compact made new bytes of cover-sized artwork");
            return;
        }
        benchmark::DoNotOptimize(kept);
    }
    state.counters["artwork_KB"] = double(bytes->size()) / 1024.0;
}
BENCHMARK(BM_CompactCoverSizedArtwork)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
