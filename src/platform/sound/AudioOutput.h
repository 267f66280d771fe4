#pragma once

#include <QAudioDevice>
#include <QAudioFormat>
#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QAudioSink;
class QBuffer;

// A sound in memory: 32-bit float samples, channels interleaved. Filled once and
// never written afterwards, so it is shared as std::shared_ptr<const PcmBuffer>.
struct PcmBuffer {
    int sampleRate = 0;
    int channelCount = 0;
    std::vector<float> samples;

    qsizetype frameCount() const { return channelCount > 0 ? qsizetype(samples.size()) / channelCount : 0; }
    float sample(qsizetype frame, int channel = 0) const { return samples[size_t(frame * channelCount + channel)]; }
};

// The little of Qt Multimedia that Mivaro uses: decoding a sound file and playing
// PCM buffers on the default output device.
namespace AudioOutput {

// Qt picks its media backend once, at the first multimedia call, from
// QT_MEDIA_BACKEND. Decoding relies on the GStreamer backend and the plugin
// packages that the install script names, so this names it unless the
// environment already names one. Every function here calls it first; launch
// calls it before anything else can touch Qt Multimedia. Thread-safe.
void pinMediaBackend();

// Decodes the file into float samples at the given rate and channel count (the
// backend converts and resamples), at most maxFrames frames: decoding stops as
// soon as that many are in. The decoder runs on a thread of its own with its
// own event loop while the caller waits, so any thread may call this, and a
// stalled decoder is given up after a while. None when the file can't be read
// or decoded, or gives no frames.
std::optional<PcmBuffer> decodeFile(const QString& path, int channelCount, int sampleRate, qsizetype maxFrames);

// The audio format to feed the device with for a buffer of this rate and channel
// count: float, else 16-bit integer, at the buffer's rate or the device's own,
// with the buffer's channel count or mono/stereo in its place. Invalid when the
// device takes none of them, or is null.
QAudioFormat outputFormat(const QAudioDevice& device, int sampleRate, int channelCount);

// The buffer's samples in the given format: channels mixed down or copied up,
// resampled linearly when the rates differ.
QByteArray render(const PcmBuffer& buffer, const QAudioFormat& format);

} // namespace AudioOutput

// Plays PCM buffers, one at a time, on the default output device (or a fixed
// one), on the thread it lives on, which needs an event loop: the sink pulls the
// sound from there. Without a device, or when the device refuses every
// format or the sink can't start, a play is silently skipped and says so.
class AudioPlayer : public QObject {
    Q_OBJECT
public:
    explicit AudioPlayer(QObject* parent = nullptr);
    // Always plays on this device; a null device stands for a machine without one.
    explicit AudioPlayer(const QAudioDevice& device, QObject* parent = nullptr);
    ~AudioPlayer() override;

    // Plays the whole buffer from its start at the given gain (0 … 1), cutting a
    // sound that still plays. True only when the sound started.
    bool play(const std::shared_ptr<const PcmBuffer>& buffer, float gain);
    // Cuts what plays now.
    void stop();

private:
    QAudioDevice currentDevice() const;
    void dropSink();

    std::optional<QAudioDevice> m_fixedDevice;
    QAudioSink* m_sink = nullptr;
    QAudioDevice m_sinkDevice;
    QBuffer* m_source = nullptr;
    // The last buffer as rendered for the sink, so repeated plays convert nothing.
    std::shared_ptr<const PcmBuffer> m_renderedBuffer;
    QAudioFormat m_renderedFormat;
    QByteArray m_rendered;
};
