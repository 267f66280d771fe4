// Full screen's station tiles for one frame of a 200-station dial while the needle
// moves: the distances from the radio's dial and the tiles near the needle.

#include "presenters/fullscreen/FullScreenDialLayout.h"

#include "radio/DialMotion.h"
#include "radio/Lineup.h"
#include "radio/Radio.h"
#include "radio/Station.h"

#include "BenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

void BM_FullScreenDialTiles(benchmark::State& state)
{
    QList<Station> stations{Station::placeholder()};
    for (int n = 1; n < 200; ++n) {
        Station station;
        station.id = QStringLiteral("F%1").arg(n, 15, 10, QLatin1Char('0'));
        station.name = QStringLiteral("Station %1").arg(n);
        stations.append(station);
    }
    Radio radio;
    radio.lineup().setStations(stations);
    double pos = 0;
    const QSizeF area(2560, 640);
    for (auto _ : state) {
        // A frame of a glide: the needle a little farther each time.
        pos = std::fmod(pos + 0.013, 200.0);
        radio.dialMotion().setPos(pos);
        benchmark::DoNotOptimize(FullScreenDialLayout::tiles(
            radio.lineup().stations(), [&](int i) { return radio.dialMotion().dialOffset(i); }, 16.0 / 9, area));
    }
}

} // namespace

BENCHMARK(BM_FullScreenDialTiles)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
