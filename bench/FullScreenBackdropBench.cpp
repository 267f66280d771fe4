// Full screen's backdrop picture: a 3000 × 3000 cover for a 2560 × 1600 screen (k =
// 16/9, one pixel a point), made off the main thread while the main thread runs
// its event loop.
//
// BM_BackdropPictureMake: the picture made on the calling thread.
// BM_BackdropPictureOffMainThread: from the ask to the picture's arrival on the
// main thread (the time reported), and the longest the main thread was held at
// once meanwhile (main_blocked_ms: the ask, each turn of the loop, the arrival).

#include "presenters/fullscreen/BackdropPictures.h"

#include "look/ImageEffects.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>

#include "BenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr double k = 1600.0 / 900.0;
const QSize screen(2560, 1600);

// A busy cover, so that scaling it down does real work.
QImage cover()
{
    QImage image(3000, 3000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x * 7) & 255, (y * 3) & 255, (x ^ y) & 255);
    }
    return image;
}

void BM_BackdropPictureMake(benchmark::State& state)
{
    const QImage image = cover();
    const double sigma = ImageEffects::blurSigma(BackdropPicture::blurRadius * k, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(BackdropPicture::make(image, screen, sigma));
}

void BM_BackdropPictureOffMainThread(benchmark::State& state)
{
    const QImage original = cover();
    double longestHold = 0;
    for (auto _ : state) {
        // Another image object each round, so that nothing is kept from the last.
        state.PauseTiming();
        const QImage image = original.copy();
        BackdropPictures pictures;
        bool ready = false;
        QObject::connect(&pictures, &BackdropPictures::pictureReady, &pictures, [&] { ready = true; });
        state.ResumeTiming();

        QElapsedTimer hold;
        hold.start();
        pictures.picture(image, QSizeF(screen), 1, k);
        longestHold = std::max(longestHold, hold.nsecsElapsed() / 1e6);
        while (!ready) {
            hold.restart();
            QCoreApplication::processEvents();
            longestHold = std::max(longestHold, hold.nsecsElapsed() / 1e6);
        }
        if (pictures.picture(image, QSizeF(screen), 1, k).isNull())
            state.SkipWithError("the picture was not kept");
    }
    state.counters["main_blocked_ms"] = longestHold;
}

} // namespace

BENCHMARK(BM_BackdropPictureMake)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BackdropPictureOffMainThread)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
