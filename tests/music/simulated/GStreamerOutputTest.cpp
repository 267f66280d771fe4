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
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QStandardPaths>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>
#include <QtEndian>

#include <gst/gst.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <signal.h>

// The sound output on GStreamer: files heard from the second they are sent to, prepared
// files starting when due, early ends told, cuts ramped, and the whole sound stack
// heard again after the sound server comes back.

namespace gstreamer_output_test {

// Waits generously for the real output's thread and GStreamer, serving events meanwhile.
bool waitFor(const std::function<bool()>& done)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 30000) {
        if (done())
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return false;
}

// Whether it happens at all in the next `seconds`, events served meanwhile: for what must not.
bool happensWithin(double seconds, const std::function<bool()>& what)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < qint64(seconds * 1000)) {
        if (what())
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return what();
}

// The real output on GStreamer, into a sink that keeps time and opens no device: the
// files play, seek and end as they would be heard.
GStreamerOutput::Sink nowhere = GStreamerOutput::Sink::Nowhere;

QString toneFile(const QTemporaryDir& folder, const QString& name, double seconds)
{
    const QString file = folder.filePath(name);
    return AudioFileMaker::writeFile(file, AudioFileMaker::wavBytes(seconds)) ? file : QString();
}

// What an output tells from its thread of sounds that stop long before their length:
// where each stopped, on the clock, and the files measured short with their true length.
class EarlyEnds {
public:
    explicit EarlyEnds(TrackOutput& output)
    {
        output.setEarlyEndListener([this](const QString& file, double at) {
            const std::lock_guard lock(m_mutex);
            m_stops.append(QStringLiteral("%1 %2").arg(QFileInfo(file).fileName()).arg(at, 0, 'f', 1));
        });
        output.setShortFileListener([this](const QString& file, double length) {
            const std::lock_guard lock(m_mutex);
            m_short.append(QStringLiteral("%1 %2").arg(QFileInfo(file).fileName()).arg(length, 0, 'f', 1));
        });
    }

    // "name seconds", in the order told.
    QStringList stops() const
    {
        const std::lock_guard lock(m_mutex);
        return m_stops;
    }
    QStringList shortFiles() const
    {
        const std::lock_guard lock(m_mutex);
        return m_short;
    }
    // The second the first stop was told at; -1 before.
    double firstStop() const
    {
        const QStringList told = stops();
        return told.isEmpty() ? -1 : told[0].section(u' ', -1).toDouble();
    }

private:
    mutable std::mutex m_mutex;
    QStringList m_stops;
    QStringList m_short;
};

TEST(GStreamerOutputTest, PlaysAFileFromTheSecondItIsSentTo)
{
    QTemporaryDir folder;
    // Long enough for a load that takes seconds on a busy machine: a file played from
    // where it stands by then.
    constexpr double length = 30;
    const QString file = toneFile(folder, QStringLiteral("tone.wav"), length);
    ASSERT_FALSE(file.isEmpty());
    GStreamerOutput output{nowhere};
    output.setVolume(0.1);
    output.load(file);
    output.seek(1.5);
    output.play();
    // Where it stands when first found playing (asked in that order): a file started
    // before its jump is found at its start.
    double playingFrom = -1;
    ASSERT_TRUE(waitFor([&output, &playingFrom] {
        if (!output.isPlaying())
            return false;
        playingFrom = output.position();
        return true;
    }));
    EXPECT_GE(playingFrom, 1.45) << "it starts from the second it was sent to, not from the file's start";
    EXPECT_TRUE(waitFor([&output] { return output.position() >= 1.9; })) << "and plays on";

    // Past the file's end it stops; a jump back into it plays on from there.
    output.seek(length - 0.2);
    ASSERT_TRUE(waitFor([&output] { return !output.isPlaying(); }));
    const double soughtBack = Clock::shared().monotonic();
    output.seek(1.0);
    ASSERT_TRUE(waitFor([&output] { return output.isPlaying() && output.position() > 0; }));
    EXPECT_GE(output.position(), 0.95);
    EXPECT_LT(output.position(), 1.5 + (Clock::shared().monotonic() - soughtBack));

    // A jump made while it stands paused after playing is heard from there once it plays.
    output.pause();
    output.seek(0.5);
    const double playedAgain = Clock::shared().monotonic();
    output.play();
    ASSERT_TRUE(waitFor([&output] { return output.isPlaying(); }));
    EXPECT_GE(output.position(), 0.45);
    EXPECT_LT(output.position(), 1.0 + (Clock::shared().monotonic() - playedAgain));
    output.stop();
    EXPECT_FALSE(output.isPlaying());
}

// The file prepared starts from its beginning on the output's own timer, with no
// load asked for: the change is heard when it is due, not when word of it arrives.
TEST(GStreamerOutputTest, APreparedFileStartsFromItsBeginningWhenDue)
{
    QTemporaryDir folder;
    const QString first = toneFile(folder, QStringLiteral("first.wav"), 10);
    const QString next = toneFile(folder, QStringLiteral("next.wav"), 4);
    ASSERT_FALSE(first.isEmpty() || next.isEmpty());
    GStreamerOutput output{nowhere};
    output.load(first);
    output.play();
    ASSERT_TRUE(waitFor([&output] { return output.isPlaying(); }));
    const double startsAt = Clock::shared().monotonic() + 0.5;
    output.prepare(next, startsAt);
    ASSERT_TRUE(waitFor([&output, &next] { return output.file() == next && output.isPlaying(); }));
    // It can't stand further in than the time since it was due.
    EXPECT_LE(output.position(), Clock::shared().monotonic() - startsAt + 0.1);
    EXPECT_EQ(output.file(), next) << "the output's own start is not undone by the load that follows it";
    output.loadFollowing(next);
    output.seek(0);
    output.play();
    EXPECT_EQ(output.file(), next);
    EXPECT_TRUE(output.isPlaying());

    EXPECT_EQ(output.sounding().join(QLatin1String(", ")).toStdString(), next.toStdString())
        << "a song that still had seconds to play as the next one started stops: never both at a time";

    // Paused before it is due, it is not started.
    output.load(first);
    output.play();
    ASSERT_TRUE(waitFor([&output, &first] { return output.file() == first && output.isPlaying(); }));
    // Due well after the pause is asked for, however long a busy machine holds either
    // thread between the two calls, and watched until past when it was due.
    output.prepare(next, Clock::shared().monotonic() + 2);
    output.pause();
    EXPECT_FALSE(happensWithin(2.5, [&output] { return output.isPlaying(); }));
    EXPECT_EQ(output.file(), first);
}

// A file that can't be decoded is silent and says so once, however often it is played.
// The line comes from the output's thread whenever GStreamer gets to the file: it is
// waited for, never expected within a time.
// What the output's decks hand their sinks, collected from GStreamer's threads: each
// deck's samples in order, each with the time its sink plays it at.
class PlayedSamples {
public:
    GStreamerOutput::PlayedListener listener()
    {
        return [this](const GStreamerOutput::Played& played) {
            const std::lock_guard lock(m_lock);
            m_played.push_back(played);
        };
    }
    struct Sample {
        double at;
        float value;
    };
    // The samples of the deck that played a sample `played` says yes to.
    std::vector<Sample> deckThatPlayed(const std::function<bool(float)>& played)
    {
        for (int deck : {0, 1}) {
            std::vector<Sample> samples = this->deck(deck);
            if (std::any_of(samples.begin(), samples.end(), [&](const Sample& sample) { return played(sample.value); }))
                return samples;
        }
        return {};
    }

    std::vector<Sample> deck(int deck)
    {
        const std::lock_guard lock(m_lock);
        std::vector<Sample> samples;
        for (const GStreamerOutput::Played& played : m_played) {
            if (played.deck != deck)
                continue;
            for (std::size_t i = 0; i < played.samples.size(); ++i)
                samples.push_back({played.at + double(i) / played.rate, played.samples[i]});
        }
        return samples;
    }

private:
    std::mutex m_lock;
    std::vector<GStreamerOutput::Played> m_played;
};

float largestStep(const std::vector<PlayedSamples::Sample>& samples)
{
    float largest = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        largest = std::max(largest, std::abs(samples[i].value - samples[i - 1].value));
    return largest;
}

// A jump a little ahead while a file plays (as the radio drops a late start's lag just
// before a song's end) is made within the stream and ramped: the file rises evenly, so a
// cut shows as a step, and the samples handed to the sink step no more than a ramp of a
// few milliseconds down and up does, while the level after the dip is the jump's.
TEST(GStreamerOutputTest, AJumpAheadWhilePlayingIsRampedNotCut)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("rise.wav"));
    ASSERT_TRUE(AudioFileMaker::writeFile(file, AudioFileMaker::wavBytes(4, 8000, [](double t) { return 0.1 + 0.2 * t; })));
    PlayedSamples played;
    GStreamerOutput output{nowhere};
    output.setPlayedListener(played.listener());
    output.load(file);
    const double playedAt = Clock::shared().monotonic();
    output.play();
    ASSERT_TRUE(waitFor([&output] { return output.isPlaying() && output.position() > 1.0; }));
    // From the second it is due at now: a start heard late (on a busy machine) has been
    // caught up by a jump of its own, which a position read may not show yet.
    const double from = Clock::shared().monotonic() - playedAt;
    output.seek(from + 0.7);
    ASSERT_TRUE(waitFor([&output, from] { return output.position() > from + 1.3; }));
    output.stop();

    const std::vector<PlayedSamples::Sample> samples = played.deckThatPlayed([](float value) { return value > 0.1f; });
    ASSERT_GT(samples.size(), 8000u);
    // A ramp of 40 samples from some 0.3 down to 0 steps by about 0.01; the cut, by 0.14.
    EXPECT_LT(largestStep(samples), 0.03f);
    // The dip: the last silent sample (a start heard late may have dropped its lag the
    // same way); the jump: the rise over it, less the file's own.
    std::size_t dip = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (std::abs(samples[i].value) < 0.005f)
            dip = i;
    }
    ASSERT_GT(dip, 100u);
    ASSERT_LT(dip + 100, samples.size());
    const double rise = samples[dip + 100].value - samples[dip - 100].value - 0.2 * 200 / 8000;
    EXPECT_NEAR(rise, 0.2 * 0.7, 0.04) << "the jump is made, as far as it was asked";
}

// A song still playing as the next one starts (behind its time) falls silent as that
// one is first heard, ramped: never both at once, and no cut.
TEST(GStreamerOutputTest, TheSongBeforeFallsSilentAsTheNextIsHeard)
{
    QTemporaryDir folder;
    const QString first = folder.filePath(QStringLiteral("first.wav"));
    const QString next = folder.filePath(QStringLiteral("next.wav"));
    // Long enough to sound on however late the next one comes (a file that ends before
    // it, on a busy machine, ends with a step of its own).
    ASSERT_TRUE(AudioFileMaker::writeFile(first, AudioFileMaker::wavBytes(4, 8000, [](double) { return 0.5; })));
    ASSERT_TRUE(AudioFileMaker::writeFile(next, AudioFileMaker::wavBytes(2, 8000, [](double) { return -0.5; })));
    PlayedSamples played;
    GStreamerOutput output{nowhere};
    output.setPlayedListener(played.listener());
    output.load(first);
    output.play();
    ASSERT_TRUE(waitFor([&output] { return output.isPlaying() && output.position() > 0.5; }));
    // Due while the first still plays: it falls silent as the next is heard.
    output.prepare(next, Clock::shared().monotonic() + (1.91 - output.position()));
    ASSERT_TRUE(waitFor([&output, &next] { return output.file() == next && output.position() > 0.5; }));
    output.stop();

    std::vector<PlayedSamples::Sample> before = played.deckThatPlayed([](float value) { return value > 0.25f; });
    const std::vector<PlayedSamples::Sample> after = played.deckThatPlayed([](float value) { return value < -0.25f; });
    ASSERT_FALSE(before.empty());
    const auto heard = std::find_if(after.begin(), after.end(), [](const auto& sample) { return sample.value < -0.25f; });
    ASSERT_NE(heard, after.end());
    // The two decks' samples meet to within one (their clocks are one, their sample
    // times not in step).
    const double oneSample = 1.0 / 8000;
    for (const PlayedSamples::Sample& sample : before) {
        if (sample.at >= heard->at + oneSample) {
            ASSERT_EQ(sample.value, 0.0f) << "the first still sounds " << (sample.at - heard->at) * 1000 << " ms into the next";
        }
    }
    // After its last sample it is silent: a cut is a step down to nothing.
    before.push_back({before.back().at, 0.0f});
    EXPECT_LT(largestStep(before), 0.03f) << "it fades out, not cut";
}

TEST(GStreamerOutputTest, AnUndecodableFileGivesOneLineOnStandardError)
{
    QTemporaryDir folder;
    const QString broken = folder.filePath(QStringLiteral("broken.mp3"));
    ASSERT_TRUE(AudioFileMaker::writeFile(broken, QByteArray(4096, 'x')));
    GStreamerOutput output{nowhere};
    StderrCapture standardError;
    output.load(broken);
    output.play();
    ASSERT_TRUE(waitFor([&standardError] { return !standardError.lines().isEmpty(); }))
        << "no line on standard error for a file that can't be decoded";
    EXPECT_FALSE(output.isPlaying());
    output.load(broken);
    output.play();
    EXPECT_FALSE(happensWithin(1, [&output, &standardError] {
        return output.isPlaying() || standardError.lines().size() > 1;
    }));
    output.close();
    const QStringList lines = standardError.lines();
    ASSERT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Mivaro: the simulated Music app plays \"%1\" silently: ").arg(broken)))
        << lines[0].toStdString();
}

// An MP3 without a length in its header (no Xing frame) tells one only once it
// plays, estimated from the bytes read so far: loud noise and then silence, encoded
// at a variable rate, is first estimated far shorter than it is. A jump past that
// estimate is heard from there on, not ended at the estimate's end, silent.
TEST(GStreamerOutputTest, AnMp3WithoutALengthInItsHeaderPlaysOnFromTheSecondItIsSentTo)
{
    QTemporaryDir folder;
    const QString wav = folder.filePath(QStringLiteral("noise.wav"));
    const QString file = folder.filePath(QStringLiteral("noise.mp3"));
    constexpr int rate = 44100;
    QByteArray bytes = AudioFileMaker::wavBytes(10, rate);
    constexpr int header = 44;
    std::fill(bytes.begin() + header, bytes.end(), '\0');
    quint32 noise = 1;
    for (int i = header; i < header + 2 * rate * 2; ++i)
        bytes[i] = char((noise = noise * 1664525u + 1013904223u) >> 24);
    ASSERT_TRUE(AudioFileMaker::writeFile(wav, bytes));
    ASSERT_TRUE(AudioFileMaker::encode(wav, file, {QStringLiteral("-t"), QStringLiteral("-V"), QStringLiteral("0")}));
    GStreamerOutput output{nowhere};
    output.setVolume(0.1);
    for (int run = 0; run < 2; ++run) {  // the second with the decoders loaded
        SCOPED_TRACE(run);
        output.load(file);
        output.seek(4.5);
        output.play();
        QElapsedTimer since;
        since.start();
        // Where the jump sends it, moved on by the time since: found there, playing.
        double reached = -1;
        EXPECT_TRUE(waitFor([&output, &reached, &since] {
            const double due = 4.5 + since.elapsed() / 1000.0;
            reached = output.position();
            return output.isPlaying() && reached >= due - 1.5 && reached < 10.5;
        })) << "it plays on from where it was sent to, last found at " << reached << " s";
        output.stop();
    }
}

// At quit the output's thread ends, used or not, and the pipelines go with it.
// A file whose sound ends long before the length the library gives (from its header),
// joined past its true end or played through, is told with its true length; an honest
// one is not. Its length told twice (a song repeated), then the next file's, it is
// still measured.
TEST(GStreamerOutputTest, AFileWhoseSoundEndsLongBeforeItsHeadersLengthIsToldWithItsTrueLength)
{
    struct Case {
        const char* name;
        double joinAt;
        bool lies;
        bool repeatedThenNext = false;
    };
    for (const Case c : {Case{"lies.wav", 1800, true}, Case{"lies.flac", 1800, true}, Case{"lies.flac", 0, true},
                         Case{"honest.wav", 1800, false}, Case{"lies.wav", 1800, true, true}}) {
        SCOPED_TRACE(std::string(c.name) + " joined at " + std::to_string(c.joinAt)
                     + (c.repeatedThenNext ? ", repeated then the next told" : ""));
        QTemporaryDir folder;
        const QString file = c.lies ? AudioFileMaker::lyingFile(folder, QString::fromLatin1(c.name), 2)
                                    : toneFile(folder, QString::fromLatin1(c.name), 2);
        ASSERT_FALSE(file.isEmpty());
        GStreamerOutput output{nowhere};
        const EarlyEnds told(output);
        output.expectLength(file, c.lies ? 36000 : 2);
        if (c.repeatedThenNext) {
            output.expectLength(file, c.lies ? 36000 : 2);
            output.expectLength(folder.filePath(QStringLiteral("next.wav")), 2);
        }
        output.load(file);
        output.seek(c.joinAt);
        output.play();
        if (c.lies) {
            ASSERT_TRUE(waitFor([&] { return !told.shortFiles().isEmpty(); })) << "the short file was never told";
            EXPECT_EQ(told.shortFiles(), QStringList{QStringLiteral("%1 2.0").arg(QString::fromLatin1(c.name))});
            // Music is told first, where the sound stopped on the clock: at the second
            // joined, past the file's true end, or at that end.
            ASSERT_EQ(told.stops().size(), 1) << told.stops().join(u',').toStdString();
            EXPECT_GE(told.firstStop(), std::max(c.joinAt, 1.9));
        } else {
            ASSERT_TRUE(waitFor([&] { return !output.isPlaying() && output.position() > 1.5; }));
            EXPECT_FALSE(happensWithin(1, [&] { return !told.shortFiles().isEmpty() || !told.stops().isEmpty(); }));
        }
        output.close();
    }
}

// A file cut short on disk while it plays stops where it was cut: Music is told at once,
// where that is on the clock, and the file's true length follows.
TEST(GStreamerOutputTest, AFileCutShortWhileItPlaysIsToldWhereItStopped)
{
    QTemporaryDir folder;
    const QString file = toneFile(folder, QStringLiteral("cut.wav"), 30);
    ASSERT_FALSE(file.isEmpty());
    GStreamerOutput output{nowhere};
    const EarlyEnds told(output);
    output.expectLength(file, 30);
    output.load(file);
    output.play();
    ASSERT_TRUE(waitFor([&output] { return output.isPlaying() && output.position() > 0.5; }));
    // Well past what the decoder may have read ahead: 8 kHz, one 16-bit channel.
    const double cutAt = output.position() + 5;
    ASSERT_TRUE(QFile::resize(file, 44 + qint64(cutAt * 8000) * 2));
    ASSERT_TRUE(waitFor([&told] { return !told.shortFiles().isEmpty(); })) << told.stops().join(u',').toStdString();
    ASSERT_EQ(told.stops().size(), 1) << told.stops().join(u',').toStdString();
    EXPECT_GE(told.firstStop(), cutAt - 0.1);
    EXPECT_LT(told.firstStop(), 25) << "told long before the file's length";
    EXPECT_NEAR(told.shortFiles()[0].section(u' ', -1).toDouble(), cutAt, 0.15);
    output.close();
}

// A PulseAudio of the test's own, into a null sink: started, killed and started again
// on the same socket, as a user's sound server restarts.
class PrivateSoundServer {
public:
    PrivateSoundServer()
        : m_socket(m_folder.filePath(QStringLiteral("native")))
    {
    }
    ~PrivateSoundServer() { kill(); }

    static bool available() { return !QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty(); }

    bool start()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (program.isEmpty())
            return false;
        m_server.setProgram(program);
        m_server.setArguments({QStringLiteral("--daemonize=no"), QStringLiteral("--system=no"), QStringLiteral("-n"),
                               QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--disallow-exit"),
                               QStringLiteral("-L"),
                               QStringLiteral("module-native-protocol-unix socket=%1 auth-anonymous=1").arg(m_socket),
                               QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=heard")});
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PULSE_RUNTIME_PATH"), m_folder.path());
        environment.insert(QStringLiteral("HOME"), m_folder.path());
        // Off the session bus: a PulseAudio that finds its bus name taken (by another
        // test's server on the suite's bus) quits just after it opened its socket.
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        environment.remove(QStringLiteral("DISPLAY"));
        m_server.setProcessEnvironment(environment);
        m_server.setStandardOutputFile(QProcess::nullDevice());
        m_server.setStandardErrorFile(QProcess::nullDevice());
        QFile::remove(m_socket);  // a server killed leaves its socket behind
        m_server.start();
        // Up once it listens on its socket.
        return m_server.waitForStarted(10000)
            && waitFor([this] { return m_server.state() == QProcess::Running && QFileInfo::exists(m_socket); });
    }

    void kill()
    {
        if (m_server.state() == QProcess::NotRunning)
            return;
        m_server.kill();
        m_server.waitForFinished(10000);
    }

    QString address() const { return QStringLiteral("unix:") + m_socket; }

    // Sound made in this process goes to this server until the guard goes, also when an
    // assertion returns early: later tests must not talk to a dead server.
    [[nodiscard]] auto heardHere() const
    {
        const bool wasSet = qEnvironmentVariableIsSet("PULSE_SERVER");
        const QByteArray before = qgetenv("PULSE_SERVER");
        qputenv("PULSE_SERVER", address().toUtf8());
        return qScopeGuard([wasSet, before] {
            if (wasSet)
                qputenv("PULSE_SERVER", before);
            else
                qunsetenv("PULSE_SERVER");
        });
    }

    // The volume of every stream the server holds, playing or corked, in dB (one figure a
    // channel), as pactl lists them; nullopt when pactl gives no answer.
    std::optional<QList<double>> streamVolumes() const
    {
        QProcess pactl;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PULSE_SERVER"), address());
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        pactl.setProcessEnvironment(environment);
        pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sink-inputs")});
        if (!pactl.waitForFinished(10000) || pactl.exitStatus() != QProcess::NormalExit || pactl.exitCode() != 0)
            return std::nullopt;
        QList<double> volumes;
        static const QRegularExpression volumeLine(QStringLiteral(R"(^\s*Volume:(.*)$)"),
                                                   QRegularExpression::MultilineOption);
        static const QRegularExpression decibels(QStringLiteral(R"((-?[0-9.]+|-inf) dB)"));
        for (const QRegularExpressionMatch& line : volumeLine.globalMatch(QString::fromUtf8(pactl.readAllStandardOutput()))) {
            for (const QRegularExpressionMatch& channel : decibels.globalMatch(line.captured(1))) {
                const QString figure = channel.captured(1);
                volumes.append(figure == QLatin1String("-inf") ? -std::numeric_limits<double>::infinity() : figure.toDouble());
            }
        }
        return volumes;
    }

private:
    QTemporaryDir m_folder;
    QString m_socket;
    QProcess m_server;
};

// The sound server restarts while a file plays: the output makes its sinks anew once
// the server is back and plays on from where the file stands by then.
TEST(GStreamerOutputTest, AfterTheSoundServerRestartsTheFilePlaysOnFromWhereItStandsByThen)
{
    PrivateSoundServer server;
    if (!server.start())
        GTEST_SKIP() << "no sound server could be started (pulseaudio: scripts/install-deps.sh test)";
    const auto heardHere = server.heardHere();
    QTemporaryDir folder;
    const QString file = toneFile(folder, QStringLiteral("long.wav"), 60);
    ASSERT_FALSE(file.isEmpty());
    {
        GStreamerOutput output;
        output.load(file);
        output.seek(0);
        output.play();
        const double started = Clock::shared().monotonic();
        ASSERT_TRUE(waitFor([&output] { return output.isPlaying() && output.position() > 0.2; }));
        ASSERT_TRUE(waitFor([&server] { return !server.streamVolumes().value_or(QList<double>{}).isEmpty(); }))
            << "the file plays, but not on this server";

        // Given back on every path, also when the server's start fails below.
        StderrCapture standardError;
        server.kill();
        const double killedAt = output.position();
        const bool stopped = waitFor([&output] { return !output.isPlaying(); });
        const double waitedTo = output.position();
        ASSERT_TRUE(server.start());
        const bool heardAgain = waitFor([&output] { return output.isPlaying() && output.position() > 0.2; });
        const QString said = standardError.text();
        ASSERT_TRUE(stopped) << "the output never noticed the server's loss: it went from " << killedAt << " s to "
                             << waitedTo << " s meanwhile; " << said.toStdString();
        ASSERT_TRUE(heardAgain) << said.toStdString();
        // Where the file stands now is where it would have stood had it played all along.
        const double due = Clock::shared().monotonic() - started;
        EXPECT_GT(output.position(), due - 1.5);
        EXPECT_LT(output.position(), due + 0.5);
        EXPECT_TRUE(said.contains(QLatin1String("the sound server went away"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QLatin1String("the sound server is back"))) << said.toStdString();
        output.close();
    }
}

// The sink writes up to the sound server's buffer (half a second) ahead of what is
// heard: where the file stands is what is heard, never ahead of the time it has played
// (a new song would otherwise fall silent, and the next start, on a second not heard
// yet), and it moves on as it plays.
TEST(GStreamerOutputTest, WhereAFileStandsIsWhatIsHeardNotWhatTheSinkHasWritten)
{
    PrivateSoundServer server;
    if (!server.start())
        GTEST_SKIP() << "no sound server could be started (pulseaudio: scripts/install-deps.sh test)";
    const auto heardHere = server.heardHere();
    QTemporaryDir folder;
    const QString file = toneFile(folder, QStringLiteral("heard.wav"), 30);
    ASSERT_FALSE(file.isEmpty());
    GStreamerOutput output;
    output.load(file);
    ASSERT_TRUE(waitFor([&] { return output.file() == file; }));
    QElapsedTimer played;
    played.start();
    output.play();
    double ahead = 0;
    double at = 0;
    const bool movedOn = waitFor([&] {
        // Read first, then the time played: a wait between them only lengthens the latter.
        at = output.position();
        ahead = std::max(ahead, at - played.elapsed() / 1000.0);
        return at > 2;
    });
    output.close();
    EXPECT_TRUE(movedOn) << "stands at " << at << " s";
    EXPECT_LT(ahead, 0.05) << "told ahead of what could have been heard";
}

// A file sent to a second is heard from that second, not ahead of it: at a new output's
// first start, before it has seen how long its sound server takes to sound a start, and
// at the starts after it, from a stop and by a jump while playing. A start heard ahead
// of its second stays ahead (only one heard behind is caught up), so it must never be
// aimed further ahead than the server was seen to take. Heard is where the sink's clock,
// which the server moves as it plays, says the file stands: read before the time the
// file has played since it was sent there, which a busy machine can only lengthen.
TEST(GStreamerOutputTest, AFileIsHeardFromTheSecondItIsSentToNotAheadOfIt)
{
    PrivateSoundServer server;
    if (!server.start())
        GTEST_SKIP() << "no sound server could be started (pulseaudio: scripts/install-deps.sh test)";
    const auto heardHere = server.heardHere();
    QTemporaryDir folder;
    const QString file = toneFile(folder, QStringLiteral("sent.wav"), 40);
    ASSERT_FALSE(file.isEmpty());
    GStreamerOutput output;
    output.setVolume(0.1);
    // Before any start was seen, one is aimed at its second itself; later ones ahead by
    // the quickest seen, which a busy machine may have made slow; a jump while playing by
    // what a sound server usually takes, where it stands while the jump is on its way
    // being the second it was sent to, not what the sink has written beyond it.
    struct Start {
        const char* how;
        double second;
        bool fromStop;
        double aheadAtMost;
    };
    const Start starts[] = {
        {"the first start", 8, true, 0.02},
        {"a start after a stop", 20, true, 0.04},
        {"a jump back while playing", 12, false, 0.1},
        {"a start after another stop", 30, true, 0.04},
    };
    for (const Start& start : starts) {
        SCOPED_TRACE(start.how);
        const double sentAt = Clock::shared().monotonic();
        if (start.fromStop) {
            output.stop();
            output.load(file);
        }
        output.seek(start.second);
        if (start.fromStop)
            output.play();
        // Watched past the moment a late start's lag is caught up, and a while after.
        double ahead = -1;
        double at = 0;
        const bool heard = waitFor([&] {
            at = output.position();
            const double due = start.second + (Clock::shared().monotonic() - sentAt);
            if (at > start.second)
                ahead = std::max(ahead, at - due);
            return at > start.second + 1.2;
        });
        ASSERT_TRUE(heard) << "stands at " << at << " s";
        EXPECT_LT(ahead, start.aheadAtMost) << "heard " << ahead << " s ahead of the second it was sent to";
    }
    output.close();
}

// Run only as the child of AGapInASongIsToldInTheDebugLog, with the debug log on and
// its sound server named: plays a song, says so, and once told on standard input that
// it was held still (as a machine too busy to run it would), plays on and ends.
TEST(GStreamerOutputTest, DISABLED_AHeldSongChild)
{
    if (!qEnvironmentVariableIsSet("MIVARO_HELD_SONG_CHILD"))
        GTEST_SKIP() << "runs only as the child of AGapInASongIsToldInTheDebugLog";
    QTemporaryDir folder;
    const QString file = toneFile(folder, QStringLiteral("held.wav"), 30);
    ASSERT_FALSE(file.isEmpty());
    GStreamerOutput output;
    output.load(file);
    output.play();
    ASSERT_TRUE(waitFor([&output] { return output.isPlaying() && output.position() > 1.5; }));
    std::printf("playing\n");
    std::fflush(stdout);
    std::string told;
    std::getline(std::cin, told);
    // Heard on for a while: the sound server tells where the stream stands now and then.
    const double resumed = output.position();
    EXPECT_TRUE(waitFor([&] { return output.position() > resumed + 4; }));
    output.close();
}

// A song whose sound the sound server runs out of (the program held from its cores:
// here stopped, as a busy machine may hold it, well past the server's buffer) is heard
// with a gap: the debug log tells it once, naming the file, with about as long a
// silence. The debug log is turned on once per process, so a child plays the song.
TEST(GStreamerOutputTest, AGapInASongIsToldInTheDebugLog)
{
    PrivateSoundServer server;
    if (!server.start())
        GTEST_SKIP() << "no sound server could be started (pulseaudio: scripts/install-deps.sh test)";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MIVARO_DEBUG"), QStringLiteral("1"));
    environment.insert(QStringLiteral("MIVARO_HELD_SONG_CHILD"), QStringLiteral("1"));
    environment.insert(QStringLiteral("PULSE_SERVER"), server.address());
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=GStreamerOutputTest.DISABLED_AHeldSongChild")});
    ASSERT_TRUE(child.waitForStarted(30000));
    QByteArray output;
    const bool playing = waitFor([&] {
        child.waitForReadyRead(10);
        output += child.readAllStandardOutput();
        return output.contains("\nplaying\n") || child.state() == QProcess::NotRunning;
    }) && output.contains("\nplaying\n");
    if (playing) {
        ::kill(pid_t(child.processId()), SIGSTOP);
        QThread::msleep(2000);
        ::kill(pid_t(child.processId()), SIGCONT);
    }
    child.write("held\n");
    child.closeWriteChannel();
    const bool finished = child.waitForFinished(120000);
    output += child.readAllStandardOutput();
    const std::string told = output.toStdString();
    ASSERT_TRUE(playing) << told;
    ASSERT_TRUE(finished) << "the child did not finish";
    ASSERT_EQ(child.exitCode(), 0) << told;
    ASSERT_TRUE(output.contains("[  PASSED  ] 1 test")) << told;
    // The hold is told once, whole; a busy machine may leave the stream short again for
    // a moment as the sink fills the server's buffer anew after it, each told as well.
    static const QRegularExpression underrun(QStringLiteral(R"(\] sound: underrun at .* in held\.wav: ([0-9]+) ms of silence heard)"));
    QList<int> silences;
    for (const QString& line : QString::fromUtf8(output).split(QLatin1Char('\n'))) {
        if (const QRegularExpressionMatch match = underrun.match(line); match.hasMatch())
            silences.append(match.captured(1).toInt());
        else
            EXPECT_FALSE(line.contains(QLatin1String("sound: underrun"))) << line.toStdString();
    }
    const auto holds = std::count_if(silences.cbegin(), silences.cend(), [](int ms) { return ms >= 500; });
    ASSERT_EQ(holds, 1) << told;
    // Held 2 s, less the sound server's buffer; more, as the machine took its time to stop it.
    EXPECT_GT(*std::max_element(silences.cbegin(), silences.cend()), 1000) << told;
    EXPECT_LT(*std::max_element(silences.cbegin(), silences.cend()), 2500) << told;
}

// A station's songs follow one another on the output's two decks, whose sinks make a
// stream on the sound server for every file loaded: each is heard at the volume set,
// not at the server's own for a new stream (full volume, where the server restores no
// volumes). Also a volume set while the next song waits loaded, paused.
TEST(GStreamerOutputTest, EverySongOfAStationIsHeardAtTheVolumeSet)
{
    PrivateSoundServer server;
    if (!server.start())
        GTEST_SKIP() << "no sound server could be started (pulseaudio: scripts/install-deps.sh test)";
    const auto heardHere = server.heardHere();
    QTemporaryDir folder;
    constexpr double songSeconds = 3;
    QStringList songs;
    for (int i = 0; i < 5; ++i)
        songs.append(toneFile(folder, QStringLiteral("song %1.wav").arg(i), songSeconds));
    ASSERT_FALSE(songs.contains(QString()));
    GStreamerOutput output;
    double volume = 0.5;
    output.setVolume(volume);
    output.load(songs[0]);
    output.seek(0);
    output.play();
    QList<double> heard;
    for (int i = 0; i < songs.size(); ++i) {
        SCOPED_TRACE(QFileInfo(songs[i]).fileName().toStdString());
        // Found under way, or at its end on a machine slow to look.
        ASSERT_TRUE(waitFor([&] { return output.file() == songs[i] && output.position() > 0.1; }));
        if (i > 0)
            output.loadFollowing(songs[i]);  // as the player's change reaches the output, once it is under way
        // The next song loaded as this one plays, and started by the output when due.
        if (i + 1 < songs.size())
            output.prepare(songs[i + 1], Clock::shared().monotonic() + songSeconds - output.position());
        if (i == 2) {
            volume = 0.3;
            output.setVolume(volume);
        }
        // pa_sw_volume_from_linear: the linear factor, in dB.
        const double wanted = 20 * std::log10(volume);
        const bool atVolume = waitFor([&] {
            heard = server.streamVolumes().value_or(QList<double>{});
            return !heard.isEmpty()
                && std::all_of(heard.begin(), heard.end(), [wanted](double db) { return std::abs(db - wanted) < 0.5; });
        });
        QStringList told;
        for (const double db : heard)
            told.append(QString::number(db, 'f', 2));
        ASSERT_TRUE(atVolume) << "streams at " << told.join(QLatin1String(", ")).toStdString() << " dB, not " << wanted;
    }
    output.close();
}

// A FLAC whose middle is noise: its decoder passes over what it cannot read, and the
// sound server is given only what was decoded, so the sound stops long before the
// length (the decoder's position says the end was reached). Music is told there, and
// one line names the file and where its sound stopped; its length is not changed.
TEST(GStreamerOutputTest, ADamagedFileIsToldWhereItsSoundStopped)
{
    PrivateSoundServer server;
    if (!server.start())
        GTEST_SKIP() << "no sound server could be started (pulseaudio: scripts/install-deps.sh test)";
    const auto heardHere = server.heardHere();
    QTemporaryDir folder;
    const QString wav = folder.filePath(QStringLiteral("tone.wav"));
    const QString file = folder.filePath(QStringLiteral("damaged.flac"));
    ASSERT_TRUE(AudioFileMaker::writeFile(wav, AudioFileMaker::wavBytes(40)));
    ASSERT_TRUE(AudioFileMaker::encode(wav, file));
    {
        QFile flac(file);
        ASSERT_TRUE(flac.open(QIODevice::ReadWrite));
        QByteArray bytes = flac.readAll();
        quint32 noise = 1;
        // From some 9 s in to 36 s in, of its 40 s.
        for (qsizetype i = bytes.size() * 3 / 10; i < bytes.size() * 9 / 10; ++i)
            bytes[i] = char((noise = noise * 1664525u + 1013904223u) >> 24);
        ASSERT_TRUE(flac.seek(0));
        ASSERT_EQ(flac.write(bytes), bytes.size());
    }
    StderrCapture standardError;
    {
        GStreamerOutput output;
        const EarlyEnds told(output);
        output.setVolume(0.1);
        output.expectLength(file, 40);
        output.load(file);
        output.seek(6);
        output.play();
        ASSERT_TRUE(waitFor([&told] { return !told.stops().isEmpty(); })) << "the stop was never told";
        EXPECT_LT(told.firstStop(), 30) << "told where it stopped on the clock, not at its end";
        ASSERT_TRUE(waitFor([&standardError] { return !standardError.lines().isEmpty(); }));
        EXPECT_FALSE(happensWithin(1, [&told] { return !told.shortFiles().isEmpty() || told.stops().size() > 1; }))
            << "its length is not changed";
        output.close();
    }
    const QStringList lines = standardError.text().split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("\"%1\"").arg(file)) && lines[0].contains(QLatin1String(" stopped at ")))
        << lines[0].toStdString();
}

// The whole sound stack as the program has it, the songs' output and the sound effects'
// player, on a sound server of the test's own, heard from its null sink's monitor.
class SoundStackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!PrivateSoundServer::available())
            GTEST_SKIP() << "no sound server to start (pulseaudio: scripts/install-deps.sh test)";
        ASSERT_FALSE(song.isEmpty());
    }

    // Whether the sink plays sound within `seconds`, recorded from its monitor half a
    // second at a time.
    static bool heardWithin(double seconds)
    {
        return recordUntil(seconds, [](float peak) { return peak > 0.01f; });
    }
    static bool silentWithin(double seconds)
    {
        return recordUntil(seconds, [](float peak) { return peak < 0.001f; });
    }

    // The effect played, at most `plays` times, until it is heard: a play that finds
    // the server gone under it fails, and the next one is heard.
    bool effectHeard(int plays)
    {
        for (int i = 0; i < plays; ++i) {
            effects.play(effect, 1.0f);
            if (heardWithin(3))
                return true;
        }
        return false;
    }

    PrivateSoundServer server;
    QTemporaryDir folder;
    const QString song = toneFile(folder, QStringLiteral("long.wav"), 60);
    // Two seconds of a tone, longer than a chunk of the recording.
    const std::shared_ptr<const PcmBuffer> effect = [] {
        auto tone = std::make_shared<PcmBuffer>(PcmBuffer{8000, 1, {}});
        for (int i = 0; i < 16000; ++i)
            tone->samples.push_back(0.3f * float(std::sin(2 * M_PI * 660 * i / 8000)));
        return tone;
    }();
    AudioPlayer effects;

private:
    static bool recordUntil(double seconds, const std::function<bool(float)>& found)
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < qint64(seconds * 1000)) {
            const std::optional<PcmBuffer> heard = AudioOutput::decodePipeline(
                "pulsesrc device=heard.monitor ! audioconvert ! audioresample ! appsink name=sink sync=false",
                QStringLiteral("the monitor"), 1, 8000, 4000, {std::chrono::seconds(10), std::chrono::seconds(10)});
            if (heard) {
                float peak = 0;
                for (const float sample : heard->samples)
                    peak = std::max(peak, std::abs(sample));
                if (found(peak))
                    return true;
            } else {
                QThread::msleep(50);  // no server to record from (yet)
            }
            QCoreApplication::processEvents();
        }
        return false;
    }
};

// The server is killed and started again while a song plays, a sound effect just
// played: the song is heard again, and so is the next effect. The effects' sink holds
// its connection between sounds, the songs' sinks theirs; the connection each finds
// dead must not be the one the other makes anew.
TEST_F(SoundStackTest, AfterTheSoundServerRestartsTheMusicAndTheEffectsAreHeardAgain)
{
    const auto heardHere = server.heardHere();
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(effectHeard(1));
    GStreamerOutput output;
    output.load(song);
    output.seek(0);
    output.play();
    ASSERT_TRUE(heardWithin(30)) << "the song is heard";
    effects.play(effect, 1.0f);

    StderrCapture standardError;
    server.kill();
    const bool stopped = waitFor([&output] { return !output.isPlaying(); });
    ASSERT_TRUE(server.start());
    const bool heardAgain = heardWithin(30);
    // Said once it plays: the song is heard once the decks stand, a moment before.
    const bool toldBack = waitFor([&standardError] {
        return standardError.lines().contains(QLatin1String("Mivaro: the sound server is back"));
    });
    output.pause();
    const bool silent = silentWithin(30);
    const bool effectAgain = effectHeard(2);
    output.close();
    const QString said = standardError.text();
    EXPECT_TRUE(stopped) << "the output never noticed the server's loss";
    EXPECT_TRUE(heardAgain) << "the song is heard again; said: " << said.toStdString();
    EXPECT_TRUE(toldBack) << said.toStdString();
    EXPECT_TRUE(silent) << "the song pauses";
    EXPECT_TRUE(effectAgain) << "the effect is heard again";
    // A message of a pipeline already let go was read as the deck's now: a critical line.
    EXPECT_FALSE(said.contains(QLatin1String("CRITICAL"))) << said.toStdString();
}

// The server restarts while the song stands paused (the radio switched off), its sink
// still holding the connection, which it finds dead only as it plays on: the effects
// are heard again meanwhile, and the song once it plays on.
TEST_F(SoundStackTest, AfterTheSoundServerRestartsWhileTheMusicStandsPausedBothAreHeardAgain)
{
    const auto heardHere = server.heardHere();
    ASSERT_TRUE(server.start());
    GStreamerOutput output;
    output.load(song);
    output.seek(0);
    output.play();
    ASSERT_TRUE(heardWithin(30)) << "the song is heard";
    output.pause();
    ASSERT_TRUE(silentWithin(30));
    ASSERT_TRUE(effectHeard(1));

    StderrCapture standardError;
    server.kill();
    ASSERT_TRUE(server.start());
    const bool effectAgain = effectHeard(2);
    ASSERT_TRUE(silentWithin(30));
    output.play();
    const bool heardAgain = heardWithin(30);
    output.close();
    const QString said = standardError.text();
    EXPECT_TRUE(effectAgain) << "the effect is heard again";
    EXPECT_TRUE(heardAgain) << "the song is heard again; said: " << said.toStdString();
}

// Started with no sound server, the output plays once one is there, not from the next
// song on.
TEST_F(SoundStackTest, AStartWithoutASoundServerIsHeardOnceOneIsThere)
{
    const auto heardHere = server.heardHere();
    GStreamerOutput output;
    output.load(song);
    output.seek(0);
    output.play();
    output.file();  // waits for the output to have made its decks, with no server to find
    StderrCapture standardError;
    ASSERT_TRUE(server.start());
    const bool heard = heardWithin(30);
    output.close();
    const QString said = standardError.text();
    EXPECT_TRUE(heard) << said.toStdString();
    EXPECT_TRUE(said.contains(QLatin1String("the sound server is there now"))) << said.toStdString();
}

TEST(GStreamerOutputTest, ClosingEndsItsThread)
{
    QTemporaryDir folder;
    const QString file = toneFile(folder, QStringLiteral("tone.wav"), 2);
    ASSERT_FALSE(file.isEmpty());
    for (const bool used : {false, true}) {
        SCOPED_TRACE(used ? "after a play" : "never used");
        GStreamerOutput output{nowhere};
        if (used) {
            output.load(file);
            output.play();
            output.isPlaying();  // waits for the thread to have taken the calls
        }
        EXPECT_TRUE(output.close());
        EXPECT_TRUE(output.close()) << "a second close finds it ended";
    }
}

// Whether a library whose file name holds `name` is mapped into this process.
bool libraryMapped(const char* name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

// With no sound server the decks stand on the automatic sink, which never tries JACK's:
// its client library, loaded to look for a JACK server where none ran, ended the program
// now and then (a bus error on a thread of its own). A suite of its own: a process in
// which no other test made a sink.
TEST(AutomaticSinkTest, WithoutASoundServerJackIsNeverTried)
{
    ASSERT_TRUE(AudioOutput::start());
    GstPluginFeature* jack = gst_registry_lookup_feature(gst_registry_get(), "jackaudiosink");
    if (!jack)
        GTEST_SKIP() << "no JACK sink among GStreamer's plugins here";
    const QByteArray before = qgetenv("PULSE_SERVER");
    const bool wasSet = qEnvironmentVariableIsSet("PULSE_SERVER");
    qputenv("PULSE_SERVER", "unix:/nonexistent/mivaro-no-server");
    const auto restore = qScopeGuard([&] {
        gst_object_unref(jack);
        if (wasSet)
            qputenv("PULSE_SERVER", before);
        else
            qunsetenv("PULSE_SERVER");
    });
    QTemporaryDir folder;
    const QString file = toneFile(folder, QStringLiteral("tone.wav"), 2);
    ASSERT_FALSE(file.isEmpty());
    {
        GStreamerOutput output;
        output.load(file);  // the decks, and their sinks, are made at the first call
        output.close();
    }
    EXPECT_LT(gst_plugin_feature_get_rank(jack), guint(GST_RANK_MARGINAL));
    EXPECT_FALSE(libraryMapped("libjack")) << "JACK's client library was loaded";
}

} // namespace gstreamer_output_test
