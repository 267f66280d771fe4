#pragma once

// Small audio files for tests and benchmarks: WAV written here, FLAC and MP3
// encoded from it by Debian's flac and lame, tags and covers written through TagLib.

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtEndian>

#include <taglib/attachedpictureframe.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tpropertymap.h>
#include <taglib/wavfile.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace AudioFileMaker {

// A mono 16-bit WAV whose sample at t seconds is signal(t), -1 … 1.
inline QByteArray wavBytes(double seconds, int sampleRate, const std::function<double(double)>& signal)
{
    const quint32 frames = quint32(seconds * sampleRate);
    const quint32 dataBytes = frames * 2;
    QByteArray out;
    const auto put32 = [&out](quint32 v) { out.append(reinterpret_cast<const char*>(&(v = qToLittleEndian(v))), 4); };
    const auto put16 = [&out](quint16 v) { out.append(reinterpret_cast<const char*>(&(v = qToLittleEndian(v))), 2); };
    out.append("RIFF");
    put32(36 + dataBytes);
    out.append("WAVEfmt ");
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(quint32(sampleRate));
    put32(quint32(sampleRate) * 2);
    put16(2);
    put16(16);
    out.append("data");
    put32(dataBytes);
    for (quint32 i = 0; i < frames; ++i)
        put16(quint16(qint16(std::lround(32767 * std::clamp(signal(double(i) / sampleRate), -1.0, 1.0)))));
    return out;
}

// A mono 16-bit WAV of a quiet 440 Hz tone.
inline QByteArray wavBytes(double seconds, int sampleRate = 8000)
{
    return wavBytes(seconds, sampleRate, [](double t) { return 3000.0 / 32767 * std::sin(2 * M_PI * 440 * t); });
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Encodes a WAV file as FLAC or MP3 (by the target's ending), with the encoder's
// own options given (lame's -t leaves the length out of an MP3's header).
inline bool encode(const QString& wav, const QString& target, const QStringList& options = {})
{
    QProcess process;
    if (target.endsWith(QLatin1String(".flac")))
        process.start(QStringLiteral("flac"), QStringList{QStringLiteral("-s"), QStringLiteral("-f"), QStringLiteral("-o"), target} + options + QStringList{wav});
    else
        process.start(QStringLiteral("lame"), QStringList{QStringLiteral("--quiet")} + options + QStringList{wav, target});
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Writes the tags given by TagLib's property names ("TITLE", "ALBUMARTIST", …),
// and a front cover when one is given (WAV, MP3, FLAC).
inline bool writeTags(const QString& path, const QMap<QString, QString>& properties, const QByteArray& cover = {})
{
    const QByteArray name = QFile::encodeName(path);
    TagLib::FileRef file(name.constData());
    if (file.isNull())
        return false;
    TagLib::PropertyMap map;
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        map.insert(it.key().toStdString(), TagLib::String(it.value().toStdString(), TagLib::String::UTF8));
    file.file()->setProperties(map);
    if (!cover.isEmpty()) {
        const TagLib::ByteVector bytes(cover.constData(), unsigned(cover.size()));
        TagLib::ID3v2::Tag* id3 = nullptr;
        if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(file.file()))
            id3 = mpeg->ID3v2Tag(true);
        else if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(file.file()))
            id3 = wav->ID3v2Tag();
        if (id3) {
            auto* frame = new TagLib::ID3v2::AttachedPictureFrame;
            frame->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
            frame->setMimeType("image/png");
            frame->setPicture(bytes);
            id3->addFrame(frame);
        } else if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(file.file())) {
            auto* picture = new TagLib::FLAC::Picture;
            picture->setType(TagLib::FLAC::Picture::FrontCover);
            picture->setMimeType("image/png");
            picture->setData(bytes);
            flac->addPicture(picture);
        }
    }
    return file.save();
}

// A file of `seconds` of sound whose header gives ten hours: a WAV whose data chunk
// claims them, a FLAC whose stream info counts their samples.
inline QString lyingFile(const QTemporaryDir& folder, const QString& name, double seconds)
{
    constexpr quint32 claimedFrames = 10 * 3600 * 8000;
    QTemporaryDir encoding;
    const QString wav = encoding.filePath(QStringLiteral("sound.wav"));
    QByteArray bytes = wavBytes(seconds);
    if (name.endsWith(QLatin1String(".flac"))) {
        const QString flac = folder.filePath(name);
        if (!writeFile(wav, bytes) || !encode(wav, flac))
            return {};
        QFile file(flac);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        bytes = file.readAll();
        // The stream info's 36-bit sample count: the low nibble of byte 21, then bytes 22 to 25.
        bytes[21] = char(bytes[21] & 0xF0);
        qToBigEndian(claimedFrames, bytes.data() + 22);
        file.close();
        return writeFile(flac, bytes) ? flac : QString();
    }
    qToLittleEndian(claimedFrames * 2, bytes.data() + 40);
    const QString file = folder.filePath(name);
    return writeFile(file, bytes) ? file : QString();
}

} // namespace AudioFileMaker
