// How long after switching on the simulated Music app receives the play command, on
// the real clock, the Qt scheduler and a Music queue of its own: the main thread's
// tune, the queue's hand-over, and (with a fade) the two volume scripts first.
//
// Arguments: fade (0 none, 1 the default second).

#include "music/MusicBridge.h"
#include "music/MusicQueue.h"
#include "music/simulated/MusicLibrary.h"
#include "music/simulated/SimulatedMusicApp.h"
#include "platform/time/Clock.h"
#include "platform/files/Defaults.h"
#include "radio/Lineup.h"
#include "radio/Radio.h"
#include "radio/RadioDefaults.h"
#include "radio/Station.h"
#include "radio/Tuner.h"

#include <QCoreApplication>

#include "BenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

using Steady = std::chrono::steady_clock;

const QString stationID = QStringLiteral("F000000000000001");

// Notes when a play and a pause reach Music.
class WatchedMusic final : public ScriptHost {
public:
    explicit WatchedMusic(SimulatedMusicApp& app) : m_app(app) {}

    ScriptOutcome run(const QString& source) override
    {
        if (source.contains(QLatin1String("\n    play "))) {
            m_playAt.store(Steady::now().time_since_epoch().count());
            ++m_plays;
        } else if (source == QLatin1String("tell application \"Music\" to pause")) {
            ++m_pauses;
        }
        return m_app.run(source);
    }

    int plays() const { return m_plays.load(); }
    int pauses() const { return m_pauses.load(); }
    Steady::time_point playAt() const { return Steady::time_point(Steady::duration(m_playAt.load())); }

private:
    SimulatedMusicApp& m_app;
    std::atomic<int> m_plays = 0;
    std::atomic<int> m_pauses = 0;
    std::atomic<Steady::rep> m_playAt = 0;
};

MusicLibrary benchLibrary()
{
    MusicLibrary library;
    MusicPlaylist playlist{stationID, QStringLiteral("Bench FM"), {}, {}};
    for (int i = 1; i <= 30; ++i) {
        MusicTrack track;
        track.id = QStringLiteral("A%1").arg(i, 15, 10, QLatin1Char('0'));
        track.name = QStringLiteral("Song %1").arg(i);
        track.artist = QStringLiteral("Band");
        track.album = QStringLiteral("Album");
        track.duration = 180 + i;
        library.tracks.append(track);
        playlist.trackIDs.append(track.id);
    }
    library.playlists.append(playlist);
    return library;
}

// Runs the main thread's events until done says so.
template <typename Done>
void pumpUntil(Done done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void BM_SwitchOnToPlay(benchmark::State& state)
{
    Defaults::standard().setDouble(Tuner::stationFadeSecondsKey, state.range(0) ? 1.0 : 0.0);
    RadioDefaults::setTexts(RadioDefaults::stations, {stationID});
    SimulatedMusicApp app(benchLibrary());
    WatchedMusic music(app);
    MusicQueue queue(QStringLiteral("bench.music"));
    MusicBridge bridge(music, queue);
    auto radio = std::make_unique<Radio>(bridge);
    radio->start();
    pumpUntil([&] { return radio->lineup().focusedStation().durations.size() == 30; });
    // Once untimed: the first tune also makes the switch sound.
    radio->switchOn();
    pumpUntil([&] { return music.plays() > 0; });
    radio->turnOff();
    pumpUntil([&] { return music.pauses() > 0; });

    for (auto _ : state) {
        // Started at the song's beginning, so no position jump holds the queue
        // between iterations.
        const double now = Clock::shared().now();
        radio->lineup().changeStation(radio->lineup().focused(), [now](Station& s) { s.reanchor(0, 0, now); });
        const int plays = music.plays();

        const Steady::time_point start = Steady::now();
        radio->switchOn();
        while (music.plays() == plays)
            std::this_thread::yield();
        state.SetIterationTime(std::chrono::duration<double>(music.playAt() - start).count());

        const int pauses = music.pauses();
        radio->turnOff();
        pumpUntil([&] { return music.pauses() > pauses; });
        QCoreApplication::processEvents();
    }
    radio.reset();
    queue.stop();
}

} // namespace

BENCHMARK(BM_SwitchOnToPlay)->ArgName("fade")->Arg(0)->Arg(1)->UseManualTime()->Iterations(300)->Unit(
    benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
