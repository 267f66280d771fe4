// What the listening record costs with a heavy year on disk: 100,000 listens over
// about 300 stations, 5,000 songs and 800 artists, in one year file. Loading reads
// and decodes every line (the launch does this once, on a worker: making the record
// only starts it); a summary runs once over the
// listens and ranks the rows (a view showing one asks every 5 s while music plays);
// the Stats page's refresh does that and draws the recap's preview.

#include "platform/time/BackgroundWork.h"
#include "platform/time/Clock.h"
#include "presenters/fullscreen/widgets/StatsWidgetPresenter.h"
#include "presenters/settings/StatsPagePresenter.h"
#include "radio/Radio.h"
#include "stats/ListeningStats.h"
#include "stats/RecapCard.h"
#include "stats/StatsFile.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include "BenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

constexpr int listenCount = 100000;
constexpr int stationCount = 300;
constexpr int songCount = 5000;
constexpr int artistCount = 800;

struct World {
    Radio radio;
    std::unique_ptr<ListeningStats> stats;
};
World* world = nullptr;

// Listens spread over this year up to now, in the order they happened: mostly whole
// songs, about one in six skipped after a few seconds.
QByteArray yearOfListens(const QTimeZone& zone)
{
    const EpochSeconds now = Clock::shared().now();
    const int year = QDateTime::fromSecsSinceEpoch(qint64(now), zone).date().year();
    const EpochSeconds first = double(QDateTime(QDate(year, 1, 1), QTime(0, 0), zone).toSecsSinceEpoch());
    const double step = (now - first) / listenCount;

    std::mt19937 random(2026);
    std::uniform_int_distribution<int> station(0, stationCount - 1);
    std::uniform_int_distribution<int> song(0, songCount - 1);
    std::uniform_real_distribution<double> whole(120, 360);
    std::uniform_real_distribution<double> skipped(5, 29);
    std::uniform_int_distribution<int> die(0, 5);

    QByteArray bytes;
    bytes.reserve(listenCount * 110);
    for (int i = 0; i < listenCount; ++i) {
        const int s = station(random);
        const int n = song(random);
        const ListenEntry entry{
            QStringLiteral("%1").arg(0x9C2E5A1F7B3D0000ULL + quint64(s), 16, 16, QLatin1Char('0')).toUpper(),
            QStringLiteral("Station %1").arg(s),
            QStringLiteral("Song %1").arg(n),
            QStringLiteral("Artist %1").arg(n * 7919 % artistCount),
            first + i * step,
            die(random) == 0 ? skipped(random) : whole(random),
        };
        bytes += StatsFile::encode(entry);
    }
    return bytes;
}

void BM_LoadEntries(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(world->stats->loadEntries());
    state.SetItemsProcessed(state.iterations() * listenCount);
}

void BM_Create(benchmark::State& state)
{
    for (auto _ : state) {
        auto stats = std::make_unique<ListeningStats>(world->radio, world->stats->folder(), world->stats->timeZone());
        state.PauseTiming();
        stats.reset();  // waits for its load
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
    }
}

void BM_Summarize(benchmark::State& state)
{
    const QList<ListenEntry>& entries = world->stats->entries();
    const QTimeZone zone = world->stats->timeZone();
    for (auto _ : state)
        benchmark::DoNotOptimize(Stats::summarize(entries, zone));
    state.SetItemsProcessed(state.iterations() * entries.size());
}

void BM_SummaryForYear(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(world->stats->summaryForPeriod(ListeningStats::Period::Year));
    state.SetItemsProcessed(state.iterations() * world->stats->entries().size());
}

// The stats corner widget's summary, worked out at each change of the record.
void BM_StatsWidget(benchmark::State& state)
{
    const auto period = static_cast<StatsWidgetPeriod>(state.range(0));
    const QTimeZone zone = world->stats->timeZone();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            world->stats->summarySince(statsPeriodStart(period, Clock::shared().now(), zone)));
    state.SetItemsProcessed(state.iterations() * world->stats->entries().size());
}

// The recap card with a top song whose title is this many characters, at the
// preview's scale (1) or the export's (3): a record may hold any title, and the card
// must cost the same whatever it holds. Arguments: the title's length, the scale.
void BM_RecapCardLongTitle(benchmark::State& state)
{
    StatsSummary summary;
    summary.seconds = 7200;
    summary.plays = 40;
    summary.days = 3;
    const QString title(qsizetype(state.range(0)), QLatin1Char('x'));
    summary.stations = {{QStringLiteral("P1"), QStringLiteral("Jazz FM"), QString(), 7200, 40}};
    summary.songs = {{title, title, QStringLiteral("Ann"), 7200, 40}};
    summary.artists = {{QStringLiteral("Ann"), QStringLiteral("Ann"), QString(), 7200, 40}};
    const StatsPagePresenter::RecapCardValue card{2026, summary, QImage()};
    for (auto _ : state) {
        const QImage picture = state.range(1) == 3
            ? StatsPagePresenter::renderExport(card)
            : renderRecapCard(card.year, card.summary, card.topCover, Qt::black, StatsPagePresenter::previewScale);
        benchmark::DoNotOptimize(picture);
    }
}

// What the Stats page costs the main thread at a statistics tick: taking the record's
// snapshot, then, once the summaries come back from the worker (not timed), the
// rows (the recap's preview is drawn on a worker). Argument: the period (0 month,
// 1 year, 2 all).
void BM_StatsPageRefresh(benchmark::State& state)
{
    StatsPagePresenter page(world->radio.lineup(), *world->stats);
    bool applied = false;
    QObject::connect(&page, &StatsPagePresenter::changed, [&applied] { applied = true; });
    page.choosePeriod(int(state.range(0)));
    const auto applyWhenBack = [&applied] {
        while (!applied)
            QCoreApplication::processEvents();
    };
    BackgroundWork::pool().waitForDone();
    applyWhenBack();
    for (auto _ : state) {
        applied = false;
        page.refresh();
        state.PauseTiming();
        BackgroundWork::pool().waitForDone();
        state.ResumeTiming();
        applyWhenBack();
        benchmark::DoNotOptimize(page.stationRows());
        benchmark::DoNotOptimize(page.songRows());
        benchmark::DoNotOptimize(page.artistRows());
    }
}

} // namespace

BENCHMARK(BM_StatsPageRefresh)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_RecapCardLongTitle)
    ->Unit(benchmark::kMillisecond)
    ->Args({64 * 1024, 1})
    ->Args({1024 * 1024, 1})
    ->Args({1024 * 1024, 3});
BENCHMARK(BM_LoadEntries)->Unit(benchmark::kMillisecond);
// Each round also waits (untimed) for the load it started: few rounds.
BENCHMARK(BM_Create)->Unit(benchmark::kMicrosecond)->Iterations(10);
BENCHMARK(BM_Summarize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryForYear)->Unit(benchmark::kMillisecond);
// The last 7 days, the last month and all time (the widget works the last out on
// the thread pool: it takes longer than a frame).
BENCHMARK(BM_StatsWidget)
    ->Arg(int(StatsWidgetPeriod::Week))
    ->Arg(int(StatsWidgetPeriod::Month))
    ->Arg(int(StatsWidgetPeriod::All))
    ->Unit(benchmark::kMillisecond);

// The year file is written in the private data folder before the record is made.
int main(int argc, char** argv)
{
    // The recap's preview draws text: an application with fonts.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return runBenchmarks(argc, argv, [] {
        auto made = std::make_shared<World>();
        const QString folder = ListeningStats::defaultFolder();
        QDir().mkpath(folder);
        // A zone with summer time, as most users have, whatever this machine runs on.
        QTimeZone zone(QByteArrayLiteral("Europe/Berlin"));
        if (!zone.isValid())
            zone = QTimeZone::systemTimeZone();
        const QString path = folder + QLatin1Char('/') + StatsFile::fileName(Clock::shared().now(), zone);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(yearOfListens(zone));
        file.close();
        made->stats = std::make_unique<ListeningStats>(made->radio, folder, zone);
        made->stats->flush();
        while (!made->stats->loaded())
            QCoreApplication::processEvents();
        world = made.get();
        return std::shared_ptr<void>(made);
    });
}
