#include "platform/sound/AudioOutput.h"

#include <QStringList>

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

} // namespace audio_output_test
