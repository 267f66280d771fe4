#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class QTimer;

// A sound in memory: 32-bit float samples, channels interleaved. Filled once and
// never written afterwards, so it is shared as std::shared_ptr<const PcmBuffer>.
struct PcmBuffer {
    int sampleRate = 0;
    int channelCount = 0;
    std::vector<float> samples;

    qsizetype frameCount() const { return channelCount > 0 ? qsizetype(samples.size()) / channelCount : 0; }
    float sample(qsizetype frame, int channel = 0) const { return samples[size_t(frame * channelCount + channel)]; }
};

// The little of GStreamer that the sound effects use: decoding a sound file and
// playing PCM buffers on the sound server.
namespace AudioOutput {

// Starts GStreamer once: the first call reads its plugin registry (seconds when it
// is cold), so it is made off the main thread. False when GStreamer can't start.
// Thread-safe.
bool start();

// Starts GStreamer and loads the sound effects' plugins on a thread of its own, at
// niceness `aheadNiceness`, once: what the first sound does otherwise on its thread
// as it plays, some 35 ms of CPU (and on a new user's first start the registry's
// child) beside the turns of the tune whose switch sound it is. Waited for as the
// program ends. Any thread.
void startAhead();
inline constexpr int aheadNiceness = 10;

// Decodes the file into float samples at the given rate and channel count
// (GStreamer converts and resamples), at most maxFrames frames: decoding stops as
// soon as that many are in. The caller waits; a stalled decoder is given up after
// a while. None when the file can't be read or decoded, or gives no frames.
std::optional<PcmBuffer> decodeFile(const QString& path, int channelCount, int sampleRate, qsizetype maxFrames);

// How long a decode waits: for its first samples (which may wait for GStreamer to
// load a plugin, seconds on a busy machine), then between samples.
struct DecodeLimits {
    std::chrono::milliseconds start = std::chrono::seconds(45);
    std::chrono::milliseconds stall = std::chrono::seconds(10);
};

// What decodeFile runs: the pipeline `description` (gst-launch syntax) with an
// appsink named "sink", read as decodeFile reads it. A decode that gets nothing
// within its limit gives up with one warning that names `what` and, for each
// element, its state, the state it is on its way to and its last message.
std::optional<PcmBuffer> decodePipeline(const QByteArray& description, const QString& what, int channelCount,
                                        int sampleRate, qsizetype maxFrames, const DecodeLimits& limits);

} // namespace AudioOutput

// Plays PCM buffers, one at a time, on the sound server (PulseAudio), on the
// thread it lives on. Without a sound server, or when the stream can't start, a
// play is silently skipped and says so. The server's connection is kept from one
// sound to the next while they come close together (a run of ticks), and let go
// once none has come for a while, or after a play that failed: held, it would
// outlive a server that restarts, and the process's other sinks of the same client
// name would be given it, dead.
class AudioPlayer : public QObject {
    Q_OBJECT
public:
    explicit AudioPlayer(QObject* parent = nullptr);
    ~AudioPlayer() override;

    // Plays the whole buffer from its start at the given gain (0 … 1), cutting a
    // sound that still plays. True only when the sound started.
    bool play(const std::shared_ptr<const PcmBuffer>& buffer, float gain);
    // Cuts what plays now and lets the connection go.
    void stop();

private:
    // How long the connection is kept after a sound has played out.
    static constexpr std::chrono::milliseconds keptAfterSound{2000};

    void drop();
    void release();

    struct Pipeline;
    std::unique_ptr<Pipeline> m_pipeline;
    QTimer* m_release;  // lets the connection go once the last sound is over
};
