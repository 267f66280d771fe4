// One frame of the live pill beside the tray icon, as its window paints it at
// scale 2: the capsule, the stop, the radio with its dot and a 200-character
// title scrolling with its faded edges. Should stay under 1 ms; a 10,000-character
// title should not stall it either. And one frame of the scrolling song alone, the
// window's frame while the capsule stands.

#include "ui/tray/LivePillPainter.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "BenchmarkMain.h"

#include <benchmark/benchmark.h>

namespace {

constexpr double scale = 2;

void BM_LivePillFrame(benchmark::State& state)
{
    LivePillFace face;
    face.text = QString::fromUtf8("So What – Miles Davis ").repeated(500).left(state.range(0));
    face.running = true;
    face.musicPlaying = true;
    face.live = true;
    LivePillPainter painter;
    QImage frame(QSize(int(172 * scale), int(24 * scale)), QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(scale);
    double now = referenceDate + 1000;
    for (auto _ : state) {
        // A new moment each frame: the song has moved on.
        now += 1.0 / 30;
        frame.fill(Qt::transparent);
        QPainter p(&frame);
        painter.paint(p, QSizeF(172, 24), face, now, scale);
        p.end();
        benchmark::DoNotOptimize(frame.bits());
    }
    state.counters["scrolls"] = painter.songScrolls() ? 1 : 0;
}
// The title's length in characters: a long one, and a bad one.
BENCHMARK(BM_LivePillFrame)->Arg(200)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One frame of the scrolling song alone, as the window paints it while the capsule
// stands, at scale 1 and 2.
void BM_LivePillSongFrame(benchmark::State& state)
{
    LivePillFace face;
    face.text = QString::fromUtf8("So What (Legacy Edition, Remastered 2009) [Live at the Village Vanguard]");
    face.running = true;
    face.musicPlaying = true;
    face.live = true;
    LivePillPainter painter;
    const double ratio = double(state.range(0));
    QImage store(QSize(int(172 * ratio), int(24 * ratio)), QImage::Format_RGB32);
    store.setDevicePixelRatio(ratio);
    double now = referenceDate + 1000;
    {
        QPainter p(&store);
        painter.paint(p, QSizeF(172, 24), face, now, ratio);
    }
    for (auto _ : state) {
        now += 1.0 / 24;
        QPainter p(&store);
        painter.paintSong(p, QSizeF(172, 24), face, now, ratio);
        p.end();
        benchmark::DoNotOptimize(store.bits());
    }
}
BENCHMARK(BM_LivePillSongFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
