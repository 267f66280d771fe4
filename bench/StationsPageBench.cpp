// The Stations page on a library of 1,000 playlists and 5,000 albums: a
// keystroke in its search (both lists filtered afresh), a batch of twelve
// covers reaching the add list's rows, the page opened in the settings
// window and drawn once, and so with all 1,000 playlists stations of the dial
// (with the station rows the page made: only those near its view). Aims: under
// 5 ms, 2 ms, 150 ms and 150 ms. Then the memory a settings window made ahead
// (hidden, its view made on the page given) holds with 0 or 1,000 stations whose
// mosaics share 100 covers: run each alone (--benchmark_filter=Held/1000/1) so
// no freed memory of another is reused; the aim is under 50 KB a station.

#include "platform/files/Defaults.h"
#include "platform/desktop/LoginItem.h"
#include "music/MusicBridge.h"
#include "platform/time/Scheduler.h"
#include "presenters/panel/PlayerWindowState.h"
#include "presenters/settings/AddListModel.h"
#include "presenters/settings/AlbumArt.h"
#include "presenters/settings/SettingsModel.h"
#include "presenters/settings/StationListModel.h"
#include "look/Appearance.h"
#include "radio/CoversStore.h"
#include "radio/Radio.h"
#include "radio/StationList.h"
#include "sleep/SleepAlarm.h"
#include "stats/ListeningStats.h"
#include "ui/windows/SettingsWindow.h"

#include <QApplication>
#include <QFile>
#include <QQuickItem>
#include <QQuickWidget>
#include <QtQml/qqmlextensionplugin.h>

#include "BenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <memory>

#include <unistd.h>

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

// A library of 1,000 playlists and 5,000 albums, the first `stations` playlists
// the dial's stations, their mosaics sharing 100 covers when `covered`; the
// settings window's model and what its pages read.
struct Library {
    explicit Library(qsizetype stations, bool covered = false)
    {
        radio.stationList().library().setAllPlaylists(playlists());
        radio.stationList().library().setAllAlbums(albums());
        QStringList ids;
        for (qsizetype i = 0; i < stations; ++i)
            ids << radio.stationList().library().allPlaylists().at(i).id;
        radio.stationList().setDials({Dial{QStringLiteral("A"), QStringLiteral("Morning"), ids, std::nullopt}});
        radio.stationList().setDialID(QStringLiteral("A"));
        radio.stationList().setSelectedIDs(ids);
        if (!covered || stations == 0)
            return;
        QList<QImage> covers;
        for (int i = 0; i < 100; ++i) {
            QImage cover(CoversStore::coverSize, CoversStore::coverSize, QImage::Format_RGB32);
            cover.fill(QColor::fromHsv(i * 3, 200, 200));
            covers << cover;
        }
        QList<Station> list = radio.stationList().selectedStations();
        for (qsizetype i = 0; i < list.size(); ++i)
            list[i].autoCover = StationMosaic::fromArtworks(
                {covers.at(i % 100), covers.at((i + 7) % 100), covers.at((i + 13) % 100), covers.at((i + 31) % 100)});
        radio.lineup().setStations(list);
    }
    std::unique_ptr<SettingsWindow> window()
    {
        return std::make_unique<SettingsWindow>(radio, playerWindow, model, SettingsActions(), Defaults::standard(),
                                                sleep, stats, nullptr);
    }

    Radio radio;
    NoLoginItem login;
    PlayerWindowState playerWindow;
    SettingsModel model{login, Defaults::standard(), [] { return true; }};
    SleepAlarm sleep{radio};
    ListeningStats stats{radio};
};

// The Stations page opened and drawn once: the station rows it made.
int openStationsPage(benchmark::State& state, Library& library)
{
    int rowsMade = 0;
    for (auto _ : state) {
        library.model.setPage(SettingsPage::Stations);
        const std::unique_ptr<SettingsWindow> window = library.window();
        window->showInFront();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window->view()->grabFramebuffer());
        state.PauseTiming();
        // Along the visual tree: a list's rows have no object parent.
        rowsMade = 0;
        QList<QQuickItem*> items{window->view()->rootObject()};
        while (!items.isEmpty()) {
            const QQuickItem* item = items.takeLast();
            rowsMade += item->objectName().startsWith(QLatin1String("station-")) ? 1 : 0;
            items += item->childItems();
        }
        window->hide();
        state.ResumeTiming();
    }
    return rowsMade;
}

void BM_StationsPageOpening(benchmark::State& state)
{
    Library library(0);
    openStationsPage(state, library);
}
BENCHMARK(BM_StationsPageOpening)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StationsPageOpeningThousandStations(benchmark::State& state)
{
    Library library(1000);
    state.counters["station rows made"] = openStationsPage(state, library);
}
BENCHMARK(BM_StationsPageOpeningThousandStations)->Unit(benchmark::kMillisecond)->Iterations(5);

// A library load reaching the Stations page's rows with 1,000 stations on the dial
// and in the lineup (as once the dial is shown): the playlists' counts change, then
// the albums, and the rows follow each. Run
// under callgrind for the instructions (tools/measure/station-rows.sh).
void BM_StationRowsFollowALibraryLoad(benchmark::State& state)
{
    Library library(1000, true);
    StationListModel rows(library.radio.lineup(), library.radio.stationList(), Appearance::shared());
    QList<PlaylistInfo> recounted = playlists();
    QList<AlbumInfo> albumsNow = albums();
    int load = 0;
    for (auto _ : state) {
        ++load;
        for (PlaylistInfo& playlist : recounted)
            playlist.count = 20 + load % 2;
        albumsNow.first().count = 11 + load % 2;
        library.radio.stationList().library().setAllPlaylists(recounted);
        library.radio.stationList().library().setAllAlbums(albumsNow);
    }
    state.counters["rows"] = rows.stationCount();
}
BENCHMARK(BM_StationRowsFollowALibraryLoad)->Unit(benchmark::kMillisecond)->Iterations(4);

// The process's resident memory in KB.
double residentKB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / 1024 : 0;
}

// Arguments: stations on the dial, and the page (0 General, 1 Stations).
void BM_SettingsMadeAheadHeld(benchmark::State& state)
{
    Library library(state.range(0), true);
    library.model.setPage(state.range(1) == 1 ? SettingsPage::Stations : SettingsPage::General);
    QCoreApplication::processEvents();
    double held = 0;
    for (auto _ : state) {
        const double before = residentKB();
        const std::unique_ptr<SettingsWindow> window = library.window();
        window->prepare();
        while (!window->viewReady())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        QCoreApplication::processEvents();
        held = residentKB() - before;
    }
    state.counters["MB held"] = held / 1024;
}
BENCHMARK(BM_SettingsMadeAheadHeld)->Args({0, 0})->Args({1000, 0})->Args({0, 1})->Args({1000, 1})
    ->Unit(benchmark::kMillisecond)->Iterations(1);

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
