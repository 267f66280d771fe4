#pragma once

#include "platform/sound/AudioOutput.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// What the switch sound and the tick share: the noise their synthesis draws, the
// reading of sound files, and the output side of a sound.
namespace SoundBuffer {

// The rate of both synthesised sounds (mono, float).
inline constexpr int synthesisRate = 44100;
// The largest sound file read at all: a custom sound is cut to a few seconds, but
// a long song may be chosen.
inline constexpr qint64 maxFileBytes = 64 * 1024 * 1024;

// One noise sample per call, uniform on [-1, 1]. Synthesis takes it as a
// parameter so that tests can draw from a sequence of their own.
using Noise = std::function<float()>;
// The system's random source; any thread.
float systemNoise();

enum class Container { Unknown, Wav, Aiff, Caf, Flac, Mp3, Adts, Mp4 };

// How a sound file is to be read.
struct FileFormat {
    Container container = Container::Unknown;
    int sampleRate = 0;
    int channelCount = 0;
};

// Every reader here takes only regular files of at most maxFileBytes: a FIFO in a
// sound's place must not block it.

// The container, rate and channel count that the file's header names, the file
// recognised by its content, not its name. For AAC the rate is never below
// 44 100 Hz: an HE-AAC header names half the rate the decoder puts out. None
// when the content is none of these containers or its header can't be read.
std::optional<FileFormat> probeFile(const QString& path);

// Linear PCM in a CAF file (8- to 32-bit integers or 32- and 64-bit floats,
// either byte order), at most maxFrames frames. GStreamer has no CAF reader,
// so this is ours; other CAF content (AAC, ALAC …) gives none.
std::optional<PcmBuffer> readCafFile(const QString& path, qsizetype maxFrames);

// Reads at most maxFrames frames of the file at the format's rate and channel
// count (a CAF or AIFF file at its own). Linear PCM in CAF, AIFF and AIFF-C is
// read here, not by GStreamer: its AIFF reader may push its first samples before
// the decoder has linked it, and the decode then stops without a word. None when nothing can be read or the file is no
// regular file of at most maxFileBytes.
std::optional<PcmBuffer> readFile(const QString& path, const FileFormat& format, qsizetype maxFrames);

} // namespace SoundBuffer

// The output side of one sound. Its player lives on the sound effects' thread,
// shared by every sound: opening the sound server's stream and starting it waits
// for the server (the first time tens of milliseconds), which the main thread,
// where a tune asks for the switch sound, must never do. The thread ends when the
// application is about to quit.
class SoundOutput {
public:
    // Hands the whole buffer to the player at the gain volume x volume. Nothing at
    // all happens when the volume is 0 or the caller is not on the main thread (the
    // main thread never asks the sound server whether it is there: without one, the
    // player skips the sound on its own thread). True only when the sound was handed over.
    bool play(const std::shared_ptr<const PcmBuffer>& buffer, double volume);
    void stop();

    // Makes the sound effects' thread now, on the calling thread, not at the first
    // play: the main thread would wait there for the dynamic loader's lock while the
    // tune's decoders load. Any thread.
    static void makeThreadAhead();

    // The player's gain for a volume setting.
    static float gain(double volume) { return float(volume * volume); }

private:
    QPointer<AudioPlayer> m_player;
};
