// The clock recomputes everything on every call (views call nowPlaying whenever they
// draw), so these measure the whole path: flag read, shuffles, walk.
//
// Arguments: track count, shuffle (0 off, 1 on).

#include "platform/files/Defaults.h"
#include "radio/Station.h"

#include <QCoreApplication>

#include "BenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

Station benchStation(int tracks)
{
    Station station;
    station.id = QStringLiteral("9C2E5A1F7B3D4E60");
    station.name = QStringLiteral("Bench");
    station.trackNames.reserve(tracks);
    station.artists.reserve(tracks);
    station.durations.reserve(tracks);
    for (int i = 0; i < tracks; ++i) {
        station.trackNames.append(QStringLiteral("Song %1").arg(i));
        station.artists.append(QStringLiteral("Artist %1").arg(i % 97));
        // Every 50th song unplayable, the rest 2 to 6 minutes.
        station.durations.append(i % 50 == 49 ? 0.0 : 120.0 + (i * 7919 % 240));
    }
    return station;
}

void setShuffle(const benchmark::State& state)
{
    Defaults::standard().setBool(QStringLiteral("shuffleStations"), state.range(1) != 0);
}

// Dates spread over many cycles, so no two iterations ask the same question.
EpochSeconds dateFor(std::int64_t iteration)
{
    return 1.7e9 + static_cast<double>(iteration % 100000) * 3571.3;
}

void BM_NowPlaying(benchmark::State& state)
{
    const Station station = benchStation(static_cast<int>(state.range(0)));
    setShuffle(state);
    std::int64_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(station.nowPlaying(dateFor(i++)));
    state.SetItemsProcessed(state.iterations());
}

void BM_UpNext10(benchmark::State& state)
{
    const Station station = benchStation(static_cast<int>(state.range(0)));
    setShuffle(state);
    std::int64_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(station.upNext(10, dateFor(i++)));
    state.SetItemsProcessed(state.iterations());
}

void BM_ClockTime(benchmark::State& state)
{
    const Station station = benchStation(static_cast<int>(state.range(0)));
    setShuffle(state);
    std::int64_t i = 0;
    for (auto _ : state) {
        // Spread over the whole station: the search for the track stops at its slot.
        const int track = static_cast<int>((i * 7919) % state.range(0));
        benchmark::DoNotOptimize(station.clockTime(track, dateFor(i++), 12.5));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_SeededShuffle(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const QString id = QStringLiteral("9C2E5A1F7B3D4E60");
    qint64 cycle = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(seededShuffle(n, id, cycle++));
    state.SetItemsProcessed(state.iterations() * n);
}

void stationArgs(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({"tracks", "shuffle"});
    for (int tracks : {100, 10000, 100000}) {
        for (int shuffle : {0, 1})
            bench->Args({tracks, shuffle});
    }
}

} // namespace

BENCHMARK(BM_NowPlaying)->Apply(stationArgs);
BENCHMARK(BM_UpNext10)->Apply(stationArgs);
BENCHMARK(BM_ClockTime)->Apply(stationArgs);
BENCHMARK(BM_SeededShuffle)->Arg(100)->Arg(10000)->Arg(100000);

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
