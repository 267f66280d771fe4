// One drag step in the colour picker's square on the Custom theme with grain: the
// saturation and the brightness written through the look model (two writes, each
// saved and each telling the player), then the player's grained Custom background
// drawn again at the panel's size. Should stay under 8 ms; else the background
// must be drawn at most once a frame.

#include "look/Appearance.h"
#include "presenters/picker/ColorPickerPresenter.h"
#include "presenters/player/BackdropPresenter.h"

#include "BenchmarkMain.h"

#include <benchmark/benchmark.h>

namespace {

// The full player's card, in points.
const QSize panelSize(350, 186);

void BM_PickerSquareDragStep(benchmark::State& state)
{
    const double ratio = double(state.range(0));
    Appearance& look = Appearance::shared();
    look.setNightSwitch(false);
    look.colors().setCustomRampOn(true);
    look.colors().setCustomNoise(0.6);
    PickerModel model(PickerModel::Target::Custom, look, [] { return nullptr; });
    ColorPickerPresenter picker(model, [] {}, look);
    BackdropPresenter player(look);
    int step = 0;
    for (auto _ : state) {
        // Across the square and back, as a drag goes.
        const double x = (step * 7) % 168;
        const double y = (step * 3) % 168;
        ++step;
        picker.dragSquare(x, y);
        benchmark::DoNotOptimize(player.render(panelSize, ratio));
    }
}
BENCHMARK(BM_PickerSquareDragStep)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
