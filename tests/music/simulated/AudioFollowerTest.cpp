#include "music/simulated/GStreamerOutput.h"
#include "music/simulated/MusicFolder.h"
#include "music/simulated/SimulatedPlayer.h"
#include "music/simulated/TrackOutput.h"
#include "platform/sound/AudioOutput.h"
#include "platform/time/VirtualTime.h"
#include "radio/Radio.h"
#include "radio/RadioDefaults.h"
#include "radio/Tuner.h"

#include "RecordingOutput.h"
#include "ScriptTexts.h"

#include "support/AudioFileMaker.h"
#include "support/StderrCapture.h"
#include "support/RadioFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QStandardPaths>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <vector>

namespace audio_follower_test {

MusicTrack track(const char* id, const char* file, double duration)
{
    MusicTrack t;
    t.id = QString::fromLatin1(id);
    t.name = t.id;
    t.duration = duration;
    t.file = *file ? QStringLiteral("/music/") + QLatin1String(file) : QString();
    return t;
}

class AudioFollowerTest : public ::testing::Test {
public:
    static MusicLibrary makeLibrary()
    {
        MusicLibrary library;
        library.tracks = {track("00000000000000A1", "a.wav", 10), track("00000000000000A2", "b.flac", 5),
                          track("00000000000000A3", "", 5)};
        library.playlists = {MusicPlaylist{QStringLiteral("00000000000000F1"), QStringLiteral("P"),
                                           {QStringLiteral("00000000000000A1"), QStringLiteral("00000000000000A2"),
                                            QStringLiteral("00000000000000A3"), QStringLiteral("00000000000000A1")},
                                           {}}};
        return library;
    }

protected:
    AudioFollowerTest()
    {
        time.install();
        player.setSoundListener([this](const SimulatedPlayer::Sound& sound) { follower.follow(sound); });
    }

    VirtualTime time;
    RecordingOutput output;
    AudioFollower follower{[this]() -> TrackOutput& { return output; }};
    IndexedLibrary library{makeLibrary()};
    SimulatedPlayer player{library};
};

TEST_F(AudioFollowerTest, TheOutputFollowsPlaySeekPauseResumeFadeTrackEndsAndStop)
{
    // The decoders of the library's formats are asked for once, as soon as they are
    // known: ahead of the first tune, not beside it.
    follower.setFormatSamples({QStringLiteral("/music/a.wav"), QStringLiteral("/music/b.flac")});
    EXPECT_EQ(output.take(), QStringList({"warm decoders a.wav b.flac"}));
    player.play(IndexedLibrary::Place{0, 0});
    follower.setFormatSamples({QStringLiteral("/music/a.wav")});
    EXPECT_EQ(output.take(), QStringList({"volume 0.50", "load a.wav", "seek 0.00", "play"}));

    time.advance(3);
    player.setPosition(7);
    EXPECT_EQ(output.take(), QStringList({"seek 7.00"}));

    player.pause();
    time.advance(5);
    player.resume();
    EXPECT_EQ(output.take(), QStringList({"pause", "play"}));

    // A fade comes as one volume after another.
    for (int volume : {40, 30, 20})
        player.setVolume(volume);
    player.setVolume(20);
    EXPECT_EQ(output.take(), QStringList({"volume 0.40", "volume 0.30", "volume 0.20"}));

    // Three seconds were left of a.wav: the next track follows on the clock, the
    // one without a file falls silent, and a.wav comes again from its start.
    time.advance(3);
    EXPECT_EQ(output.take(), QStringList({"load b.flac", "seek 0.00", "play"}));
    time.advance(5);
    EXPECT_EQ(output.take(), QStringList({"stop"}));
    time.advance(5);
    EXPECT_EQ(output.take(), QStringList({"load a.wav", "seek 0.00", "play"}));

    player.stop();
    EXPECT_EQ(output.take(), QStringList({"stop"}));
    player.setVolume(60);
    EXPECT_TRUE(output.take().isEmpty()) << "nothing to hear: the output is left alone";
}

TEST_F(AudioFollowerTest, ANoticeThatArrivesLateJoinsWhereThePlayerIsNow)
{
    AudioFollower late{[this]() -> TrackOutput& { return output; }};
    std::vector<SimulatedPlayer::Sound> sounds;
    player.setSoundListener([&sounds](const SimulatedPlayer::Sound& sound) { sounds.push_back(sound); });
    player.play(IndexedLibrary::Place{0, 0});
    player.setPosition(4);
    time.advance(0.75);
    for (const SimulatedPlayer::Sound& sound : sounds)
        late.follow(sound);
    EXPECT_DOUBLE_EQ(output.lastSeek, 4.75);
}

// A tune lowers the volume to 0, plays and jumps, then fades in: the output starts
// with the fade's first step, loaded and sent where the player stands by then, and
// what it played before is paused as the volume goes to 0.
TEST_F(AudioFollowerTest, APlayAtVolumeZeroStartsTheOutputOnlyAsTheVolumeRises)
{
    struct Case {
        const char* what;
        std::function<void()> before;  // at volume 50
        std::function<void()> atZero;  // once the volume is 0, a second before the rise
        QStringList pausedAtZero;      // the calls as the volume goes to 0
        int rise;                      // the fade's first step, a second later
        QStringList calls;             // the calls from then on
    };
    const auto playA = [this] { player.play(IndexedLibrary::Place{0, 0}); };
    const auto playB = [this] { player.play(IndexedLibrary::Place{0, 1}); };
    const Case cases[] = {
        {"a song joined at its start", [] {}, playA, {}, 2, {"volume 0.02", "load a.wav", "seek 1.00", "play"}},
        {"a song joined midway",
         [] {},
         [&] {
             playA();
             player.setPosition(4);
         },
         {},
         3,
         {"volume 0.03", "load a.wav", "seek 5.00", "play"}},
        {"another song while one plays", playA, playB, {"pause"}, 5, {"volume 0.05", "load b.flac", "seek 1.00", "play"}},
        {"the song that plays, rejoined", playA, [] {}, {"pause"}, 40, {"volume 0.40", "seek 1.00", "play"}},
        {"stopped before the fade", [] {}, [&] {
             playA();
             player.stop();
         }, {}, 50, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player.setVolume(50);
        c.before();
        output.take();
        player.setVolume(0);
        c.atZero();
        EXPECT_EQ(output.take(), c.pausedAtZero);
        time.advance(1);
        EXPECT_TRUE(output.take().isEmpty()) << "nothing is asked of the output while the player plays at volume 0";
        player.setVolume(c.rise);
        EXPECT_EQ(output.take(), c.calls);
        player.stop();
        output.take();
    }
}

// A song asked for while another one plays: heard from its start as that one ends
// when that is near, else at once, and never while the player waits paused or stopped.
TEST_F(AudioFollowerTest, ASongAskedForNearTheEndOfAnotherFollowsItWithoutAGap)
{
    enum class Then { Nothing, Pause, Stop };
    struct Case {
        const char* what;
        double askedAt;  // into a.wav's 10 s
        int place;       // in the playlist: 1 b.flac, 3 a.wav again
        Then then;       // a moment after the song was asked for
        QStringList calls;
        double playsFrom;  // when the player reads playing on the song asked for; < 0: never
    };
    const Case cases[] = {
        {"in a.wav's last 0.3 s", 9.7, 1, Then::Nothing, {"prepare b.flac", "follow b.flac", "seek 0.00", "play"}, 10},
        {"in its last half second", 9.5, 1, Then::Nothing, {"prepare b.flac", "follow b.flac", "seek 0.00", "play"}, 10},
        {"with more left: at once", 9.4, 1, Then::Nothing, {"load b.flac", "seek 0.00", "play"}, 9.4},
        {"the same file again", 9.7, 3, Then::Nothing, {"prepare a.wav", "seek 0.00"}, 10},
        {"paused before a.wav ends", 9.7, 1, Then::Pause, {"prepare b.flac", "load b.flac", "seek 0.00", "pause"}, -1},
        {"stopped before a.wav ends", 9.7, 1, Then::Stop, {"prepare b.flac", "stop"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double start = time.monotonic();
        player.play(IndexedLibrary::Place{0, 0});
        time.advance(c.askedAt);
        output.take();
        player.play(IndexedLibrary::Place{0, c.place});
        double playsFrom = -1;
        double seekAt = -1;
        for (int step = 1; step <= 40; ++step) {  // to 2 s past a.wav's end
            if (step == 2 && c.then == Then::Pause)
                player.pause();
            if (step == 2 && c.then == Then::Stop)
                player.stop();
            if (playsFrom < 0 && player.now().state == SimulatedPlayer::State::Playing)
                playsFrom = time.monotonic() - start;
            if (seekAt < 0 && output.lastSeekAt > start + c.askedAt - 1e-9)
                seekAt = output.lastSeekAt - start;
            time.advance(0.05);
        }
        EXPECT_EQ(output.take(), c.calls);
        if (c.calls.first().startsWith(QLatin1String("prepare"))) {
            EXPECT_NEAR(output.preparedStartsAt - start, 10, 1e-6) << "the output starts it on its own as a.wav ends";
        }
        EXPECT_NEAR(playsFrom, c.playsFrom, 0.051);
        if (c.playsFrom >= 0) {
            EXPECT_NEAR(seekAt, c.playsFrom, 1e-6) << "heard from its start when the player starts it";
            EXPECT_NEAR(player.now().position, time.monotonic() - start - c.playsFrom, 1e-6);
        }
        player.stop();
        time.advance(1);
        output.take();
        output.lastSeekAt = 0;
        output.preparedStartsAt = -1;
    }
}

// The output the tests hear, installed before the radio starts and taken away only
// after it has ended: the radio's end still moves the sound, and without it that
// would go to the computer's real sound output.
struct RecordedSound {
    RecordingOutput output;
    SharedInstance<TrackOutput>::Scope outputInstalled{output};
};

// A script's play reaches the output from the thread that ran it: a tune's sound
// does not wait for the main thread, which the tune keeps busy redrawing the views.
TEST(SimulatedMusicAppSound, AScriptsPlayReachesTheOutputBeforeTheMainThreadRunsAgain)
{
    VirtualTime time;
    time.install();
    RecordedSound sound;
    SimulatedMusicApp app{AudioFollowerTest::makeLibrary()};
    ASSERT_FALSE(app.run(texts::play(texts::libraryTrack(QStringLiteral("00000000000000A2")))).failed());
    EXPECT_EQ(sound.output.take(), QStringList({"volume 0.50", "load b.flac", "seek 0.00", "play"}));
}

// The radio on a music folder's library: the output plays the clock's song from the clock's second.
class RadioOnAMusicFolder : protected RecordedSound, public OnAirFixture {
protected:
    // The radio 1000 s after its start on a music folder whose folder "Jazz FM" holds
    // `songs` WAV songs (four unless told), the first `seconds` long and each next one
    // `step` longer; the station alone on the dial, without a fade.
    // The song at `lyingSong`, when given, is a FLAC of 3 s whose header gives ten
    // hours, and Music reads the folder as the program's does: again, and keeping lengths.
    void startOnJazzFM(int seconds, int step, int lyingSong = -1, int songs = 4)
    {
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("Jazz FM")));
        for (int i = 0; i < songs; ++i) {
            if (i == lyingSong) {
                ASSERT_FALSE(AudioFileMaker::lyingFile(folder, QStringLiteral("Jazz FM/%1.flac").arg(i), 3).isEmpty());
                continue;
            }
            const QString file = folder.filePath(QStringLiteral("Jazz FM/%1.wav").arg(i));
            ASSERT_TRUE(AudioFileMaker::writeFile(file, AudioFileMaker::wavBytes(seconds + step * i, 1000)));
        }
        auto read = std::make_shared<MusicFolder>(folder.path(), folder.filePath(QStringLiteral("tags.cache")),
                                                  std::make_shared<TagLibReader>());
        library = read->scan();
        ASSERT_EQ(library.playlists.size(), 1);
        jazz = library.playlists[0].id;
        if (lyingSong >= 0) {
            const auto scan = [read] { return read->scan(); };
            setApp(std::make_unique<SimulatedMusicApp>(
                scan, scan, SimulatedMusicApp::Load::AtOnce,
                [read](const QString& file, double length) { return read->keepLength(file, length); }));
        } else {
            setLibrary(library);
        }
        RadioDefaults::setTexts(RadioDefaults::stations, {jazz});
        environment.defaults().setDouble(Tuner::stationFadeSecondsKey, 0);
        startRadio();
        time.advance(1000);
    }

    QTemporaryDir folder;
    MusicLibrary library;
    QString jazz;
};

TEST_F(RadioOnAMusicFolder, ATuneIsHeardAtTheClocksSongAndSecond)
{
    ASSERT_NO_FATAL_FAILURE(startOnJazzFM(60, 10));
    setClock(jazz, 2, 31.5);

    radio->switchOn();
    time.advance(1);
    ASSERT_TRUE(musicFollowsClock(jazz, 0.1));
    const QStringList calls = output.take();
    ASSERT_TRUE(calls.contains(QStringLiteral("load 2.wav"))) << calls.join(QLatin1String(", ")).toStdString();
    EXPECT_TRUE(calls.contains(QStringLiteral("warm decoders 0.wav"))) << "one file of each format the folder holds";
    EXPECT_EQ(calls.last(), QStringLiteral("seek 31.50"));
    // Where the output stands now, on the clock, is where the station's clock stands.
    EXPECT_NEAR(output.lastSeek + (Clock::shared().monotonic() - output.lastSeekAt), clockNow(jazz).offset, 0.05);
}

// Song after song, what is heard is the song the station's clock names, at its
// second: the handoff's early play neither cuts a song's end nor moves the clock.
TEST_F(RadioOnAMusicFolder, SongAfterSongTheSoundStaysOnTheStationsClock)
{
    ASSERT_NO_FATAL_FAILURE(startOnJazzFM(20, 5));
    setClock(jazz, 1, 12.5);
    // The schedule as it stands before anything re-anchors it.
    const Station schedule = station(jazz);
    const auto fileOf = [this](const QString& trackID) {
        for (const MusicTrack& track : library.tracks) {
            if (track.id == trackID)
                return track.file;
        }
        return QString();
    };

    radio->switchOn();
    time.advance(1.013);  // samples fall between the song changes
    int changes = 0;
    QString last;
    for (int sample = 0; sample < 2400; ++sample) {  // four minutes: ten song changes
        const std::optional<Station::Position> due = schedule.clockPosition(schedule.stationTime(Clock::shared().now()));
        ASSERT_TRUE(due);
        const QString file = fileOf(schedule.trackIDs.value(schedule.playOrder(due->cycle).at(due->slot)));
        ASSERT_TRUE(output.playing);
        ASSERT_EQ(QFileInfo(output.loaded).fileName().toStdString(), QFileInfo(file).fileName().toStdString())
            << "at " << sample / 10.0 << " s";
        ASSERT_NEAR(output.heardPosition(), due->offset, 0.01) << "at " << sample / 10.0 << " s";
        changes += !last.isEmpty() && file != last;
        last = file;
        time.advance(0.1);
    }
    EXPECT_GE(changes, 9);
    EXPECT_TRUE(musicFollowsClock(jazz, 0.01)) << "the station's own clock stayed on the schedule";
    const Station::Position now = *schedule.clockPosition(schedule.stationTime(Clock::shared().now()));
    EXPECT_EQ(clockNow(jazz).track, schedule.playOrder(now.cycle).at(now.slot));
    EXPECT_NEAR(clockNow(jazz).offset, now.offset, 0.01);
}

// A tune that lands in a song's first half second plays it from its start, a moment
// behind the clock; the next song change starts the next song on the clock's boundary,
// and the sound stays there.
TEST_F(RadioOnAMusicFolder, ALateStartAtASongsBeginningIsDroppedAtTheNextSongChange)
{
    ASSERT_NO_FATAL_FAILURE(startOnJazzFM(20, 5));
    for (const double landed : {0.38, 0.15}) {
        SCOPED_TRACE(landed);
        radio->turnOff();
        time.advance(1);
        setClock(jazz, 1, landed);
        const Station schedule = station(jazz);
        radio->switchOn();
        time.advance(1);
        ASSERT_NEAR(output.heardPosition(), 1.0, 0.05) << "joined from the song's start";
        time.advance(untilSongEnds(jazz) + 2.013);  // samples fall between the song changes
        for (int sample = 0; sample < 400; ++sample) {  // 40 s: one more song change at least
            const std::optional<Station::Position> due
                = schedule.clockPosition(schedule.stationTime(Clock::shared().now()));
            ASSERT_TRUE(due);
            ASSERT_TRUE(output.playing);
            ASSERT_NEAR(output.heardPosition(), due->offset, 0.1) << "at " << sample / 10.0 << " s";
            time.advance(0.1);
        }
        EXPECT_TRUE(musicFollowsClock(jazz, 0.1));
    }
}

// A song whose sound ends long before the length Music gives it (its header lies):
// one line, its true length kept for good, and the station planned anew with it and
// joined at the clock's second, not silent for the rest of the false length.
TEST_F(RadioOnAMusicFolder, ASongThatEndsLongBeforeItsLengthIsPlannedAnewWithItsTrueLength)
{
    ASSERT_NO_FATAL_FAILURE(startOnJazzFM(20, 5, 1));
    const QString liar = folder.filePath(QStringLiteral("Jazz FM/1.flac"));
    ASSERT_GT(station(jazz).durations.value(1), 30000) << "the library takes the header's length";
    setClock(jazz, 1, 1800);
    radio->switchOn();
    time.advance(1);
    ASSERT_EQ(output.loaded, liar);

    testing::internal::CaptureStderr();
    output.endsEarly(liar, 3);
    for (int i = 0; i < 200 && station(jazz).durations.value(1) > 3; ++i)
        time.advance(0.1);  // Music rereads its folder on a thread of its own
    const QString said = QString::fromLocal8Bit(testing::internal::GetCapturedStderr());
    EXPECT_EQ(said.count(u'\n'), 1) << said.toStdString();
    EXPECT_TRUE(said.contains(QLatin1String("1.flac")) && said.contains(QLatin1String(" 3.0 s"))
                && said.contains(QLatin1String(" 36000.0 s")))
        << said.toStdString();
    EXPECT_EQ(station(jazz).durations.value(1), 3) << "the station is planned with the true length";

    time.advance(2);
    EXPECT_TRUE(musicFollowsClock(jazz, 0.1)) << "joined at the clock's second";
    EXPECT_TRUE(output.playing);
    EXPECT_NEAR(output.heardPosition(), clockNow(jazz).offset, 0.1);

    // The next reading of the folder keeps the true length.
    const MusicLibrary again = MusicFolder(folder.path(), folder.filePath(QStringLiteral("tags.cache")),
                                           std::make_shared<TagLibReader>())
                                   .scan();
    const auto kept = std::find_if(again.tracks.cbegin(), again.tracks.cend(),
                                   [&liar](const MusicTrack& track) { return track.file == liar; });
    ASSERT_NE(kept, again.tracks.cend());
    EXPECT_EQ(kept->duration, 3);
}

struct StopCase {
    const char* name;
    int songs;
    int song;   // the one that stops
    bool lies;  // its header gives ten hours, against 3 s of sound; else it is damaged
};

class StopOnAMusicFolder : public RadioOnAMusicFolder, public ::testing::WithParamInterface<StopCase> {};

// A song whose sound stops long before its length moves the station on: a liar joined
// past its true end stops as soon as it is joined, within the quiet time after the
// tune; a damaged song stops midway, and its length stays. Music goes on to the next
// song of its folder, or, at the last, stops, and the radio plays the schedule's next
// one. Either way music is heard again within 3 s.
TEST_P(StopOnAMusicFolder, ASongWhoseSoundStopsEarlyMovesTheStationOn)
{
    const StopCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startOnJazzFM(60, 5, c.lies ? c.song : -1, c.songs));
    environment.defaults().setDouble(Tuner::stationFadeSecondsKey, 1);  // as the program's
    const QString file = folder.filePath(QStringLiteral("Jazz FM/%1.%2").arg(c.song).arg(c.lies ? "flac" : "wav"));
    const QList<double> lengths = station(jazz).durations;
    setClock(jazz, c.song, c.lies ? 1800 : 5);
    radio->switchOn();
    time.advance(c.lies ? 0.3 : 10);
    ASSERT_EQ(output.loaded, file);
    ASSERT_TRUE(output.playing);

    if (c.lies)
        output.endsEarly(file, 3);
    else
        output.stopsEarly(file);
    const double stopped = Clock::shared().now();
    std::optional<double> heardAgain;
    while (!heardAgain && Clock::shared().now() - stopped < 20) {
        time.advance(0.05);
        if (output.playing && !output.loaded.isEmpty() && output.loaded != file)
            heardAgain = Clock::shared().now() - stopped;
    }
    ASSERT_TRUE(heardAgain) << "silent for good";
    EXPECT_LE(*heardAgain, 3.0);
    EXPECT_TRUE(radio->tuner().isOn());
    if (!c.lies) {
        EXPECT_EQ(station(jazz).durations, lengths) << "a damaged song's length stays";
    }
}

INSTANTIATE_TEST_SUITE_P(RadioOnAMusicFolder, StopOnAMusicFolder,
                         ::testing::Values(StopCase{"ALiarFirstOfTwo", 2, 0, true}, StopCase{"ALiarLastOfTwo", 2, 1, true},
                                           StopCase{"ALiarAmongFour", 4, 1, true},
                                           StopCase{"ADamagedSongFirstOfTwo", 2, 0, false},
                                           StopCase{"ADamagedSongLastOfTwo", 2, 1, false}),
                         [](const ::testing::TestParamInfo<StopCase>& info) { return info.param.name; });

} // namespace audio_follower_test
