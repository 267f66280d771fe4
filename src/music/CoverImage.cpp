#include "CoverImage.h"

#include "platform/files/RegularFile.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

namespace CoverImage {

namespace {

// High enough that no edge of a cover's lettering shows its blocks at 480 px.
constexpr int jpegQuality = 90;

} // namespace

std::optional<QByteArray> compress(const QImage& picture)
{
    if (picture.isNull())
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return std::nullopt;
    const bool transparent = picture.hasAlphaChannel();
    QImageWriter writer(&buffer, transparent ? "png" : "jpeg");
    if (!transparent)
        writer.setQuality(jpegQuality);
    if (!writer.write(picture))
        return std::nullopt;
    return bytes;
}

QByteArray compact(const QByteArray& bytes)
{
    // Decoded even when the bytes are kept: a header that reads over pixels that do
    // not is no cover, and the station falls back to its mosaic.
    const QImage picture = decode(bytes);
    if (picture.isNull())
        return {};
    if (bytes.size() <= compactBytes) {
        QBuffer buffer;
        buffer.setData(bytes);
        const QSize stored = buffer.open(QIODevice::ReadOnly) ? QImageReader(&buffer).size() : QSize();
        if (stored.isValid() && ImageFile::decodedSize(stored, largestCoverSide) == stored)
            return bytes;
    }
    return compress(picture).value_or(QByteArray());
}

QByteArray readCompact(const QString& path)
{
    const std::optional<QByteArray> bytes = RegularFile::read(path, maxBytes);
    return bytes ? compact(*bytes) : QByteArray();
}

} // namespace CoverImage
