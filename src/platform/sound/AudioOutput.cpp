#include "platform/sound/AudioOutput.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QAudioSink>
#include <QBuffer>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace AudioOutput {

namespace {

// A decoder that delivers nothing for this long is taken to be stuck. The first
// buffer may wait for the media framework to scan its plugins (seconds on a busy
// machine, the first time), so it gets longer.
constexpr int stallMilliseconds = 10'000;
constexpr int startMilliseconds = 45'000;

float mixedSample(const PcmBuffer& buffer, qsizetype frame, int channel, int outChannels)
{
    if (buffer.channelCount == outChannels)
        return buffer.sample(frame, channel);
    if (outChannels == 1) {
        float sum = 0.0f;
        for (int c = 0; c < buffer.channelCount; ++c)
            sum += buffer.sample(frame, c);
        return sum / float(buffer.channelCount);
    }
    return buffer.sample(frame, std::min(channel, buffer.channelCount - 1));
}

} // namespace

void pinMediaBackend()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
            qputenv("QT_MEDIA_BACKEND", "gstreamer");
    });
}

std::optional<PcmBuffer> decodeFile(const QString& path, int channelCount, int sampleRate, qsizetype maxFrames)
{
    pinMediaBackend();
    // GStreamer complains on standard error about a file it can't open; spare it the attempt.
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable() || channelCount <= 0 || sampleRate <= 0 || maxFrames <= 0)
        return std::nullopt;

    PcmBuffer result{sampleRate, channelCount, {}};
    bool failed = false;
    // The decoder talks to us through its thread's event loop; a thread of our own
    // gives it one whatever the caller's thread is doing (the main thread waits here).
    std::unique_ptr<QThread> thread(QThread::create([&] {
        QEventLoop loop;
        QAudioDecoder decoder;
        QAudioFormat format;
        format.setSampleFormat(QAudioFormat::Float);
        format.setChannelCount(channelCount);
        format.setSampleRate(sampleRate);
        decoder.setAudioFormat(format);
        decoder.setSource(QUrl::fromLocalFile(info.absoluteFilePath()));

        QTimer stall;
        stall.setSingleShot(true);
        QObject::connect(&stall, &QTimer::timeout, &loop, [&] {
            failed = true;
            loop.quit();
        });
        QObject::connect(&decoder, &QAudioDecoder::bufferReady, &loop, [&] {
            const QAudioBuffer buffer = decoder.read();
            if (!buffer.isValid())
                return;
            stall.start(stallMilliseconds);
            const QAudioFormat got = buffer.format();
            if (got.channelCount() != channelCount || got.sampleRate() != sampleRate) {
                failed = true;
                loop.quit();
                return;
            }
            const qsizetype room = maxFrames - result.frameCount();
            const qsizetype frames = std::min<qsizetype>(buffer.frameCount(), room);
            const auto* bytes = buffer.constData<char>();
            const int bytesPerSample = got.bytesPerSample();
            for (qsizetype i = 0; i < frames * channelCount; ++i)
                result.samples.push_back(got.sampleFormat() == QAudioFormat::Float
                                             ? buffer.constData<float>()[i]
                                             : got.normalizedSampleValue(bytes + i * bytesPerSample));
            if (result.frameCount() >= maxFrames)
                loop.quit();
        });
        QObject::connect(&decoder, &QAudioDecoder::finished, &loop, &QEventLoop::quit);
        QObject::connect(&decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), &loop, [&] {
            failed = true;
            loop.quit();
        });
        // Started from inside the loop, so that an error reported at once still ends it.
        QTimer::singleShot(0, &decoder, [&] {
            stall.start(startMilliseconds);
            decoder.start();
        });
        loop.exec();
        decoder.stop();
    }));
    thread->start();
    thread->wait();

    if (failed || result.frameCount() == 0)
        return std::nullopt;
    return result;
}

QAudioFormat outputFormat(const QAudioDevice& device, int sampleRate, int channelCount)
{
    if (device.isNull() || sampleRate <= 0 || channelCount <= 0)
        return {};
    QList<int> channels{channelCount};
    if (channelCount != 2)
        channels.append(2);
    if (channelCount != 1)
        channels.append(1);
    QList<int> rates{sampleRate};
    const int preferredRate = device.preferredFormat().sampleRate();
    if (preferredRate > 0 && preferredRate != sampleRate)
        rates.append(preferredRate);

    for (int count : channels) {
        for (int rate : rates) {
            for (QAudioFormat::SampleFormat sampleFormat : {QAudioFormat::Float, QAudioFormat::Int16}) {
                QAudioFormat format;
                format.setSampleFormat(sampleFormat);
                format.setSampleRate(rate);
                format.setChannelCount(count);
                if (device.isFormatSupported(format))
                    return format;
            }
        }
    }
    return {};
}

QByteArray render(const PcmBuffer& buffer, const QAudioFormat& format)
{
    const qsizetype inFrames = buffer.frameCount();
    const int outChannels = format.channelCount();
    if (inFrames == 0 || outChannels <= 0 || buffer.sampleRate <= 0 || format.sampleRate() <= 0)
        return {};
    const bool sameRate = format.sampleRate() == buffer.sampleRate;
    const double step = double(buffer.sampleRate) / format.sampleRate();
    const qsizetype outFrames = sameRate ? inFrames : qsizetype(std::llround(double(inFrames) / step));

    QByteArray bytes(outFrames * format.bytesPerFrame(), Qt::Uninitialized);
    auto* asFloat = reinterpret_cast<float*>(bytes.data());
    auto* asInt16 = reinterpret_cast<qint16*>(bytes.data());
    for (qsizetype i = 0; i < outFrames; ++i) {
        for (int c = 0; c < outChannels; ++c) {
            float value;
            if (sameRate) {
                value = mixedSample(buffer, i, c, outChannels);
            } else {
                const double position = double(i) * step;
                const qsizetype i0 = std::min(qsizetype(position), inFrames - 1);
                const qsizetype i1 = std::min(i0 + 1, inFrames - 1);
                const float f = float(position - double(i0));
                const float a = mixedSample(buffer, i0, c, outChannels);
                value = a + (mixedSample(buffer, i1, c, outChannels) - a) * f;
            }
            const qsizetype at = i * outChannels + c;
            if (format.sampleFormat() == QAudioFormat::Float)
                asFloat[at] = value;
            else
                asInt16[at] = qint16(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
        }
    }
    return bytes;
}

} // namespace AudioOutput

AudioPlayer::AudioPlayer(QObject* parent)
    : QObject(parent)
{
    AudioOutput::pinMediaBackend();
}

AudioPlayer::AudioPlayer(const QAudioDevice& device, QObject* parent)
    : QObject(parent)
    , m_fixedDevice(device)
{
    AudioOutput::pinMediaBackend();
}

AudioPlayer::~AudioPlayer() { dropSink(); }

QAudioDevice AudioPlayer::currentDevice() const
{
    return m_fixedDevice ? *m_fixedDevice : QMediaDevices::defaultAudioOutput();
}

void AudioPlayer::dropSink()
{
    if (!m_sink)
        return;
    m_sink->stop();
    delete m_sink;
    m_sink = nullptr;
}

bool AudioPlayer::play(const std::shared_ptr<const PcmBuffer>& buffer, float gain)
{
    if (!buffer || buffer->frameCount() == 0)
        return false;
    const QAudioDevice device = currentDevice();
    if (device.isNull()) {
        dropSink();
        return false;
    }

    // Find the format and convert only when the sound or the device changed.
    QAudioFormat format = m_renderedFormat;
    if (!m_sink || m_sinkDevice != device || m_renderedBuffer != buffer) {
        format = AudioOutput::outputFormat(device, buffer->sampleRate, buffer->channelCount);
        if (!format.isValid()) {
            dropSink();
            return false;
        }
    }
    if (m_renderedBuffer != buffer || m_renderedFormat != format) {
        m_rendered = AudioOutput::render(*buffer, format);
        m_renderedBuffer = buffer;
        m_renderedFormat = format;
    }
    if (m_sink && (m_sinkDevice != device || m_sink->format() != format))
        dropSink();
    if (!m_sink) {
        m_sink = new QAudioSink(device, m_renderedFormat, this);
        m_sinkDevice = device;
    } else {
        m_sink->stop();  // cut what still sounds: the sound starts over
    }

    if (!m_source)
        m_source = new QBuffer(this);
    m_source->close();
    m_source->setData(m_rendered);
    m_source->open(QIODevice::ReadOnly);
    m_sink->setVolume(gain);
    m_sink->start(m_source);
    if (m_sink->error() != QAudio::NoError || m_sink->state() == QAudio::StoppedState) {
        dropSink();  // the next play starts afresh
        return false;
    }
    return true;
}

void AudioPlayer::stop()
{
    if (m_sink)
        m_sink->stop();
}
