#include "TagReader.h"

#include <QFile>
#include <QtGlobal>

#include <taglib/attachedpictureframe.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mp4tag.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/tdebuglistener.h>
#include <taglib/tpropertymap.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xingheader.h>
#include <taglib/xiphcomment.h>

#include <mutex>
#include <optional>

namespace {

// TagLib's own diagnostics would give several lines for one bad file; the scan
// reports each cause once itself.
class SilentListener final : public TagLib::DebugListener {
public:
    void printMessage(const TagLib::String&) override {}
};

void silenceTagLib()
{
    static SilentListener silent;
    static std::once_flag once;
    std::call_once(once, [] { TagLib::setDebugListener(&silent); });
}

QString text(const TagLib::String& value)
{
    return QString::fromStdWString(value.toWString()).left(TagLibReader::longestText).trimmed();
}

QString first(const TagLib::PropertyMap& properties, const char* key)
{
    const auto found = properties.find(key);
    if (found == properties.end() || found->second.isEmpty())
        return {};
    return text(found->second.front());
}

// "3" or "3/12" → 3; anything else → 0.
int leadingNumber(const QString& value)
{
    const int number = value.section(QLatin1Char('/'), 0, 0).trimmed().toInt();
    return number > 0 ? number : 0;
}

QByteArray bytes(const TagLib::ByteVector& vector)
{
    return QByteArray(vector.data(), qsizetype(vector.size()));
}

QByteArray fromID3v2(TagLib::ID3v2::Tag* tag)
{
    if (!tag)
        return {};
    QByteArray any;
    for (TagLib::ID3v2::Frame* frame : tag->frameList("APIC")) {
        auto* picture = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(frame);
        if (!picture)
            continue;
        if (picture->type() == TagLib::ID3v2::AttachedPictureFrame::FrontCover)
            return bytes(picture->picture());
        if (any.isEmpty())
            any = bytes(picture->picture());
    }
    return any;
}

QByteArray fromFlacPictures(const TagLib::List<TagLib::FLAC::Picture*>& pictures)
{
    QByteArray any;
    for (TagLib::FLAC::Picture* picture : pictures) {
        if (picture->type() == TagLib::FLAC::Picture::FrontCover)
            return bytes(picture->data());
        if (any.isEmpty())
            any = bytes(picture->data());
    }
    return any;
}

QByteArray fromMP4(TagLib::MP4::Tag* tag)
{
    if (!tag || !tag->contains("covr"))
        return {};
    const TagLib::MP4::CoverArtList covers = tag->item("covr").toCoverArtList();
    return covers.isEmpty() ? QByteArray() : bytes(covers.front().data());
}

// The length of an MP3 as it is heard, in seconds. Its Xing ("Info") header counts
// whole frames; LAME's tag after it gives the samples of its first and last frames
// that are only the encoder's delay and padding, which the decoder leaves out
// (GStreamer's MPEG audio parser does, for a tag that names LAME), some 40 ms in
// all. Counted in, the song's clock runs on past its sound and the next song starts
// after a silence. None without that tag: then the decoder plays every frame.
std::optional<double> heardMpegLength(TagLib::MPEG::File& file)
{
    const TagLib::MPEG::Properties* properties = file.audioProperties();
    const TagLib::MPEG::XingHeader* xing = properties ? properties->xingHeader() : nullptr;
    if (!xing || !xing->isValid() || xing->type() != TagLib::MPEG::XingHeader::Xing || xing->totalFrames() == 0)
        return std::nullopt;
    const long offset = file.firstFrameOffset();
    if (offset < 0)
        return std::nullopt;
    const TagLib::MPEG::Header header(&file, offset, false);
    if (!header.isValid() || header.sampleRate() <= 0 || header.frameLength() <= 0)
        return std::nullopt;
    file.seek(offset);
    const TagLib::ByteVector frame = file.readBlock(static_cast<unsigned long>(header.frameLength()));
    int at = frame.find("Xing");
    if (at < 0)
        at = frame.find("Info");
    if (at < 0 || unsigned(at) + 8 > frame.size())
        return std::nullopt;
    // The fields the flags name come before the tag: frames, bytes, a table of
    // contents and a quality.
    const unsigned flags = frame.toUInt(unsigned(at) + 4, true);
    unsigned lame = unsigned(at) + 8 + ((flags & 1) ? 4 : 0) + ((flags & 2) ? 4 : 0) + ((flags & 4) ? 100 : 0)
        + ((flags & 8) ? 4 : 0);
    if (lame + 24 > frame.size() || frame.mid(lame, 4) != TagLib::ByteVector("LAME"))
        return std::nullopt;
    // Twelve bits of delay, then twelve of padding.
    const unsigned both = frame.toUInt(lame + 21, 3, true);
    const quint64 trimmed = (both >> 12) + (both & 0xfff);
    const quint64 samples = quint64(xing->totalFrames()) * quint64(header.samplesPerFrame());
    if (trimmed >= samples)
        return std::nullopt;
    return double(samples - trimmed) / header.sampleRate();
}

// The reader on TagLib. One serves the whole process: TagLib's calls here keep
// no state between them.
class TagLibTags final : public TagReader {
public:
    TagLibTags() { silenceTagLib(); }
    std::optional<TrackTags> read(const QString& path) override;
    QByteArray frontCover(const QString& path) override;
    QStringList extensions() const override;
};

std::optional<TrackTags> TagLibTags::read(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const TagLib::FileRef file(name.constData(), true, TagLib::AudioProperties::Fast);
    // A file whose audio lasts no time (TagLib gives properties even for garbage
    // with the right ending) is no track.
    if (file.isNull() || !file.audioProperties() || file.audioProperties()->lengthInMilliseconds() <= 0)
        return std::nullopt;
    TrackTags tags;
    tags.duration = file.audioProperties()->lengthInMilliseconds() / 1000.0;
    if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(file.file())) {
        if (const std::optional<double> heard = heardMpegLength(*mpeg))
            tags.duration = *heard;
    }
    const TagLib::PropertyMap properties = file.file()->properties();
    tags.title = first(properties, "TITLE");
    tags.artist = first(properties, "ARTIST");
    tags.album = first(properties, "ALBUM");
    tags.albumArtist = first(properties, "ALBUMARTIST");
    const QString compilation = first(properties, "COMPILATION");
    tags.compilation = compilation == QLatin1String("1") || compilation.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    tags.disc = leadingNumber(first(properties, "DISCNUMBER"));
    tags.number = leadingNumber(first(properties, "TRACKNUMBER"));
    return tags;
}

QByteArray TagLibTags::frontCover(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const TagLib::FileRef file(name.constData(), false);
    if (file.isNull())
        return {};
    TagLib::File* opened = file.file();
    if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(opened))
        return fromID3v2(mpeg->ID3v2Tag());
    if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(opened))
        return fromID3v2(wav->ID3v2Tag());
    if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(opened))
        return fromFlacPictures(flac->pictureList());
    if (auto* mp4 = dynamic_cast<TagLib::MP4::File*>(opened))
        return fromMP4(mp4->tag());
    if (auto* vorbis = dynamic_cast<TagLib::Ogg::Vorbis::File*>(opened))
        return vorbis->tag() ? fromFlacPictures(vorbis->tag()->pictureList()) : QByteArray();
    if (auto* opus = dynamic_cast<TagLib::Ogg::Opus::File*>(opened))
        return opus->tag() ? fromFlacPictures(opus->tag()->pictureList()) : QByteArray();
    return {};
}

QStringList TagLibTags::extensions() const
{
    QStringList out;
    for (const TagLib::String& extension : TagLib::FileRef::defaultFileExtensions())
        out.append(QString::fromStdString(extension.to8Bit(true)).toLower());
    return out;
}

} // namespace

// The module's one entry: the process's TagLib reader, made on the first call.
extern "C" Q_DECL_EXPORT TagReader* mivaroTagLibReader()
{
    static TagLibTags reader;
    return &reader;
}
