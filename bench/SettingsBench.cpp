// The settings window: a keystroke in its search (the hits and their rows made
// afresh, as the results list asks), its first opening (the window, its views
// and the General page drawn once), a switch between two built pages, drawn, and
// an opening on the Stats page of a window made ahead (hidden, its view made on
// the General page), drawn once: what the main thread does between the signal
// and the first frame. Aims: under 1 ms, 300 ms, 50 ms and 16 ms.

#include "platform/desktop/LoginItem.h"
#include "platform/files/Defaults.h"
#include "presenters/panel/PlayerWindowState.h"
#include "presenters/settings/SettingsModel.h"
#include "radio/Radio.h"
#include "sleep/SleepAlarm.h"
#include "stats/ListeningStats.h"
#include "ui/windows/SettingsWindow.h"

#include <QApplication>
#include <QQuickWidget>
#include <QtQml/qqmlextensionplugin.h>

#include "BenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(MivaroPlugin)
Q_IMPORT_QML_PLUGIN(Mivaro_PresentersPlugin)

namespace {

class NoLoginItem final : public LoginItem {
public:
    Status status() const override { return Status::NotRegistered; }
    std::optional<QString> setRegistered(bool) override { return std::nullopt; }
};

struct World {
    Radio radio;
    PlayerWindowState playerWindow;
    NoLoginItem login;
    SettingsModel model{login, Defaults::standard(), [] { return true; }};
    SleepAlarm sleep{radio};
    ListeningStats stats{radio};
};

World* world = nullptr;

// Shows the window and draws it once.
void draw(SettingsWindow& window)
{
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(window.view()->grabFramebuffer());
}

void BM_SearchKeystroke(benchmark::State& state)
{
    const QString typed = QStringLiteral("alarm fade");
    qsizetype length = 1;
    for (auto _ : state) {
        world->model.setQuery(typed.left(length));
        benchmark::DoNotOptimize(world->model.results());
        length = length % typed.size() + 1;
    }
    world->model.setQuery(QString());
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMicrosecond);

void BM_SettingsFirstOpening(benchmark::State& state)
{
    for (auto _ : state) {
        world->model.setPage(SettingsPage::General);
        SettingsWindow window(world->radio, world->playerWindow, world->model, SettingsActions(),
                              Defaults::standard(), world->sleep, world->stats, nullptr);
        window.showInFront();
        draw(window);
        state.PauseTiming();
        window.hide();
        state.ResumeTiming();
    }
}
// The process's very first opening (the views' types made), then later ones.
BENCHMARK(BM_SettingsFirstOpening)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SettingsFirstOpening)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SettingsPageSwitch(benchmark::State& state)
{
    SettingsWindow window(world->radio, world->playerWindow, world->model, SettingsActions(),
                          Defaults::standard(), world->sleep, world->stats, nullptr);
    window.showInFront();
    draw(window);
    bool general = false;
    for (auto _ : state) {
        world->model.setPage(general ? SettingsPage::General : SettingsPage::Keyboard);
        draw(window);
        general = !general;
    }
}
BENCHMARK(BM_SettingsPageSwitch)->Unit(benchmark::kMillisecond);

void BM_SettingsMadeAheadOpenedOnStats(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        world->model.setPage(SettingsPage::General);
        auto window = std::make_unique<SettingsWindow>(world->radio, world->playerWindow, world->model,
                                                       SettingsActions(), Defaults::standard(), world->sleep,
                                                       world->stats, nullptr);
        window->prepare();
        while (!window->viewReady())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        state.ResumeTiming();
        world->model.setPage(SettingsPage::Stats);
        window->showInFront();
        draw(*window);
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SettingsMadeAheadOpenedOnStats)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv, [] {
        auto made = std::make_shared<World>();
        world = made.get();
        return made;
    });
}
