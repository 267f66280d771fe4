// Matching a typed or spoken text against 500 stations on three dials, their
// spoken variants included: the whole query, from the radio's dials and library
// to the list of matches. The variants of a name are kept once made, so the
// uncached case measures a name seen for the first time.
//
// Arguments: the text (0 a spelled number, 1 initials, 2 a hyphen-free name,
// 3 nothing matches).

#include "intents/SpokenName.h"
#include "intents/StationEntity.h"
#include "music/PlaylistInfo.h"
#include "radio/Dial.h"
#include "radio/Radio.h"
#include "radio/StationList.h"

#include "BenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int stationCount = 500;

// Three capitals from a number: "KXR" and its kin.
QString initials(int n)
{
    return QString(QChar(u'A' + n % 26)) + QChar(u'A' + n / 26 % 26) + QChar(u'A' + n / 676 % 26);
}

// Names with numbers, initials and hyphens.
QString stationName(int i)
{
    switch (i % 5) {
    case 0:
        return QStringLiteral("%1 Jazz %2").arg(initials(i)).arg(i % 120);
    case 1:
        return QStringLiteral("Lo-Fi %1").arg(i);
    case 2:
        return QStringLiteral("%1 %2.%3 FM").arg(initials(i)).arg(88 + i % 20).arg(i % 10);
    case 3:
        return QStringLiteral("Morning Mix %1").arg(i);
    default:
        return QStringLiteral("The 24-Hour Drive %1").arg(i);
    }
}

std::unique_ptr<Radio> radio;

std::shared_ptr<void> setUp()
{
    radio = std::make_unique<Radio>();
    QList<PlaylistInfo> playlists;
    QList<Dial> dials{Dial{QStringLiteral("D1"), QStringLiteral("One"), {}, {}},
                      Dial{QStringLiteral("D2"), QStringLiteral("Two"), {}, {}},
                      Dial{QStringLiteral("D3"), QStringLiteral("Three"), {}, {}}};
    for (int i = 0; i < stationCount; ++i) {
        const QString id = QStringLiteral("%1").arg(i + 1, 16, 16, QChar(u'0')).toUpper();
        playlists.append(PlaylistInfo{id, stationName(i), 10});
        dials[i % 3].stations.append(id);
        // Some stations on two dials.
        if (i % 7 == 0)
            dials[(i + 1) % 3].stations.append(id);
    }
    radio->stationList().library().setAllPlaylists(playlists);
    radio->stationList().setDials(dials);
    return std::shared_ptr<void>(nullptr, [](void*) { radio.reset(); });
}

const char* const texts[] = {"ninety nine", "F.A.A", "lo fi 24", "no such station"};

void BM_MatchStations(benchmark::State& state)
{
    const QString text = QString::fromUtf8(texts[state.range(0)]);
    qsizetype found = 0;
    for (auto _ : state) {
        const QList<StationEntity> matches = StationQuery::entitiesMatching(radio.get(), text);
        found = matches.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["matches"] = double(found);
}
BENCHMARK(BM_MatchStations)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_SpokenVariantsOfANewName(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state) {
        ++i;
        benchmark::DoNotOptimize(spokenVariants(QStringLiteral("%1 Lo-Fi %2").arg(initials(i)).arg(i)));
    }
}
BENCHMARK(BM_SpokenVariantsOfANewName)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, setUp);
}
