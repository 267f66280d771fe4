/*
 * Tests the switch clunk and the dial tick. The clunk and tick are checked sample for sample
 * against formulas written out here. The tests also cover the volume setting and its gain, the
 * choice and import of a custom switch sound from the application folder, and decoding of every
 * accepted format, with its three-second cut and fade. Further tests cover the refusal of
 * unusable, FIFO and oversized files and the threading rules of the output. Helpers write WAV,
 * AIFF and CAF bytes by hand so that each layout is exact. Each SoundTest gets its own
 * TestEnvironment with the application folder made in SetUp, and `outside` places files as a user
 * would choose them.
 */
#include "radio/SwitchSound.h"
#include "radio/TickSound.h"

#include "platform/files/AppFolders.h"
#include "platform/sound/AudioOutput.h"
#include "platform/files/Defaults.h"
#include "platform/time/BackgroundWork.h"
#include "support/FifoFile.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <ostream>
#include <random>

// Readable failures for paths.
#include "support/QuotedText.h"

namespace sound_test {

// Used by the reference formulas for the clunk and the tick below.
constexpr double twoPi = 2.0 * std::numbers::pi;

// The path of a named file in the test data's sound folder.
QString fixture(const QString& name) { return testDataPath(QStringLiteral("sound/") + name); }

// A 16-bit PCM WAV file; value(frame, channel) in -1 … 1.
bool writeWav(const QString& path, int rate, int channels, qint64 frames,
              const std::function<double(qint64, int)>& value = [](qint64, int) { return 0.5; })
{
    // Makes the parent folder first, so callers can write into folders that do not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    // Each 16-bit sample takes 2 bytes, so 800 mono frames give 1600 data bytes.
    const quint32 dataSize = quint32(frames * channels * 2);
    out.writeRawData("RIFF", 4);
    // The RIFF size counts everything after this field: the 36 bytes of header that follow plus
    // the data.
    out << quint32(36 + dataSize);
    out.writeRawData("WAVEfmt ", 8);
    // The standard 16-byte PCM fmt chunk: format 1, channels, rate, byte rate rate×channels×2,
    // block size channels×2 and 16 bits per sample.
    out << quint32(16) << quint16(1) << quint16(channels) << quint32(rate) << quint32(rate * channels * 2)
        << quint16(channels * 2) << quint16(16);
    out.writeRawData("data", 4);
    out << dataSize;
    for (qint64 i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c)
            out << qint16(std::lround(std::clamp(value(i, c), -1.0, 1.0) * 32767.0));
    }
    // Any failed write on the way shows up in the stream's status.
    return out.status() == QDataStream::Ok;
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Succeeds only when the file opens and every byte is written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    // An unreadable or missing file yields an empty array, so comparisons still have a value to
    // compare.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The largest absolute sample over all frames and channels, which is 0 for an empty buffer.
float peak(const PcmBuffer& buffer)
{
    float p = 0.0f;
    for (float s : buffer.samples)
        p = std::max(p, std::abs(s));
    return p;
}

// The custom switch sound's path for an extension; for example, "wav" gives switch.wav in the
// application folder.
QString customPath(const QString& extension) { return AppFolders::applicationPath(QStringLiteral("switch.") + extension); }

// Noise from a fixed seed, every draw on record.
struct RecordedNoise {
    // A fixed seed gives every instance the same sequence, which the same-noise test relies on.
    std::mt19937 engine{20240611};
    std::uniform_real_distribution<float> uniform{-1.0f, 1.0f};
    std::vector<float> drawn;

    SoundBuffer::Noise source()
    {
        // Captures this, so the RecordedNoise must outlive the synthesis that calls it. Each call
        // records its draw before returning it.
        return [this] {
            drawn.push_back(uniform(engine));
            return drawn.back();
        };
    }
};

// The clunk's frame i written out plainly in double precision.
double clunkReference(qsizetype i, double u1, double prev, double u2)
{
    // t is the time in seconds at 44.1 kHz. e decays with a 12 ms constant and bends the low tone
    // from 160 Hz at t = 0 toward 85 Hz.
    const double t = double(i) / 44100.0, e = std::exp(-t / 0.012);
    // The noise terms take a draw minus 0.85 times the one before it, and that burst decays within
    // about a millisecond.
    double a = 0.55 * std::sin(twoPi * (85 + 75 * e) * t) * std::exp(-t / 0.028)
               + 0.7 * (u1 - 0.85 * prev) * std::exp(-t / 0.0011) + 0.1 * std::sin(twoPi * 2950 * t) * e
               + 0.06 * std::sin(twoPi * 4400 * t) * std::exp(-t / 0.006);
    double thump = 0.0;
    // The second impact starts at 62 ms. Before it, w is negative and only the first impact
    // sounds.
    const double w = t - 0.062;
    if (w >= 0) {
        a += 0.38 * (u2 - 0.85 * u1) * std::exp(-w / 0.0008) + 0.07 * std::sin(twoPi * 3700 * w) * std::exp(-w / 0.008);
        thump = 0.18 * std::sin(twoPi * 210 * w) * std::exp(-w / 0.01);
    }
    // tanh scaled by 0.5 keeps every sample within ±0.5, which the peak checks rely on.
    return 0.5 * std::tanh(1.3 * (a + thump));
}

class SoundTest : public ::testing::Test {
protected:
    // The application folder must exist before tests write custom files into it or list it.
    void SetUp() override { AppFolders::ensureFolder(AppFolders::applicationFolder()); }

    // A file outside the application folder, as the user would choose it.
    QString outside(const QString& name) const
    {
        // A separate folder under the test root, so a chosen file is never already one of the
        // custom files.
        QDir().mkpath(env.root() + QStringLiteral("/chosen"));
        return env.root() + QStringLiteral("/chosen/") + name;
    }

    QStringList folderEntries() const
    {
        // Sorted by name and without . and .., so the expectations list names alphabetically.
        return QDir(AppFolders::applicationFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }

    TestEnvironment env;
};

// --- Synthesis -------------------------------------------------------------

TEST(SoundSynthesis, ClunkFollowsItsRecipeSampleForSample)
{
    RecordedNoise noise;
    const PcmBuffer clunk = SwitchSound::synthesizeClunk(noise.source());
    ASSERT_EQ(clunk.sampleRate, 44100);
    ASSERT_EQ(clunk.channelCount, 1);
    // 9702 frames is 0.22 s at 44100 Hz.
    ASSERT_EQ(clunk.frameCount(), 9702);

    // One draw per frame; from 62 ms on (frame 2735) a second one for the second impact.
    constexpr qsizetype secondImpact = 2735;
    // One draw for each frame, plus a second draw for each frame from 2735 on: 9702 + 6967 =
    // 16669.
    ASSERT_EQ(noise.drawn.size(), size_t(9702 + (9702 - secondImpact)));
    // The frame's first draw. Before the second impact that is draw i; from it on, two draws per
    // frame, so frame 2736 uses draws 2737 and 2738.
    const auto firstDraw = [&](qsizetype i) { return i < secondImpact ? i : secondImpact + 2 * (i - secondImpact); };
    const auto u1 = [&](qsizetype i) { return double(noise.drawn[size_t(firstDraw(i))]); };
    const auto u2 = [&](qsizetype i) { return i < secondImpact ? 0.0 : double(noise.drawn[size_t(firstDraw(i) + 1)]); };
    // The previous frame's last draw: u1 before the second impact and u2 from it on, so frame
    // 2736's prev is u2(2735).
    const auto prev = [&](qsizetype i) { return i == 0 ? 0.0 : i - 1 < secondImpact ? u1(i - 1) : u2(i - 1); };

    // The frames picked cover the start, both sides of the second impact and the last frame.
    for (qsizetype i : {0, 1, 2, 100, 530, 2734, 2735, 2736, 3000, 4000, 9701}) {
        SCOPED_TRACE(i);
        // The 2e-6 tolerance leaves room for samples stored as float against a reference computed
        // in double.
        EXPECT_NEAR(clunk.sample(i), clunkReference(i, u1(i), prev(i), u2(i)), 2e-6);
    }
}

TEST(SoundSynthesis, TickFollowsItsRecipeSampleForSample)
{
    RecordedNoise noise;
    const PcmBuffer tick = TickSound::synthesizeTick(noise.source());
    ASSERT_EQ(tick.sampleRate, 44100);
    ASSERT_EQ(tick.channelCount, 1);
    // 1323 frames is 30 ms at 44100 Hz, with exactly one draw per frame.
    ASSERT_EQ(tick.frameCount(), 1323);
    ASSERT_EQ(noise.drawn.size(), size_t(1323));

    for (qsizetype i : {0, 1, 2, 20, 200, 1322}) {
        SCOPED_TRACE(i);
        const double t = double(i) / 44100.0;
        const double u = noise.drawn[size_t(i)], prev = i == 0 ? 0.0 : noise.drawn[size_t(i - 1)];
        const double tone = std::sin(twoPi * 2300 * t) * std::exp(-t / 0.004);
        // 0.14 times tanh bounds every tick sample at 0.14, the limit checked in the next test.
        const double expected = 0.14 * std::tanh(1.2 * (0.35 * tone + 0.5 * (u - 0.9 * prev) * std::exp(-t / 0.0005)));
        EXPECT_NEAR(tick.sample(i), expected, 2e-6);
    }
}

TEST(SoundSynthesis, SameNoiseSameSoundAndTheSystemsNoiseVaries)
{
    RecordedNoise a, b;
    // The same seed gives the same draws and therefore identical clunks.
    EXPECT_EQ(SwitchSound::synthesizeClunk(a.source()).samples, SwitchSound::synthesizeClunk(b.source()).samples);

    // Without a noise source, each clunk draws fresh noise, so two clunks differ.
    const PcmBuffer first = SwitchSound::synthesizeClunk(), second = SwitchSound::synthesizeClunk();
    EXPECT_NE(first.samples, second.samples);
    for (const PcmBuffer& clunk : {first, second}) {
        EXPECT_GT(peak(clunk), 0.3f);
        EXPECT_LE(peak(clunk), 0.5f);  // 0.5 x tanh
    }
    const PcmBuffer tick = TickSound::synthesizeTick();
    EXPECT_GT(peak(tick), 0.02f);
    EXPECT_LE(peak(tick), 0.14f);
}

// --- Settings --------------------------------------------------------------

struct VolumeCase {
    const char* name;
    // Writes the setting under test, or writes nothing for the absent case.
    std::function<void(Defaults&)> store;
    double volume;
    float gain;
};

void PrintTo(const VolumeCase& c, std::ostream* out) { *out << c.name; }

class SoundVolume : public SoundTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(SoundVolume, ClampsAndSquares)
{
    GetParam().store(env.defaults());
    EXPECT_DOUBLE_EQ(SwitchSound::volume(), GetParam().volume);
    // The rows show that the gain is the volume squared, so a volume of 0.5 gives a gain of 0.25.
    EXPECT_FLOAT_EQ(SoundOutput::gain(SwitchSound::volume()), GetParam().gain);
}

// Numbers are clamped into 0…1, and an integer counts as a number. A string or a bool is ignored,
// and the volume reads as 1.
INSTANTIATE_TEST_SUITE_P(
    Table, SoundVolume,
    ::testing::Values(
        VolumeCase{"absent", [](Defaults&) {}, 1.0, 1.0f},
        VolumeCase{"zero", [](Defaults& d) { d.setDouble(SwitchSound::volumeKey, 0.0); }, 0.0, 0.0f},
        VolumeCase{"negative", [](Defaults& d) { d.setDouble(SwitchSound::volumeKey, -0.2); }, 0.0, 0.0f},
        VolumeCase{"half", [](Defaults& d) { d.setDouble(SwitchSound::volumeKey, 0.5); }, 0.5, 0.25f},
        VolumeCase{"above one", [](Defaults& d) { d.setDouble(SwitchSound::volumeKey, 1.7); }, 1.0, 1.0f},
        VolumeCase{"integer", [](Defaults& d) { d.setInteger(SwitchSound::volumeKey, 0); }, 0.0, 0.0f},
        VolumeCase{"text", [](Defaults& d) { d.setString(SwitchSound::volumeKey, QStringLiteral("0.3")); }, 1.0, 1.0f},
        VolumeCase{"flag", [](Defaults& d) { d.setBool(SwitchSound::volumeKey, false); }, 1.0, 1.0f}),
    [](const auto& info) {
        // Test names cannot contain spaces, so "above one" becomes "above_one".
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(SoundTest, SilentVolumePlaysNothing)
{
    env.defaults().setDouble(SwitchSound::volumeKey, 0.0);
    // The tick is silenced too, although only the switch sound's volume key was written.
    EXPECT_FALSE(SwitchSound::shared().play());
    EXPECT_FALSE(TickSound::shared().play());
}

// The threads of this process named so (as the kernel keeps it, 15 bytes at most).
int threadsNamed(const QByteArray& name)
{
    int count = 0;
    // Each entry under /proc/self/task is one thread of this process.
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        // comm ends in a newline, hence the trim. The kernel keeps only 15 bytes, so the name is
        // compared by its first 15.
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name.left(15))
            ++count;
    }
    return count;
}

TEST(SoundEffectsThread, IsMadeAheadOnAWorkerNotAtTheFirstPlay)
{
    const QByteArray name("Mivaro sound effects");
    // The thread is made once per process, so an earlier test may already have made it.
    if (threadsNamed(name) != 0)
        GTEST_SKIP() << "made already by an earlier test in this process";
    // makeThreadAhead() is called from a pool worker, not from the test's own thread.
    QThreadPool workers;
    workers.start([] { SoundOutput::makeThreadAhead(); });
    workers.waitForDone();
    // Named by the thread itself as it begins.
    for (int look = 0; look < 60000 && threadsNamed(name) == 0; ++look)
        QThread::msleep(1);
    EXPECT_EQ(threadsNamed(name), 1);
    // Once only.
    SoundOutput::makeThreadAhead();
    EXPECT_EQ(threadsNamed(name), 1);
}

struct CandidateCase {
    QStringList files;
    QString expected;  // empty: none
};

void PrintTo(const CandidateCase& c, std::ostream* out) { *out << c.files.join(QLatin1Char(' ')).toStdString(); }

class SoundCandidates : public SoundTest, public ::testing::WithParamInterface<CandidateCase> {};

TEST_P(SoundCandidates, FirstInOrderCounts)
{
    // The contents do not matter here; only the names decide.
    for (const QString& name : GetParam().files)
        ASSERT_TRUE(writeBytes(AppFolders::applicationPath(name), "x"));
    const std::optional<QString> found = SwitchSound::customFileURL();
    if (GetParam().expected.isEmpty())
        EXPECT_EQ(found, std::nullopt);
    else
        EXPECT_EQ(found, AppFolders::applicationPath(GetParam().expected));
}

// The rows follow the allowedExtensions order, so wav beats mp3 and m4a beats caf and flac. The
// last row shows that only the exact lower-case name switch.<extension> of an allowed extension
// counts.
INSTANTIATE_TEST_SUITE_P(
    Table, SoundCandidates,
    ::testing::Values(CandidateCase{{}, {}}, CandidateCase{{"switch.mp3", "switch.wav"}, "switch.wav"},
                      CandidateCase{{"switch.aif", "switch.aiff"}, "switch.aiff"},
                      CandidateCase{{"switch.flac", "switch.m4a", "switch.caf"}, "switch.m4a"},
                      CandidateCase{{"switch.flac", "switch.aac"}, "switch.aac"},
                      CandidateCase{{"switch.caf", "switch.mp3"}, "switch.mp3"},
                      CandidateCase{{"switch.flac"}, "switch.flac"},
                      CandidateCase{{"switch.ogg", "new-switch.wav", "switch.WAV", "Switch.wav"}, {}}));

TEST(SoundSettings, AllowedExtensionsAndTheirTypes)
{
    EXPECT_EQ(SwitchSound::allowedExtensions(),
              QStringList({"wav", "aiff", "aif", "m4a", "mp3", "caf", "aac", "flac"}));
    const QStringList& types = SwitchSound::allowedTypes();
    ASSERT_FALSE(types.isEmpty());
    // The set is as large as the list, which shows the list holds no duplicate types.
    EXPECT_EQ(QSet<QString>(types.begin(), types.end()).size(), types.size());
    // Every known extension's type is offered, so the file chooser shows every file we take.
    QMimeDatabase database;
    for (const QString& extension : SwitchSound::allowedExtensions()) {
        const QMimeType type = database.mimeTypeForFile(QStringLiteral("a.") + extension, QMimeDatabase::MatchExtension);
        // Extensions that the MIME database does not know are skipped rather than failed.
        if (!type.isDefault()) {
            EXPECT_TRUE(types.contains(type.name())) << extension.toStdString();
        }
    }
    // The generic binary type would let the chooser accept any file at all.
    EXPECT_FALSE(types.contains(QStringLiteral("application/octet-stream")));
}

struct UsesCustomCase {
    const char* name;
    bool file;
    std::function<void(Defaults&)> store;
    bool expected;
};

void PrintTo(const UsesCustomCase& c, std::ostream* out) { *out << c.name; }

class SoundUsesCustom : public SoundTest, public ::testing::WithParamInterface<UsesCustomCase> {};

TEST_P(SoundUsesCustom, NeedsAFileAndNoOff)
{
    if (GetParam().file) {
        // The custom file is placed as switch.caf.
        ASSERT_TRUE(writeBytes(customPath(QStringLiteral("caf")), "x"));
    }
    GetParam().store(env.defaults());
    EXPECT_EQ(SwitchSound::usesCustom(), GetParam().expected);
}

// A custom file is needed, and only a stored bool false switches it off. The string "false" and
// the integer 0 are ignored.
INSTANTIATE_TEST_SUITE_P(
    Table, SoundUsesCustom,
    ::testing::Values(
        UsesCustomCase{"no_file", false, [](Defaults&) {}, false},
        UsesCustomCase{"no_file_on", false, [](Defaults& d) { d.setBool(SwitchSound::customKey, true); }, false},
        UsesCustomCase{"file", true, [](Defaults&) {}, true},
        UsesCustomCase{"file_on", true, [](Defaults& d) { d.setBool(SwitchSound::customKey, true); }, true},
        UsesCustomCase{"file_off", true, [](Defaults& d) { d.setBool(SwitchSound::customKey, false); }, false},
        UsesCustomCase{"file_text", true, [](Defaults& d) { d.setString(SwitchSound::customKey, QStringLiteral("false")); }, true},
        UsesCustomCase{"file_integer", true, [](Defaults& d) { d.setInteger(SwitchSound::customKey, 0); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Reading sound files ---------------------------------------------------

struct DecodeCase {
    QString file;
    int rate;
    int channels;
};

void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.file.toStdString(); }

class SoundDecode : public SoundTest, public ::testing::WithParamInterface<DecodeCase> {};

// Each fixture holds a 0.1 s tone at its own rate; compressed ones carry some codec padding.
TEST_P(SoundDecode, EveryAcceptedExtensionDecodes)
{
    QString path = fixture(GetParam().file);
    // The WAV is written on the spot: 4800 stereo frames at 48 kHz, which is 0.1 s.
    if (GetParam().file.endsWith(QLatin1String(".wav"))) {
        path = outside(GetParam().file);
        ASSERT_TRUE(writeWav(path, 48000, 2, 4800, [](qint64 i, int c) { return (c ? 0.3 : 0.6) * std::sin(twoPi * 440 * double(i) / 48000); }));
    }
    const std::optional<PcmBuffer> buffer = SwitchSound::loadFile(path);
    ASSERT_TRUE(buffer.has_value());
    EXPECT_EQ(buffer->sampleRate, GetParam().rate);
    EXPECT_EQ(buffer->channelCount, GetParam().channels);
    // Allows 0.08 to 0.2 s of frames for codec padding; at 44100 Hz that is 3528 to 8820 frames.
    EXPECT_GE(buffer->frameCount(), qsizetype(GetParam().rate * 0.08));
    EXPECT_LE(buffer->frameCount(), qsizetype(GetParam().rate * 0.2));
    // The decoded audio has to be more than near-silence.
    EXPECT_GT(peak(*buffer), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, SoundDecode,
    ::testing::Values(DecodeCase{"tone.wav", 48000, 2}, DecodeCase{"tone.aiff", 22050, 1}, DecodeCase{"tone.aif", 16000, 1},
                      DecodeCase{"tone.m4a", 44100, 1}, DecodeCase{"tone.mp3", 24000, 1}, DecodeCase{"tone.caf", 8000, 2},
                      DecodeCase{"tone.aac", 44100, 2}, DecodeCase{"tone.flac", 11025, 1}),
    [](const auto& info) { return QFileInfo(info.param.file).suffix().toStdString(); });

// AIFF and AIFF-C in the layouts read without the decoder: a named chunk of odd
// size (padded) before COMM, and an SSND whose samples start past an offset.
struct AiffCase {
    const char* name;
    const char* codec;  // none: plain AIFF
    int bits;
    int channels;
    // The raw SSND sample bytes as stored in the file.
    QByteArray samples;
    // The samples expected after conversion to float, interleaved by channel.
    std::vector<float> expected;
};

void PrintTo(const AiffCase& c, std::ostream* out) { *out << c.name; }

QByteArray aiffFile(const AiffCase& c)
{
    QByteArray comm;
    QDataStream commOut(&comm, QIODevice::WriteOnly);
    // Bytes per sample, rounded up to whole bytes, times channels: 12 bits take 2 bytes, and
    // 24-bit stereo takes 6.
    const int frameBytes = (c.bits + 7) / 8 * c.channels;
    // The frame count is the sample bytes over frameBytes; for example, 6 bytes of 24-bit stereo
    // make 1 frame.
    commOut << quint16(c.channels) << quint32(c.samples.size() / frameBytes) << quint16(c.bits);
    commOut.writeRawData("\x40\x0d\xac\x44\0\0\0\0\0\0", 10);  // 22 050
    if (c.codec) {
        commOut.writeRawData(c.codec, 4);
        commOut << quint16(0);  // an empty name, padded
    }
    QByteArray body(c.codec ? "AIFC" : "AIFF");
    QDataStream out(&body, QIODevice::Append);
    // A chunk of odd size 3 padded to 4 bytes, so a reader must round up to an even boundary to
    // find COMM.
    out.writeRawData("NAME", 4);
    out << quint32(3);
    out.writeRawData("abc\0", 4);
    out.writeRawData("COMM", 4);
    out << quint32(comm.size());
    out.writeRawData(comm.constData(), int(comm.size()));
    out.writeRawData("SSND", 4);
    // The SSND size covers the offset and block-size fields (8 bytes), 2 skipped bytes and the
    // samples. The offset of 2 tells the reader to skip the 2 bytes written next.
    out << quint32(8 + 2 + c.samples.size()) << quint32(2) << quint32(0);
    out.writeRawData("\x7f\x7f", 2);
    out.writeRawData(c.samples.constData(), int(c.samples.size()));
    QByteArray file("FORM");
    // QDataStream writes big-endian by default, as AIFF needs, and FORM's size counts the body
    // that follows.
    QDataStream(&file, QIODevice::Append) << quint32(body.size());
    return file + body;
}

class SoundAiff : public SoundTest, public ::testing::WithParamInterface<AiffCase> {};

TEST_P(SoundAiff, SamplesAreReadInTheirLayout)
{
    const QString path = outside(QStringLiteral("layout.aiff"));
    ASSERT_TRUE(writeBytes(path, aiffFile(GetParam())));
    const std::optional<PcmBuffer> buffer = SwitchSound::loadFile(path);
    ASSERT_TRUE(buffer.has_value());
    EXPECT_EQ(buffer->sampleRate, 22050);
    EXPECT_EQ(buffer->channelCount, GetParam().channels);
    EXPECT_EQ(buffer->samples, GetParam().expected);
}

// The sowt row holds the NONE row's bytes swapped and must read as the same samples.
INSTANTIATE_TEST_SUITE_P(
    Layouts, SoundAiff,
    ::testing::Values(AiffCase{"aiff_8", nullptr, 8, 1, QByteArray("\x40\xc0", 2), {0.5f, -0.5f}},
                      AiffCase{"aiff_12_in_16", nullptr, 12, 1, QByteArray("\x40\x00\xff\xf0", 4), {0.5f, -1.0f / 2048}},
                      AiffCase{"aiff_24_stereo", nullptr, 24, 2, QByteArray("\x40\0\0\xc0\0\0", 6), {0.5f, -0.5f}},
                      AiffCase{"aifc_none", "NONE", 16, 1, QByteArray("\x40\x00\x80\x00", 4), {0.5f, -1.0f}},
                      AiffCase{"aifc_sowt", "sowt", 16, 1, QByteArray("\x00\x40\x00\x80", 4), {0.5f, -1.0f}},
                      AiffCase{"aifc_fl32", "fl32", 32, 1, QByteArray("\x3f\0\0\0\xbe\x80\0\0", 8), {0.5f, -0.25f}},
                      AiffCase{"aifc_fl64", "fl64", 64, 1, QByteArray("\x3f\xe0\0\0\0\0\0\0", 8), {0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundTest, LongSoundIsCutToThreeSecondsAndFadesOut)
{
    // 5 s at a steady 0.5: the first 3 s stay, their last 0.15 s fall to a silent last sample.
    const QString path = outside(QStringLiteral("long.wav"));
    ASSERT_TRUE(writeWav(path, 8000, 2, 5 * 8000));
    const std::optional<PcmBuffer> cut = SwitchSound::loadFile(path);
    ASSERT_TRUE(cut.has_value());
    ASSERT_EQ(cut->frameCount(), 3 * 8000);
    // n is the length of the fade: 1200 frames is 0.15 s at 8000 Hz.
    const qsizetype last = cut->frameCount() - 1, n = 1200;
    for (int c = 0; c < 2; ++c) {
        EXPECT_FLOAT_EQ(cut->sample(last, c), 0.0f);
        // 600 frames before the end is halfway down the linear fade: 0.5 × 0.5 = 0.25.
        EXPECT_NEAR(cut->sample(last - 600, c), 0.25f, 1e-4);
        // The first faded frame is already scaled by (n−1)/n, so the ramp reaches 0 exactly on the
        // last frame.
        EXPECT_NEAR(cut->sample(last - (n - 1), c), 0.5f * float(n - 1) / float(n), 1e-4);
        // The frame just before the fade keeps the full 0.5.
        EXPECT_NEAR(cut->sample(last - n, c), 0.5f, 1e-4);
    }

    // 2 s play whole, untouched.
    const QString shortPath = outside(QStringLiteral("short.wav"));
    ASSERT_TRUE(writeWav(shortPath, 8000, 1, 2 * 8000));
    const std::optional<PcmBuffer> whole = SwitchSound::loadFile(shortPath);
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(whole->frameCount(), 2 * 8000);
    EXPECT_NEAR(whole->sample(whole->frameCount() - 1), 0.5f, 1e-4);
}

// A CAF header that describes the audio as formatID; no audio follows.
QByteArray cafHeader(const char* formatID, quint32 channels)
{
    // QDataStream's default big-endian byte order matches the CAF layout.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.writeRawData("caff", 4);
    out << quint16(1) << quint16(0);
    out.writeRawData("desc", 4);
    out << qint64(32);
    out.setFloatingPointPrecision(QDataStream::DoublePrecision);
    out << double(44100);
    out.writeRawData(formatID, 4);
    // Bytes per packet 2×channels, one frame per packet, the channel count and 16 bits per
    // channel.
    out << quint32(0) << quint32(2 * channels) << quint32(1) << channels << quint32(16);
    out.writeRawData("data", 4);
    // The data size counts the 4-byte edit count plus 8 frames of 2 bytes per channel.
    out << qint64(4 + 8 * 2 * channels) << quint32(0);
    out.writeRawData(QByteArray(8 * 2 * int(channels), '\x10').constData(), 8 * 2 * int(channels));
    return bytes;
}

struct UnusableCase {
    const char* name;
    QString file;
    std::function<bool(const QString&)> make;  // none: the file does not exist
};

void PrintTo(const UnusableCase& c, std::ostream* out) { *out << c.name; }

class SoundUnusable : public SoundTest, public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(SoundUnusable, GivesNothing)
{
    const QString path = outside(GetParam().file);
    if (GetParam().make) {
        ASSERT_TRUE(GetParam().make(path));
    }
    EXPECT_FALSE(SwitchSound::loadFile(path).has_value());
}

// The rows show that more than two channels are refused in WAV, AAC and CAF alike, as are
// compressed CAF data, random bytes and a folder with a sound's name.
INSTANTIATE_TEST_SUITE_P(
    Table, SoundUnusable,
    ::testing::Values(
        UnusableCase{"missing", "missing.wav", {}},
        UnusableCase{"empty", "empty.wav", [](const QString& p) { return writeBytes(p, {}); }},
        UnusableCase{"no_frames", "none.wav", [](const QString& p) { return writeWav(p, 44100, 1, 0); }},
        UnusableCase{"six_channels", "six.wav", [](const QString& p) { return writeWav(p, 44100, 6, 4410); }},
        UnusableCase{"six_channel_aac", "six.m4a", [](const QString& p) { return QFile::copy(fixture("six.m4a"), p); }},
        UnusableCase{"three_channel_caf", "three.caf", [](const QString& p) { return writeBytes(p, cafHeader("lpcm", 3)); }},
        UnusableCase{"compressed_caf", "aac.caf", [](const QString& p) { return writeBytes(p, cafHeader("aac ", 1)); }},
        UnusableCase{"not_audio", "noise.mp3",
                     [](const QString& p) {
                         QByteArray bytes(4000, '\0');
                         std::mt19937 engine(3);
                         for (char& b : bytes)
                             b = char(engine() & 0x7f);  // no frame sync anywhere
                         return writeBytes(p, bytes);
                     }},
        UnusableCase{"folder", "folder.wav", [](const QString& p) { return QDir().mkpath(p); }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The buffer in use -----------------------------------------------------

struct ReloadCase {
    const char* name;
    std::function<void(Defaults&)> arrange;
    int expectedRate;  // 44100 with 9702 frames: the clunk
};

void PrintTo(const ReloadCase& c, std::ostream* out) { *out << c.name; }

class SoundReload : public SoundTest, public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(SoundReload, PicksTheCustomFileOrTheClunk)
{
    GetParam().arrange(env.defaults());
    // reload() reads the defaults and the folder again, so the shared instance reflects this
    // test's setup.
    SwitchSound::shared().reload();
    const std::shared_ptr<const PcmBuffer> buffer = SwitchSound::shared().buffer();
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->sampleRate, GetParam().expectedRate);
    if (GetParam().expectedRate == 44100) {
        EXPECT_EQ(buffer->frameCount(), SwitchSound::clunkFrames);
    }
}

// wav beats aiff. A custom file that cannot be used (a bare "RIFF" or six channels) falls back to
// the clunk, just as switching it off does.
INSTANTIATE_TEST_SUITE_P(
    Table, SoundReload,
    ::testing::Values(
        ReloadCase{"no_file", [](Defaults&) {}, 44100},
        ReloadCase{"custom", [](Defaults&) { writeWav(customPath("wav"), 8000, 1, 800); }, 8000},
        ReloadCase{"custom_off",
                   [](Defaults& d) {
                       writeWav(customPath("wav"), 8000, 1, 800);
                       d.setBool(SwitchSound::customKey, false);
                   },
                   44100},
        ReloadCase{"wav_before_aiff",
                   [](Defaults&) {
                       QFile::copy(fixture("tone.aiff"), customPath("aiff"));
                       writeWav(customPath("wav"), 8000, 1, 800);
                   },
                   8000},
        ReloadCase{"unreadable_custom", [](Defaults&) { writeBytes(customPath("wav"), "RIFF"); }, 44100},
        ReloadCase{"six_channels_by_hand", [](Defaults&) { writeWav(customPath("wav"), 8000, 6, 800); }, 44100}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Import ----------------------------------------------------------------

TEST_F(SoundTest, ImportCopiesTheFileInUnderALowerCaseExtension)
{
    // A name with spaces and an upper-case extension, to show how both are stored.
    const QString chosen = outside(QStringLiteral("My Clunk.WAV"));
    ASSERT_TRUE(writeWav(chosen, 8000, 1, 1600));
    // The custom sound starts switched off, to show that an import switches it on.
    env.defaults().setBool(SwitchSound::customKey, false);

    ASSERT_TRUE(SwitchSound::importCustom(chosen));
    // Stored under the lower-case extension, whatever case the chosen file used.
    EXPECT_EQ(folderEntries(), QStringList{"switch.wav"});
    EXPECT_EQ(readBytes(customPath("wav")), readBytes(chosen));
    // The chosen file is copied, not moved.
    EXPECT_TRUE(QFileInfo::exists(chosen));
    // The chosen file's own name is kept for display.
    EXPECT_EQ(env.defaults().stringValue(SwitchSound::nameKey), QStringLiteral("My Clunk.WAV"));
    EXPECT_EQ(env.defaults().boolValue(SwitchSound::customKey), true);
    ASSERT_TRUE(SwitchSound::shared().buffer());
    EXPECT_EQ(SwitchSound::shared().buffer()->sampleRate, 8000);
    EXPECT_EQ(SwitchSound::shared().buffer()->frameCount(), 1600);
}

// Old custom files of other extensions go: deleted when an import put them
// there, to the Trash when the user did.
class SoundImportReplaces : public SoundTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SoundImportReplaces, EveryOtherCustomFile)
{
    // A stored name marks the old files as placed by an earlier import.
    const bool earlierImport = GetParam();
    if (earlierImport)
        env.defaults().setString(SwitchSound::nameKey, QStringLiteral("old.mp3"));
    ASSERT_TRUE(QFile::copy(fixture("tone.mp3"), customPath("mp3")));
    ASSERT_TRUE(QFile::copy(fixture("tone.flac"), customPath("flac")));
    ASSERT_TRUE(writeWav(customPath("aiff"), 8000, 1, 80));  // wrong content for its name: goes all the same
    const QString chosen = outside(QStringLiteral("new.wav"));
    ASSERT_TRUE(writeWav(chosen, 8000, 1, 800));

    ASSERT_TRUE(SwitchSound::importCustom(chosen));
    EXPECT_EQ(folderEntries(), QStringList{"switch.wav"});
    // The trash folder under the environment's data home, where files sent to the Trash land.
    const QDir trash(env.dataHome() + QStringLiteral("/Trash/files"));
    const QStringList trashed = trash.entryList(QDir::Files, QDir::Name);
    if (earlierImport)
        EXPECT_TRUE(trashed.isEmpty()) << trashed.join(' ').toStdString();
    else
        EXPECT_EQ(trashed, QStringList({"switch.aiff", "switch.flac", "switch.mp3"}));
    EXPECT_EQ(SwitchSound::shared().buffer()->frameCount(), 800);
}

INSTANTIATE_TEST_SUITE_P(Both, SoundImportReplaces, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "earlier_import" : "placed_by_hand"; });

TEST_F(SoundTest, ImportReplacesAFileOfTheSameExtensionInOneStep)
{
    // The new file replaces an existing switch.wav, so no second entry and no trash step appear.
    ASSERT_TRUE(writeWav(customPath("wav"), 8000, 1, 400));
    const QString chosen = outside(QStringLiteral("new.wav"));
    ASSERT_TRUE(writeWav(chosen, 8000, 1, 1200));
    ASSERT_TRUE(SwitchSound::importCustom(chosen));
    EXPECT_EQ(folderEntries(), QStringList{"switch.wav"});
    EXPECT_EQ(readBytes(customPath("wav")), readBytes(chosen));
}

struct RefusedCase {
    const char* name;
    QString file;
    std::function<bool(const QString&)> make;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class SoundImportRefused : public SoundTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(SoundImportRefused, ChangesNothing)
{
    // The existing custom file and settings are set up, so that a refusal can be shown to touch
    // none of them.
    ASSERT_TRUE(QFile::copy(fixture("tone.mp3"), customPath("mp3")));
    env.defaults().setString(SwitchSound::nameKey, QStringLiteral("old.mp3"));
    env.defaults().setBool(SwitchSound::customKey, false);
    const QString chosen = outside(GetParam().file);
    if (GetParam().make) {
        ASSERT_TRUE(GetParam().make(chosen));
    }

    EXPECT_FALSE(SwitchSound::importCustom(chosen));
    EXPECT_EQ(folderEntries(), QStringList{"switch.mp3"});
    EXPECT_EQ(readBytes(customPath("mp3")), readBytes(fixture("tone.mp3")));
    EXPECT_EQ(env.defaults().stringValue(SwitchSound::nameKey), QStringLiteral("old.mp3"));
    EXPECT_EQ(env.defaults().boolValue(SwitchSound::customKey), false);
}

// An unknown or missing extension, six channels, bytes that are not audio and a missing file are
// each refused.
INSTANTIATE_TEST_SUITE_P(
    Table, SoundImportRefused,
    ::testing::Values(
        RefusedCase{"unknown_extension", "sound.ogg", [](const QString& p) { return writeWav(p, 8000, 1, 800); }},
        RefusedCase{"no_extension", "sound", [](const QString& p) { return writeWav(p, 8000, 1, 800); }},
        RefusedCase{"six_channels", "six.wav", [](const QString& p) { return writeWav(p, 8000, 6, 800); }},
        RefusedCase{"not_audio", "text.wav", [](const QString& p) { return writeBytes(p, "just some text, no sound"); }},
        RefusedCase{"missing", "gone.wav", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundTest, ImportWhoseRemovalFailsKeepsTheNewFileAndSaysNo)
{
    // A folder can't be deleted as a file: the old "custom file" stays whatever we do.
    env.defaults().setString(SwitchSound::nameKey, QStringLiteral("old.mp3"));
    // Writing into "switch.mp3/inside" makes switch.mp3 a folder.
    ASSERT_TRUE(writeBytes(customPath("mp3") + QStringLiteral("/inside"), "x"));
    ASSERT_TRUE(QFile::copy(fixture("tone.flac"), customPath("flac")));
    const QString chosen = outside(QStringLiteral("new.aiff"));
    ASSERT_TRUE(QFile::copy(fixture("tone.aiff"), chosen));

    EXPECT_FALSE(SwitchSound::importCustom(chosen));
    // The flac went, the folder switch.mp3 stayed, and the new aiff is in place.
    EXPECT_EQ(folderEntries(), QStringList({"switch.aiff", "switch.mp3"}));  // the others went
    EXPECT_EQ(readBytes(customPath("aiff")), readBytes(chosen));
    // The new file comes first in order, so it is the one that plays.
    EXPECT_EQ(SwitchSound::shared().buffer()->sampleRate, 22050);
}

TEST_F(SoundTest, ImportWhoseRenameFailsLeavesEverythingAsItWas)
{
    // switch.wav is a folder, so the new file cannot take its place.
    ASSERT_TRUE(writeBytes(customPath("wav") + QStringLiteral("/inside"), "x"));
    ASSERT_TRUE(QFile::copy(fixture("tone.mp3"), customPath("mp3")));
    const QString chosen = outside(QStringLiteral("new.wav"));
    ASSERT_TRUE(writeWav(chosen, 8000, 1, 800));

    EXPECT_FALSE(SwitchSound::importCustom(chosen));
    // The mp3 is still there and no name was recorded, so nothing changed.
    EXPECT_EQ(folderEntries(), QStringList({"switch.mp3", "switch.wav"}));
    EXPECT_TRUE(QFileInfo(customPath("wav")).isDir());
    EXPECT_EQ(env.defaults().stringValue(SwitchSound::nameKey), std::nullopt);
}

TEST_F(SoundTest, ImportingTheCustomFileItselfSwitchesItOn)
{
    ASSERT_TRUE(writeWav(customPath("wav"), 8000, 1, 800));
    const QString link = outside(QStringLiteral("link.wav"));
    QDir().mkpath(QFileInfo(link).absolutePath());
    // A symbolic link elsewhere that points at the custom file itself.
    ASSERT_TRUE(QFile::link(customPath("wav"), link));
    env.defaults().setBool(SwitchSound::customKey, false);

    for (const QString& chosen : {customPath("wav"), link}) {
        // Reset on each pass, so each pass shows the import switching the sound on.
        env.defaults().setBool(SwitchSound::customKey, false);
        SwitchSound::shared().reload();
        ASSERT_TRUE(SwitchSound::importCustom(chosen)) << chosen.toStdString();
        EXPECT_EQ(folderEntries(), QStringList{"switch.wav"});
        EXPECT_EQ(env.defaults().boolValue(SwitchSound::customKey), true);
        // No name is stored when the chosen file is already the custom file.
        EXPECT_EQ(env.defaults().stringValue(SwitchSound::nameKey), std::nullopt);
        EXPECT_EQ(SwitchSound::shared().buffer()->sampleRate, 8000);
    }
}

// --- Files that are no sound files ------------------------------------------

TEST_F(SoundTest, AFifoInPlaceOfASoundIsPassedOver)
{
    // As the custom sound: the clunk plays instead.
    const FifoFile custom(customPath("wav"));
    ASSERT_TRUE(custom.made());
    std::shared_ptr<const PcmBuffer> buffer;
    // returnsByItself wraps the calls so the test can tell whether they came back without blocking
    // on the FIFO.
    EXPECT_TRUE(custom.returnsByItself([&] {
        SwitchSound::shared().reload();
        buffer = SwitchSound::shared().buffer();
    }));
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->frameCount(), SwitchSound::clunkFrames);

    // As a file the user chose: nothing reads it, nothing is imported.
    const QString chosen = outside(QStringLiteral("chosen.wav"));
    const FifoFile fifo(chosen);
    ASSERT_TRUE(fifo.made());
    // Each stays true unless the call returned and refused the file.
    bool loaded = true, probed = true, imported = true;
    EXPECT_TRUE(fifo.returnsByItself([&] {
        loaded = SwitchSound::loadFile(chosen).has_value();
        probed = SoundBuffer::probeFile(chosen).has_value();
        imported = SwitchSound::importCustom(chosen);
    }));
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(probed);
    EXPECT_FALSE(imported);
    EXPECT_TRUE(folderEntries().isEmpty()) << "nothing but the FIFO, which is no entry of these";
}

TEST_F(SoundTest, AFileLargerThanASoundMayBeIsRefused)
{
    const QString chosen = outside(QStringLiteral("long.wav"));
    ASSERT_TRUE(writeWav(chosen, 8000, 1, 800));
    ASSERT_TRUE(SwitchSound::loadFile(chosen).has_value()) << "the same sound within the size plays";
    // Padded past the size with nothing a reader would stop at.
    ASSERT_TRUE(QFile::resize(chosen, SoundBuffer::maxFileBytes + 1));
    EXPECT_FALSE(SwitchSound::loadFile(chosen).has_value());
    EXPECT_FALSE(SwitchSound::importCustom(chosen));
    EXPECT_TRUE(folderEntries().isEmpty());
}

// --- Output ----------------------------------------------------------------

// Without a sound server a play is skipped, every time, quietly.
TEST_F(SoundTest, NoSoundServerMeansSilenceNeverSuccess)
{
    // Saved so that it can be restored at the end of the test.
    const QByteArray server = qgetenv("PULSE_SERVER");
    // Points the PulseAudio client at a socket that does not exist, so every connection fails.
    qputenv("PULSE_SERVER", "unix:/nonexistent/mivaro-test/native");
    const auto clunk = std::make_shared<const PcmBuffer>(SwitchSound::synthesizeClunk());
    AudioPlayer player;
    EXPECT_FALSE(player.play(clunk, 1.0f));
    // Lets any queued events from the failed attempt run before the next play.
    QCoreApplication::processEvents();
    EXPECT_FALSE(player.play(clunk, 1.0f));  // and the next play tries again, as quietly
    player.stop();
    // Restored as it was; it is unset again if it was unset, so no empty value is left behind.
    if (server.isNull())
        qunsetenv("PULSE_SERVER");
    else
        qputenv("PULSE_SERVER", server);
}

TEST_F(SoundTest, PlaysOnlyFromTheMainThread)
{
    // Starts true, so a false after the thread ends shows that play() itself refused.
    bool played = true;
    std::unique_ptr<QThread> thread(QThread::create([&] { played = TickSound::shared().play(); }));
    thread->start();
    thread->wait();
    EXPECT_FALSE(played);
}

TEST_F(SoundTest, PrewarmMakesBothSounds)
{
    prewarmSounds();
    // shared() waits for a warm-up still at work.
    EXPECT_EQ(TickSound::shared().buffer()->frameCount(), TickSound::tickFrames);
    EXPECT_TRUE(SwitchSound::shared().buffer());
    // Waits for the background work, so none of it outlives this test's environment.
    BackgroundWork::pool().waitForDone();
}

} // namespace sound_test
