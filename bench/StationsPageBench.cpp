// The Stations page on a library of 1,000 playlists and 5,000 albums: a
// keystroke in its search (both lists filtered afresh), a batch of twelve
// covers reaching the add list's rows, and the page opened in the settings
// window and drawn once. Aims: under 5 ms, 2 ms and 150 ms.

#include "platform/files/Defaults.h"
#include "platform/desktop/LoginItem.h"
#include "music/MusicBridge.h"
#include "platform/time/Scheduler.h"
#include "presenters/panel/PlayerWindowState.h"
#include "presenters/settings/AddListModel.h"
#include "presenters/settings/AlbumArt.h"
#include "presenters/settings/SettingsModel.h"
#include "radio/Radio.h"
#include "radio/StationList.h"
#include "sleep/SleepAlarm.h"
#include "stats/ListeningStats.h"
#include "ui/windows/SettingsWindow.h"

#include <QApplication>
#include <QQuickWidget>
#include <QtQml/qqmlextensionplugin.h>

#include "BenchmarkMain.h"

#include <benchmark/benchmark.h>

Q_IMPORT_QML_PLUGIN(MivaroPlugin)
Q_IMPORT_QML_PLUGIN(Mivaro_PresentersPlugin)

namespace {

class NoLoginItem final : public LoginItem {
public:
    Status status() const override { return Status::NotRegistered; }
    std::optional<QString> setRegistered(bool) override { return std::nullopt; }
};

QList<PlaylistInfo> playlists()
{
    QList<PlaylistInfo> list;
    for (int i = 0; i < 1000; ++i)
        list.append({QStringLiteral("%1").arg(i + 1, 16, 16, QLatin1Char('0')), QStringLiteral("Playlist Mix %1").arg(i), 20});
    return list;
}

QList<AlbumInfo> albums()
{
    QList<AlbumInfo> list;
    for (int i = 0; i < 5000; ++i)
        list.append({QStringLiteral("album:%1").arg(i, 16, 16, QLatin1Char('0')), QStringLiteral("Album Title %1").arg(i),
                     QStringLiteral("Artist %1").arg(i % 700), 11, QStringLiteral("T%1").arg(i)});
    return list;
}

void BM_AddListKeystroke(benchmark::State& state)
{
    const AddListLibrary library(playlists(), albums());
    const QStringList selected{QStringLiteral("0000000000000001")};
    const QString typed = QStringLiteral("artist 12");
    qsizetype length = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(library.content(selected, typed.left(length), AddListKind::Playlists));
        length = length % typed.size() + 1;
    }
}
BENCHMARK(BM_AddListKeystroke)->Unit(benchmark::kMillisecond);

// The main thread's part of a batch: each arrival changes its own row.
void BM_CoverBatchArrival(benchmark::State& state)
{
    Radio radio;
    radio.stationList().library().setAllAlbums(albums());
    AlbumArt art(MusicBridge::shared(), Scheduler::shared());
    AddListModel list(radio.stationList(), art);
    list.setKind(AddListKind::Albums);
    QStringList batch;
    for (int i = 0; i < AlbumArt::batchSize; ++i)
        batch << radio.stationList().library().allAlbums().at(2500 + i).id;
    for (auto _ : state) {
        for (const QString& id : batch)
            Q_EMIT art.arrived(id);
    }
}
BENCHMARK(BM_CoverBatchArrival)->Unit(benchmark::kMicrosecond);

void BM_StationsPageOpening(benchmark::State& state)
{
    Radio radio;
    radio.stationList().library().setAllPlaylists(playlists());
    radio.stationList().library().setAllAlbums(albums());
    NoLoginItem login;
    PlayerWindowState playerWindow;
    SettingsModel model{login, Defaults::standard(), [] { return true; }};
    SleepAlarm sleep{radio};
    ListeningStats stats{radio};
    for (auto _ : state) {
        model.setPage(SettingsPage::Stations);
        SettingsWindow window(radio, playerWindow, model, SettingsActions(), Defaults::standard(), sleep, stats, nullptr);
        window.showInFront();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window.view()->grabFramebuffer());
        state.PauseTiming();
        window.hide();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StationsPageOpening)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
