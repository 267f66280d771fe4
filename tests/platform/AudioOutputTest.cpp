#include "platform/sound/AudioOutput.h"
#include "platform/time/YieldingWork.h"

#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

namespace audio_output_test {

using namespace std::chrono_literals;

QStringList s_warnings;

void catchWarning(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg)
        s_warnings << text;
}

// A source whose every buffer a shut valve drops: no sample, no error and no end
// of stream ever reach the sink, as in a decoder that stops.
TEST(AudioDecode, AStalledPipelineGivesUpNamingWhatEachElementDoes)
{
    ASSERT_TRUE(AudioOutput::start());
    s_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(catchWarning);
    const std::optional<PcmBuffer> decoded = AudioOutput::decodePipeline(
        "audiotestsrc name=tone ! valve name=shut drop=true ! audioconvert name=convert ! appsink name=sink",
        QStringLiteral("held.wav"), 1, 8000, 800, AudioOutput::DecodeLimits{200ms, 200ms});
    qInstallMessageHandler(previous);

    EXPECT_FALSE(decoded.has_value());
    ASSERT_EQ(s_warnings.size(), 1) << s_warnings.join(QLatin1Char('\n')).toStdString();
    const QString line = s_warnings.front();
    EXPECT_FALSE(line.contains(QLatin1Char('\n')));
    EXPECT_TRUE(line.contains(QStringLiteral("held.wav"))) << line.toStdString();
    // The sink waits for its first buffer on its way to paused; the others have got there.
    for (const QString& element :
         {QStringLiteral("sink (GstAppSink) READY pending PAUSED, last"), QStringLiteral("shut (GstValve) PAUSED, last"),
          QStringLiteral("tone (GstAudioTestSrc) PAUSED, last"), QStringLiteral("convert (GstAudioConvert) PAUSED, last")})
        EXPECT_TRUE(line.contains(element)) << element.toStdString() << " not in: " << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("last state-changed READY→PAUSED"))) << line.toStdString();
}

// On the yielding thread a decode starts its streaming threads itself (queue adds
// one of its own): they are made, run and joined whole.
TEST(AudioDecode, ADecodeOnTheYieldingThreadReadsEverySample)
{
    ASSERT_TRUE(AudioOutput::start());
    for (int round = 0; round < 2; ++round) {
        std::optional<std::optional<PcmBuffer>> decoded;
        YieldingWork::run(
            nullptr,
            [] {
                return AudioOutput::decodePipeline(
                    "audiotestsrc num-buffers=4 samplesperbuffer=100 ! queue ! audioconvert ! appsink name=sink",
                    QStringLiteral("tone"), 1, 8000, 1000, AudioOutput::DecodeLimits{});
            },
            [&](std::optional<PcmBuffer> buffer) { decoded = std::move(buffer); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return decoded.has_value(); }, 60000)) << "the decode on the yielding thread";
        ASSERT_TRUE(decoded->has_value()) << "round " << round;
        EXPECT_EQ((*decoded)->frameCount(), 400) << "round " << round;
    }
}

} // namespace audio_output_test
