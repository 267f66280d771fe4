/*
 * Identifies audio files and reads their samples for sound effects, and plays buffers on a thread
 * of their own. probeFile looks at the first 16 bytes to choose a container, then walks that
 * container's headers through FileReader. FileReader returns nothing on any short read, so every
 * parser treats an empty array as failure. readFile decodes CAF and uncompressed AIFF itself into
 * float PcmBuffers and hands every other format to AudioOutput::decodeFile. EffectsThread owns one
 * thread and an owner object made on first use. SoundOutput::play queues each buffer to an
 * AudioPlayer moved onto that thread, and the thread is torn down at quit.
 */
#include "SoundBuffer.h"

#include "platform/files/RegularFile.h"
#include "platform/process/DebugLog.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

namespace SoundBuffer {

namespace {

// Headers are read at fixed places; each read says whether it got every byte.
class FileReader {
public:
    explicit FileReader(const QString& path)
        : m_open(RegularFile::open(m_file, path, maxFileBytes))
    {
    }
    bool isOpen() const { return m_open; }
    qint64 size() const { return m_file.size(); }

    // Gives either every requested byte or an empty array, never a partial read, so a header that
    // runs past the end of the file reads as missing.
    QByteArray read(qint64 position, qint64 count)
    {
        if (position < 0 || count < 0 || !m_file.seek(position))
            return {};
        QByteArray bytes = m_file.read(count);
        return bytes.size() == count ? bytes : QByteArray();
    }

private:
    QFile m_file;
    bool m_open;
};

// Reads `count` bytes (at most 8) starting at `at`, most significant first; bytes 01 02 give
// 0x0102 = 258. Callers pass ranges that their read has already returned.
quint64 bigEndian(const QByteArray& bytes, qsizetype at, int count)
{
    quint64 value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | uchar(bytes[at + i]);
    return value;
}

// Reads the same bytes least significant first; 01 02 give 0x0201 = 513.
quint64 littleEndian(const QByteArray& bytes, qsizetype at, int count)
{
    quint64 value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | uchar(bytes[at + i]);
    return value;
}

// The 80-bit extended float of AIFF's sample rate.
double extended80(const QByteArray& bytes, qsizetype at)
{
    // The exponent has 15 bits with a bias of 16383, and the 64-bit mantissa carries an explicit
    // integer bit. So 44100 is stored as exponent 16398 with mantissa 0xAC44 << 48, and
    // 44100·2^48·2^(16398−16383−63) = 44100.
    const int exponent = int(bigEndian(bytes, at, 2) & 0x7fff);
    const quint64 mantissa = bigEndian(bytes, at + 2, 8);
    if (exponent == 0 && mantissa == 0)
        return 0.0;
    const double value = std::ldexp(double(mantissa), exponent - 16383 - 63);
    return (uchar(bytes[at]) & 0x80) ? -value : value;
}

// Accepts a rate from 1 to 1,000,000 and 1 to 64 channels; a NaN rate fails because the test is
// written negated. The rate is truncated, so 44100.7 becomes 44100.
std::optional<FileFormat> makeFormat(Container container, double rate, qint64 channels)
{
    if (!(rate >= 1.0 && rate <= 1'000'000.0) || channels <= 0 || channels > 64)
        return std::nullopt;
    return FileFormat{container, int(rate), int(channels)};
}

std::optional<FileFormat> probeWav(FileReader& file)
{
    // Skips the 12-byte RIFF header (the id, the size and "WAVE").
    qint64 position = 12;
    while (position + 8 <= file.size()) {
        const QByteArray header = file.read(position, 8);
        if (header.isEmpty())
            return std::nullopt;
        const qint64 size = qint64(littleEndian(header, 4, 4));
        if (header.startsWith("fmt ")) {
            const QByteArray fmt = file.read(position + 8, 8);
            if (fmt.isEmpty())
                return std::nullopt;
            // The fmt body holds the channel count as 16 bits at offset 2 and the sample rate as
            // 32 bits at offset 4.
            return makeFormat(Container::Wav, double(littleEndian(fmt, 4, 4)), qint64(littleEndian(fmt, 2, 2)));
        }
        // Chunks are padded to an even length, so a 5-byte chunk advances the position by 8 + 5 +
        // 1 = 14. When no fmt chunk is found before the end, the result is none.
        position += 8 + size + (size & 1);
    }
    return std::nullopt;
}

// An AIFF file's chunks, one after another from the first after the FORM header.
class AiffChunks {
public:
    struct Chunk {
        QByteArray id;
        qint64 body = 0;  // where its bytes begin
        // The size as the header states it, without the pad byte.
        qint64 size = 0;
    };

    explicit AiffChunks(FileReader& file)
        : m_file(file)
    {
    }

    // None at the end of the file, or when a chunk's header could not be read
    // (then broken()).
    std::optional<Chunk> next()
    {
        // Reaching the end of the file is not broken; only a header that fits but cannot be read
        // sets the flag.
        if (m_position + 8 > m_file.size())
            return std::nullopt;
        const QByteArray header = m_file.read(m_position, 8);
        if (header.isEmpty()) {
            m_broken = true;
            return std::nullopt;
        }
        const Chunk chunk{header.left(4), m_position + 8, qint64(bigEndian(header, 4, 4))};
        // A stated size past the end of the file only makes the next call return none.
        m_position = chunk.body + chunk.size + (chunk.size & 1);
        return chunk;
    }
    bool broken() const { return m_broken; }

private:
    FileReader& m_file;
    // Starts after the FORM header ("FORM", a 4-byte size and the form type), 12 bytes in all.
    qint64 m_position = 12;
    bool m_broken = false;
};

// What an AIFF file's COMM chunk says: its rate, channels, sample width and (AIFF-C
// only) codec; none when the chunk can't be read.
struct AiffComm {
    double rate = 0;
    int channelCount = 0;
    int bits = 0;
    QByteArray codec;
};

std::optional<AiffComm> aiffComm(FileReader& file, const AiffChunks::Chunk& chunk, bool isAifc)
{
    // COMM holds the channels (2 bytes), frames (4), bits (2) and the rate (10 bytes at offset 8);
    // AIFF-C adds a 4-byte compression type at offset 18.
    const QByteArray comm = file.read(chunk.body, isAifc ? 22 : 18);
    if (comm.isEmpty())
        return std::nullopt;
    // Plain AIFF reports its codec as "NONE", like uncompressed AIFF-C, so the code after this
    // treats both alike.
    return AiffComm{extended80(comm, 8), int(bigEndian(comm, 0, 2)), int(bigEndian(comm, 6, 2)),
                    isAifc ? comm.mid(18, 4) : QByteArrayLiteral("NONE")};
}

std::optional<FileFormat> probeAiff(FileReader& file, bool isAifc)
{
    AiffChunks chunks(file);
    while (const std::optional<AiffChunks::Chunk> chunk = chunks.next()) {
        if (chunk->id == "COMM") {
            const std::optional<AiffComm> comm = aiffComm(file, *chunk, isAifc);
            // The first COMM chunk decides; if it cannot be read, the result is none and no
            // further chunk is tried.
            return comm ? makeFormat(Container::Aiff, comm->rate, comm->channelCount) : std::nullopt;
        }
    }
    return std::nullopt;
}

// How linear PCM samples lie in a file's bytes.
struct SampleLayout {
    int width = 2;  // bytes per sample
    bool isFloat = false;
    bool little = false;  // byte order
};

// The whole samples in `bytes` as float, integers scaled to -1 … 1.
PcmBuffer pcmBuffer(const QByteArray& bytes, int sampleRate, int channelCount, const SampleLayout& layout)
{
    PcmBuffer buffer{sampleRate, channelCount, {}};
    const int width = layout.width;
    buffer.samples.reserve(size_t(bytes.size() / width));
    // Trailing bytes too few for a whole sample are dropped.
    for (qsizetype at = 0; at + width <= bytes.size(); at += width) {
        const quint64 raw = layout.little ? littleEndian(bytes, at, width) : bigEndian(bytes, at, width);
        float value;
        if (layout.isFloat) {
            // Float data is read as 4-byte floats, or else as 8-byte doubles narrowed to float;
            // callers set only these two widths for float data.
            value = width == 4 ? std::bit_cast<float>(quint32(raw)) : float(std::bit_cast<double>(raw));
        } else {
            const int bits = width * 8;
            // Sign-extends the sample by shifting it to the top of 64 bits and back. A 16-bit
            // 0xFFFF becomes -1, and a 24-bit 0x800000 becomes -8388608.
            const qint64 signedValue = qint64(raw << (64 - bits)) >> (64 - bits);
            // Divides by 2^(bits−1), so for 16 bits -32768 gives -1.0 and 32767 gives about
            // 0.99997.
            value = float(double(signedValue) / double(quint64(1) << (bits - 1)));
        }
        buffer.samples.push_back(value);
    }
    return buffer;
}

// CAF's description chunk comes first, right after the file header.
struct CafDescription {
    double sampleRate = 0.0;
    QByteArray formatID;
    quint32 formatFlags = 0;
    quint32 bytesPerPacket = 0;
    quint32 framesPerPacket = 0;
    quint32 channelsPerFrame = 0;
    quint32 bitsPerChannel = 0;
};

std::optional<CafDescription> cafDescription(FileReader& file)
{
    // Bytes 8 to 19 must be the type "desc" and a 64-bit size of at least 32.
    const QByteArray header = file.read(8, 12);
    if (header.isEmpty() || !header.startsWith("desc") || bigEndian(header, 4, 8) < 32)
        return std::nullopt;
    const QByteArray desc = file.read(20, 32);
    if (desc.isEmpty())
        return std::nullopt;
    CafDescription d;
    // The rate is stored as a big-endian 64-bit double, so its bits are reassembled before the
    // cast.
    d.sampleRate = std::bit_cast<double>(bigEndian(desc, 0, 8));
    d.formatID = desc.mid(8, 4);
    d.formatFlags = quint32(bigEndian(desc, 12, 4));
    d.bytesPerPacket = quint32(bigEndian(desc, 16, 4));
    d.framesPerPacket = quint32(bigEndian(desc, 20, 4));
    d.channelsPerFrame = quint32(bigEndian(desc, 24, 4));
    d.bitsPerChannel = quint32(bigEndian(desc, 28, 4));
    return d;
}

std::optional<FileFormat> probeFlac(FileReader& file, qint64 start)
{
    // STREAMINFO is the first metadata block: rate in 20 bits, channels - 1 in 3.
    const QByteArray info = file.read(start + 8, 18);
    if (info.isEmpty())
        return std::nullopt;
    const quint64 bits = bigEndian(info, 10, 3);
    // For example, bytes 0A C4 42 give 0x0AC442 >> 4 = 44100, and (0x0AC442 >> 1) & 7 = 1, which
    // means 2 channels.
    return makeFormat(Container::Flac, double(bits >> 4), qint64((bits >> 1) & 7) + 1);
}

// The first MPEG audio or ADTS frame header within the first 64 KB after start.
std::optional<FileFormat> probeFrames(FileReader& file, qint64 start)
{
    static constexpr std::array<int, 13> adtsRates{96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                                   22050, 16000, 12000, 11025, 8000,  7350};
    static constexpr std::array<std::array<int, 3>, 4> mpegRates{{
        {11025, 12000, 8000},   // MPEG 2.5
        {0, 0, 0},              // reserved
        {22050, 24000, 16000},  // MPEG 2
        {44100, 48000, 32000},  // MPEG 1
    }};
    // A start past the end of the file asks for a negative count, which reads as empty, so the
    // result is none.
    const QByteArray bytes = file.read(start, std::min<qint64>(file.size() - start, 64 * 1024));
    for (qsizetype i = 0; i + 4 <= bytes.size(); ++i) {
        const uchar b0 = uchar(bytes[i]), b1 = uchar(bytes[i + 1]), b2 = uchar(bytes[i + 2]), b3 = uchar(bytes[i + 3]);
        // A frame begins with 0xFF followed by a byte whose top three bits are set.
        if (b0 != 0xff || (b1 & 0xe0) != 0xe0)
            continue;
        const int layer = (b1 >> 1) & 3;
        // The mask 0xf6 picks the full 12-bit sync together with layer 0, which marks an ADTS
        // header.
        if ((b1 & 0xf6) == 0xf0 && layer == 0) {
            const int rateIndex = (b2 >> 2) & 0xf;
            const int channels = ((b2 & 1) << 2) | (b3 >> 6);
            if (rateIndex >= int(adtsRates.size()) || channels == 0)  // 0: named elsewhere
                continue;
            // Rates below 44100 are reported as 44100, so rate index 7 (22050) gives 44100.
            // Channel configuration 7 means 8 channels.
            return makeFormat(Container::Adts, std::max(adtsRates[size_t(rateIndex)], 44100), channels == 7 ? 8 : channels);
        }
        const int version = (b1 >> 3) & 3, rateIndex = (b2 >> 2) & 3, bitrateIndex = b2 >> 4;
        // Rejects reserved version, layer and rate values and bitrate index 15, then resumes the
        // scan at the next byte.
        if (version == 1 || layer == 0 || rateIndex == 3 || bitrateIndex == 15)
            continue;
        // The rows are indexed by the version bits: a b1 of 0xFB gives version 3, MPEG 1, and rate
        // index 0 gives 44100. Channel mode 3 is mono, and every other mode counts as 2 channels.
        return makeFormat(Container::Mp3, mpegRates[size_t(version)][size_t(rateIndex)], (b3 >> 6) == 3 ? 1 : 2);
    }
    return std::nullopt;
}

// MP4 boxes: a 32-bit size (1: a 64-bit size follows, 0: to the end) and a type.
struct Box {
    QByteArray type;
    qint64 begin = 0;  // of the payload
    qint64 end = 0;
};

// Stops after 1000 boxes, at an unreadable header, or at a size that is too small or runs past
// `end`; the boxes found before that are kept.
QList<Box> boxes(FileReader& file, qint64 begin, qint64 end)
{
    QList<Box> found;
    qint64 position = begin;
    while (position + 8 <= end && found.size() < 1000) {
        const QByteArray header = file.read(position, 8);
        if (header.isEmpty())
            break;
        qint64 size = qint64(bigEndian(header, 0, 4));
        qint64 headerSize = 8;
        if (size == 1) {
            const QByteArray large = file.read(position + 8, 8);
            if (large.isEmpty())
                break;
            size = qint64(bigEndian(large, 0, 8));
            headerSize = 16;
        } else if (size == 0) {
            // A size of 0 reaches to the end of the enclosing range.
            size = end - position;
        }
        // Requiring at least the header size also makes every pass advance by 8 or more bytes.
        if (size < headerSize || size > end - position)
            break;
        found.append({header.mid(4, 4), position + headerSize, position + size});
        position += size;
    }
    return found;
}

// Finds the first box of that type directly inside the parent. The parent is optional so that
// lookups chain: one missing level makes the whole chain none.
std::optional<Box> child(FileReader& file, const std::optional<Box>& parent, const char* type)
{
    if (!parent)
        return std::nullopt;
    for (const Box& box : boxes(file, parent->begin, parent->end)) {
        if (box.type == type)
            return box;
    }
    return std::nullopt;
}

// MPEG-4 descriptors: a tag byte, then a length in 7-bit groups.
bool skipDescriptorHeader(const QByteArray& bytes, qsizetype& at, uchar tag)
{
    // The length takes up to four bytes, and a high bit means another byte follows; it is only
    // skipped, never used. The result is false when no byte is left after the header.
    if (at >= bytes.size() || uchar(bytes[at]) != tag)
        return false;
    ++at;
    for (int i = 0; i < 4 && at < bytes.size(); ++i) {
        if (!(uchar(bytes[at++]) & 0x80))
            break;
    }
    return at < bytes.size();
}

// The channel count in an AAC entry's configuration (its esds box); 0 when it
// names none. The entry's own channel count field is 2 for AAC whatever it holds.
int aacChannels(FileReader& file, qint64 childrenBegin, qint64 entryEnd)
{
    const std::optional<Box> esds = child(file, Box{{}, childrenBegin, entryEnd}, "esds");
    if (!esds)
        return 0;
    const QByteArray bytes = file.read(esds->begin, std::min<qint64>(esds->end - esds->begin, 512));
    // Four bytes of version and flags come before the ES descriptor.
    qsizetype at = 4;  // version and flags
    if (!skipDescriptorHeader(bytes, at, 0x03) || at + 3 > bytes.size())
        return 0;
    // After the 2-byte ES id comes a flags byte. 0x80 adds a 2-byte dependency id, 0x40 adds a URL
    // (a length byte and its text) and 0x20 adds a 2-byte OCR id.
    const uchar flags = uchar(bytes[at + 2]);
    at += 3;
    if (flags & 0x80)
        at += 2;
    if ((flags & 0x40) && at < bytes.size())
        at += 1 + uchar(bytes[at]);
    if (flags & 0x20)
        at += 2;
    if (!skipDescriptorHeader(bytes, at, 0x04))
        return 0;
    // Skips the decoder configuration's fixed 13 bytes.
    at += 13;
    if (!skipDescriptorHeader(bytes, at, 0x05))
        return 0;

    // AudioSpecificConfig: object type (5 bits, 31: 6 more), rate index (4 bits, 15: a
    // 24-bit rate follows), channel configuration (4 bits).
    qsizetype bit = at * 8;
    const auto take = [&](int count) {
        quint32 value = 0;
        for (int i = 0; i < count; ++i, ++bit) {
            const qsizetype byte = bit / 8;
            // Bits past the end read as 0, and the check after the reads rejects the result.
            const int b = byte < bytes.size() ? (uchar(bytes[byte]) >> (7 - bit % 8)) & 1 : 0;
            value = (value << 1) | quint32(b);
        }
        return value;
    };
    if (take(5) == 31)
        take(6);
    if (take(4) == 15)
        take(24);
    const quint32 configuration = take(4);
    if (bit > bytes.size() * 8)
        return 0;
    // Configurations 1 to 6 are taken as they are and 7 means 8; 0 and anything above 7 give 0,
    // which keeps the entry's own count.
    return configuration == 7 ? 8 : configuration <= 6 ? int(configuration) : 0;
}

std::optional<FileFormat> probeMp4(FileReader& file)
{
    const std::optional<Box> moov = child(file, Box{{}, 0, file.size()}, "moov");
    if (!moov)
        return std::nullopt;
    for (const Box& trak : boxes(file, moov->begin, moov->end)) {
        if (trak.type != "trak")
            continue;
        const std::optional<Box> mdia = child(file, trak, "mdia");
        const std::optional<Box> hdlr = child(file, mdia, "hdlr");
        // The handler type at payload offset 8 must be "soun"; tracks of any other kind are
        // skipped.
        if (!hdlr || file.read(hdlr->begin + 8, 4) != "soun")
            continue;
        const std::optional<Box> stsd = child(file, child(file, child(file, mdia, "minf"), "stbl"), "stsd");
        if (!stsd)
            continue;
        // The first sample description: an audio sample entry of version 0, 1 or 2.
        const qint64 entryBegin = stsd->begin + 8;
        // The stsd payload starts with 4 bytes of version and flags and a 4-byte entry count, so
        // the first entry is at +8.
        const QByteArray entry = file.read(entryBegin, 60);
        if (entry.isEmpty())
            continue;
        // The entry's size from its header, kept inside the stsd box.
        const qint64 entryEnd = std::min(stsd->end, entryBegin + qint64(bigEndian(entry, 0, 4)));
        const quint64 version = bigEndian(entry, 16, 2);
        double rate = 0.0;
        qint64 channels = 0;
        if (version == 2) {
            rate = std::bit_cast<double>(bigEndian(entry, 44, 8));
            channels = qint64(bigEndian(entry, 52, 4));
        } else {
            // Versions 0 and 1 store the rate as 16.16 fixed point, so 0xAC440000 >> 16 = 44100.
            rate = double(bigEndian(entry, 32, 4) >> 16);
            channels = qint64(bigEndian(entry, 24, 2));
        }
        if (entry.mid(4, 4) == "mp4a") {
            // Version 0, 1 and 2 entries have headers of 36, 52 and 72 bytes; their child boxes
            // start after that.
            const qint64 childrenBegin = entryBegin + (version == 2 ? 72 : version == 1 ? 52 : 36);
            if (const int configured = aacChannels(file, childrenBegin, entryEnd))
                channels = configured;
            rate = std::max(rate, 44100.0);
        }
        // The first sound track with a readable sample description decides, and later tracks are
        // not read.
        return makeFormat(Container::Mp4, rate, channels);
    }
    return std::nullopt;
}

qint64 id3Size(const QByteArray& head)
{
    if (head.size() < 10 || !head.startsWith("ID3"))
        return 0;
    // The size is synchsafe, 7 bits per byte: bytes 00 00 02 01 give (2 << 7) | 1 = 257, so the
    // tag takes 267 bytes with its 10-byte header.
    const qint64 size = (qint64(head[6] & 0x7f) << 21) | (qint64(head[7] & 0x7f) << 14) | (qint64(head[8] & 0x7f) << 7)
                        | qint64(head[9] & 0x7f);
    // Flag 0x10 marks a 10-byte footer after the tag.
    return 10 + size + ((uchar(head[5]) & 0x10) ? 10 : 0);
}

std::optional<PcmBuffer> cafSamples(FileReader& file, const CafDescription& d, qsizetype maxFrames)
{
    // Bit 0 of the flags marks float samples and bit 1 marks little-endian order.
    const bool isFloat = d.formatFlags & 1;
    const bool little = d.formatFlags & 2;
    const quint32 channels = d.channelsPerFrame;
    // Only uncompressed PCM with one frame per packet is read, and each packet must split evenly
    // into the channels.
    if (d.formatID != "lpcm" || channels == 0 || channels > 64 || d.framesPerPacket != 1
        || !(d.sampleRate >= 1.0 && d.sampleRate <= 1'000'000.0) || d.bytesPerPacket % channels != 0)
        return std::nullopt;
    const quint32 bytesPerSample = d.bytesPerPacket / channels;
    // The stated bits must fill their bytes exactly, so 24-bit samples in 4 bytes are rejected;
    // integers may have 8 to 32 bits.
    const bool supported = isFloat ? (d.bitsPerChannel == 32 || d.bitsPerChannel == 64) && bytesPerSample * 8 == d.bitsPerChannel
                                   : d.bitsPerChannel >= 8 && d.bitsPerChannel <= 32 && bytesPerSample * 8 == d.bitsPerChannel;
    if (!supported)
        return std::nullopt;

    // Find the audio data chunk; its size may be -1, meaning "to the end of the file".
    qint64 position = 8;
    qint64 dataBegin = -1, dataEnd = -1;
    // Each chunk after the 8-byte file header has a 4-byte type and an 8-byte size.
    while (position + 12 <= file.size()) {
        const QByteArray header = file.read(position, 12);
        if (header.isEmpty())
            return std::nullopt;
        const qint64 size = qint64(bigEndian(header, 4, 8));
        if (header.startsWith("data")) {
            // The data chunk's body starts with a 4-byte edit count.
            dataBegin = position + 12 + 4;  // after the edit count
            // A size of -1 reads as negative and means the data runs to the end of the file; any
            // other size is clipped to the file.
            dataEnd = size < 0 ? file.size() : std::min(file.size(), position + 12 + size);
            break;
        }
        // A negative size on any other chunk leaves no way to find the next one.
        if (size < 0)
            return std::nullopt;
        position += 12 + size;
    }
    if (dataBegin < 0 || dataEnd <= dataBegin)
        return std::nullopt;

    // Only whole frames are read, at most maxFrames of them.
    const qint64 frames = std::min<qint64>((dataEnd - dataBegin) / d.bytesPerPacket, maxFrames);
    const QByteArray bytes = file.read(dataBegin, frames * d.bytesPerPacket);
    if (frames <= 0 || bytes.isEmpty())
        return std::nullopt;

    // With one frame per packet, bytesPerPacket is one frame, and one frame divided by the
    // channels is one sample.
    return pcmBuffer(bytes, int(d.sampleRate), int(channels), SampleLayout{int(bytesPerSample), isFloat, little});
}

// AIFF and AIFF-C: a COMM chunk names the layout, an SSND chunk holds the samples
// (big-endian unless AIFF-C says otherwise). Samples narrower than their bytes are
// left-aligned, so they read as the full width.
struct AiffContent {
    int sampleRate = 0;
    int channelCount = 0;
    SampleLayout layout;
    bool compressed = false;  // AIFF-C with a codec that is no linear PCM
    // Stays -1 until an SSND chunk is seen.
    qint64 dataBegin = -1;
    qint64 dataEnd = -1;
};

std::optional<AiffContent> aiffContent(FileReader& file)
{
    const QByteArray head = file.read(0, 12);
    if (head.isEmpty() || !head.startsWith("FORM") || (head.mid(8, 4) != "AIFF" && head.mid(8, 4) != "AIFC"))
        return std::nullopt;
    const bool isAifc = head.mid(8, 4) == "AIFC";
    AiffContent content;
    bool gotComm = false;
    AiffChunks chunks(file);
    // Stops as soon as both chunks are seen, in either order.
    while (!gotComm || content.dataBegin < 0) {
        const std::optional<AiffChunks::Chunk> chunk = chunks.next();
        if (!chunk)
            break;
        const qint64 body = chunk->body;
        const qint64 size = chunk->size;
        if (chunk->id == "COMM") {
            const std::optional<AiffComm> comm = aiffComm(file, *chunk, isAifc);
            if (!comm)
                return std::nullopt;
            const double rate = comm->rate;
            const int channels = comm->channelCount;
            const int bits = comm->bits;
            if (!(rate >= 1.0 && rate <= 1'000'000.0) || channels <= 0 || channels > 64 || bits < 1 || bits > 64)
                return std::nullopt;
            content.sampleRate = int(rate);
            content.channelCount = channels;
            // Bits are rounded up to whole bytes, so 12 bits take width 2 and 24 bits take width
            // 3.
            content.layout = SampleLayout{(bits + 7) / 8, false, false};
            const QByteArray& codec = comm->codec;
            // "sowt" is little-endian and "twos" and "NONE" are big-endian, while the fl32 and
            // fl64 codes are floats. Any other codec is marked compressed and left to the decoder.
            if (codec == "sowt") {
                content.layout.little = true;
            } else if (codec == "fl32" || codec == "FL32") {
                content.layout = SampleLayout{4, true, false};
            } else if (codec == "fl64" || codec == "FL64") {
                content.layout = SampleLayout{8, true, false};
            } else if (codec != "NONE" && codec != "twos") {
                content.compressed = true;
            }
            // Integer samples wider than 4 bytes (33 to 64 bits) are rejected.
            if (!content.layout.isFloat && content.layout.width > 4)
                return std::nullopt;
            gotComm = true;
        } else if (chunk->id == "SSND") {
            const QByteArray ssnd = file.read(body, 8);
            if (ssnd.isEmpty())
                return std::nullopt;
            // The SSND body holds a 4-byte offset and a 4-byte block size, then skips that offset
            // before the samples.
            content.dataBegin = body + 8 + qint64(bigEndian(ssnd, 0, 4));
            // The chunk's stated end, clipped to the file.
            content.dataEnd = std::min(file.size(), body + size);
        }
    }
    // An unreadable chunk header anywhere fails the file, even when COMM was found.
    if (chunks.broken() || !gotComm)
        return std::nullopt;
    return content;
}

std::optional<PcmBuffer> aiffSamples(FileReader& file, const AiffContent& content, qsizetype maxFrames)
{
    const qint64 frameBytes = qint64(content.layout.width) * content.channelCount;
    if (content.compressed || content.dataBegin < 0 || content.dataEnd <= content.dataBegin || maxFrames <= 0)
        return std::nullopt;
    // For example, 16-bit stereo has 4-byte frames, so 10 bytes of data give 2 frames and the last
    // 2 bytes are dropped.
    const qint64 frames = std::min<qint64>((content.dataEnd - content.dataBegin) / frameBytes, maxFrames);
    const QByteArray bytes = frames > 0 ? file.read(content.dataBegin, frames * frameBytes) : QByteArray();
    if (bytes.isEmpty())
        return std::nullopt;
    return pcmBuffer(bytes, content.sampleRate, content.channelCount, content.layout);
}

std::optional<PcmBuffer> readSamples(const QString& path, const FileFormat& format, qsizetype maxFrames)
{
    // CAF is always read here; a CAF that is not linear PCM gives none and is not passed to the
    // decoder.
    if (format.container == Container::Caf)
        return readCafFile(path, maxFrames);
    if (format.container == Container::Aiff) {
        // Only a codec of AIFF-C's other than linear PCM is left to the decoder.
        FileReader file(path);
        const std::optional<AiffContent> content = file.isOpen() ? aiffContent(file) : std::nullopt;
        // Only AIFF found to be compressed goes on to the decoder; an AIFF whose headers cannot be
        // read gives none here.
        if (!content || !content->compressed)
            return content ? aiffSamples(file, *content, maxFrames) : std::nullopt;
    }
    // The decoder opens the file by its name and would wait on a FIFO for ever.
    QFile file;
    // The open is only a check; decodeFile is given the path.
    if (!RegularFile::open(file, path, maxFileBytes))
        return std::nullopt;
    // The channel count and rate come from the format that probeFile found.
    return AudioOutput::decodeFile(path, format.channelCount, format.sampleRate, maxFrames);
}

} // namespace

// bounded(2.0) gives a value in [0, 2), so the result lies in [-1, 1).
float systemNoise() { return float(QRandomGenerator::global()->bounded(2.0) - 1.0); }

std::optional<FileFormat> probeFile(const QString& path)
{
    FileReader file(path);
    if (!file.isOpen())
        return std::nullopt;
    const QByteArray head = file.read(0, std::min<qint64>(file.size(), 16));
    // With fewer than 12 bytes no container can be recognised.
    if (head.size() < 12)
        return std::nullopt;
    const QByteArray fourCC = head.mid(8, 4);
    if ((head.startsWith("RIFF") || head.startsWith("RF64") || head.startsWith("BW64")) && fourCC == "WAVE")
        return probeWav(file);
    if (head.startsWith("FORM") && (fourCC == "AIFF" || fourCC == "AIFC"))
        return probeAiff(file, fourCC == "AIFC");
    if (head.startsWith("caff")) {
        const std::optional<CafDescription> d = cafDescription(file);
        return d ? makeFormat(Container::Caf, d->sampleRate, d->channelsPerFrame) : std::nullopt;
    }
    if (head.startsWith("fLaC"))
        return probeFlac(file, 0);
    const QByteArray boxType = head.mid(4, 4);
    // Any of these box types at offset 4 makes the file read as MP4.
    if (boxType == "ftyp" || boxType == "moov" || boxType == "mdat" || boxType == "free" || boxType == "wide")
        return probeMp4(file);

    // id3Size is 0 without a tag. After a tag the file is tried as FLAC, and otherwise the frame
    // scan starts after the tag.
    const qint64 start = id3Size(head);
    if (start > 0 && file.read(start, 4) == "fLaC")
        return probeFlac(file, start);
    return probeFrames(file, start);
}

std::optional<PcmBuffer> readCafFile(const QString& path, qsizetype maxFrames)
{
    FileReader file(path);
    // The magic is checked here again because readCafFile can be called without probing first.
    if (!file.isOpen() || maxFrames <= 0 || file.read(0, 4) != "caff")
        return std::nullopt;
    const std::optional<CafDescription> d = cafDescription(file);
    return d ? cafSamples(file, *d, maxFrames) : std::nullopt;
}

std::optional<PcmBuffer> readFile(const QString& path, const FileFormat& format, qsizetype maxFrames)
{
    QElapsedTimer timer;
    timer.start();
    std::optional<PcmBuffer> read = readSamples(path, format, maxFrames);
    debugLog([&]() -> QString {
        return QStringLiteral("sound: %1 %2 in %3 ms")
            .arg(read ? QStringLiteral("read") : QStringLiteral("could not read"), QFileInfo(path).fileName(),
                 logText::integer(timer.elapsed()));
    });
    return read;
}

} // namespace SoundBuffer

namespace {

// The sound effects' thread and the object its players hang from. Made ahead, or
// at the first play; at the application's quit the players go on their thread,
// which then ends, while Qt and the sound server's client still stand.
class EffectsThread {
public:
    static EffectsThread* shared()
    {
        // Made once, on first use. Both aboutToQuit and the post routine call finish, and the
        // second call does nothing.
        static EffectsThread* const made = [] {
            auto* effects = new EffectsThread;
            QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                             [effects] { effects->finish(); });
            // Also where no event loop quits: the thread ends before Qt does.
            qAddPostRoutine([] { made->finish(); });
            return effects;
        }();
        // After finish m_thread is null, so shared returns null and no player is made after quit.
        return made->m_thread ? made : nullptr;
    }

    // A player for this thread, adopted by its owner before any play reaches it.
    AudioPlayer* adopt()
    {
        auto* player = new AudioPlayer;
        player->moveToThread(m_thread);
        // The setParent call and every later play are queued to the same thread in order, so the
        // parent is set before any play runs.
        QMetaObject::invokeMethod(m_owner, [owner = m_owner, player] { player->setParent(owner); },
                                  Qt::QueuedConnection);
        return player;
    }

private:
    EffectsThread()
        : m_thread(new QThread)
        , m_owner(new QObject)
    {
        m_thread->setObjectName(QStringLiteral("Mivaro sound effects"));
        m_owner->moveToThread(m_thread);
        m_thread->start();
        // Made ahead on a worker too, the thread's object belongs to the main thread, which ends it.
        m_thread->moveToThread(QCoreApplication::instance()->thread());
    }

    void finish()
    {
        if (!m_owner)
            return;
        // Clearing m_owner first makes any later finish return at once.
        QObject* const owner = std::exchange(m_owner, nullptr);
        // The owner is deleted on its own thread, which deletes the players parented to it, and
        // the thread's loop then quits.
        QMetaObject::invokeMethod(owner, [owner] {
            delete owner;
            QThread::currentThread()->quit();
        }, Qt::QueuedConnection);
        // A thread that does not end in time is left to the process's end.
        if (m_thread->wait(QDeadlineTimer(quitWaitMilliseconds)))
            delete m_thread;
        // Cleared whether or not the wait succeeded, so shared reports no thread from here on.
        m_thread = nullptr;
    }

    static constexpr int quitWaitMilliseconds = 2000;
    QThread* m_thread;
    QObject* m_owner;
};

} // namespace

bool SoundOutput::play(const std::shared_ptr<const PcmBuffer>& buffer, double volume)
{
    QCoreApplication* app = QCoreApplication::instance();
    // Plays only from the application's main thread, with a positive volume and a buffer.
    if (volume <= 0.0 || !buffer || !app || QThread::currentThread() != app->thread())
        return false;
    if (!m_player) {
        EffectsThread* effects = EffectsThread::shared();
        if (!effects)
            return false;
        // The player is made on the first play and kept for the later ones.
        m_player = effects->adopt();
    }
    // The shared_ptr is captured, so the buffer stays alive until the effects thread plays it; the
    // gain is computed on the calling thread.
    QMetaObject::invokeMethod(m_player, [player = m_player.data(), buffer, gain = gain(volume)] {
        player->play(buffer, gain);
    }, Qt::QueuedConnection);
    return true;
}

void SoundOutput::makeThreadAhead()
{
    // Without an application nothing is made.
    if (QCoreApplication::instance())
        EffectsThread::shared();
}

void SoundOutput::stop()
{
    // Before the first play there is no player, and nothing is sent.
    if (m_player)
        QMetaObject::invokeMethod(m_player, [player = m_player.data()] { player->stop(); }, Qt::QueuedConnection);
}
