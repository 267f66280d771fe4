#include "platform/files/ImageFile.h"

#include "platform/time/BackgroundWork.h"
#include "platform/files/RegularFile.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace ImageFile {

namespace {

// How much longer than wide (or the other way round) a picture may stay at full
// height: beyond that its centred square is a sliver anyway.
constexpr int longSideFactor = 4;

} // namespace

QSize decodedSize(const QSize& size, int side)
{
    if (size.width() <= 0 || size.height() <= 0 || side <= 0)
        return size;
    const double shorter = std::min(size.width(), size.height());
    const double longer = std::max(size.width(), size.height());
    const double scale = std::min({1.0, side / shorter, longSideFactor * double(side) / longer});
    if (scale >= 1.0)
        return size;
    return QSize(std::max(1, int(std::lround(size.width() * scale))), std::max(1, int(std::lround(size.height() * scale))));
}

QImage decode(const QByteArray& bytes, int side)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // The size in the file's own orientation; the rule is the same either way round.
    const QSize stored = reader.size();
    const QSize wanted = decodedSize(stored, side);
    if (stored.isValid() && wanted != stored)
        reader.setScaledSize(wanted);
    QImage image = reader.read();
    // A reader that could not tell the size beforehand decodes whole; scale afterwards.
    const QSize decoded = decodedSize(image.size(), side);
    if (!image.isNull() && decoded != image.size())
        image = image.scaled(decoded, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

QImage read(const QString& path, qint64 maxBytes, int side)
{
    const std::optional<QByteArray> bytes = RegularFile::read(path, maxBytes);
    return bytes ? decode(*bytes, side) : QImage();
}

void readLater(const QString& path, qint64 maxBytes, int side, std::function<void(QImage)> done)
{
    BackgroundWork::run<QImage>([path, maxBytes, side] { return read(path, maxBytes, side); }, std::move(done));
}

} // namespace ImageFile
