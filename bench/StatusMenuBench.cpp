// The tray's status menu of a 200-station dial whose covers are 1500 x 1500
// pictures: built (a cover is drawn only when shown, so building scales none),
// and opened again with every thumbnail drawn (each kept per cover image after
// its first drawing). Both should stay under 20 ms.

#include "look/Appearance.h"
#include "radio/Lineup.h"
#include "radio/Radio.h"
#include "radio/Station.h"
#include "sleep/SleepAlarm.h"
#include "ui/tray/TrayMenus.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include "BenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int stationCount = 200;
constexpr int coverSide = 1500;
// The side the menu draws a station's cover at.
constexpr int thumbnailSide = 18;

class QuietTray final : public TrayIcon {
public:
    bool available() const override { return false; }
    void setIcon(const QIcon&) override {}
    void setToolTip(const QString&) override {}
    void setVisible(bool) override {}
    bool isVisible() const override { return false; }
    QRect geometry() const override { return {}; }
    void setMenu(QMenu*) override {}
    void popUpMenu() override {}
};

struct World {
    Radio radio;
    SleepAlarm sleep{radio};
    QuietTray tray;
    TrayMenus bar{radio, sleep, Appearance::shared(), tray, TrayMenuActions{}};
};

World* world = nullptr;

QList<Station> stationsWithLargeCovers()
{
    QList<Station> stations;
    for (int n = 0; n < stationCount; ++n) {
        QImage cover(coverSide, coverSide, QImage::Format_RGB32);
        cover.fill(QColor::fromHsv(n * 360 / stationCount, 200, 220));
        Station station;
        station.id = QStringLiteral("%1").arg(n + 1, 16, 16, QLatin1Char('0')).toUpper();
        station.name = QStringLiteral("Station %1").arg(n + 1);
        station.customCover = cover;
        stations.append(station);
    }
    return stations;
}

// What opening the menu draws: its frame and every item's picture at the menu's size.
void drawAll(QMenu& menu)
{
    menu.adjustSize();
    benchmark::DoNotOptimize(menu.grab());
    for (QAction* action : menu.actions())
        benchmark::DoNotOptimize(action->icon().pixmap(QSize(thumbnailSide, thumbnailSide), menu.devicePixelRatioF()));
}

void BM_StatusMenuBuilt(benchmark::State& state)
{
    qsizetype items = 0;
    for (auto _ : state) {
        std::unique_ptr<QMenu> menu(world->bar.buildStatusMenu(false, false));
        items = menu->actions().size();
    }
    state.counters["items"] = double(items);
}
BENCHMARK(BM_StatusMenuBuilt)->Unit(benchmark::kMillisecond);

void BM_StatusMenuOpenedAgain(benchmark::State& state)
{
    // The first opening draws every thumbnail; the ones after reuse them.
    {
        std::unique_ptr<QMenu> first(world->bar.buildStatusMenu(false, false));
        drawAll(*first);
    }
    for (auto _ : state) {
        std::unique_ptr<QMenu> menu(world->bar.buildStatusMenu(false, false));
        drawAll(*menu);
    }
}
BENCHMARK(BM_StatusMenuOpenedAgain)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv, [] {
        auto made = std::make_shared<World>();
        made->radio.lineup().setStations(stationsWithLargeCovers());
        world = made.get();
        return made;
    });
}
