#pragma once

#include "platform/files/ImageFile.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <utility>

// The pictures that become covers (web artwork, playlist art, the user's own
// cover files) and the bounds every reader of them keeps.
namespace CoverImage {

// The largest side a cover is drawn at: the station covers and the mosaic the
// radio composes are squares of this side; everything else draws smaller.
inline constexpr int largestCoverSide = 480;
// The most bytes a cover picture may take, in a file or from the web.
inline constexpr qint64 maxBytes = 16 * 1024 * 1024;

// The picture in bytes, decoded to at most largestCoverSide (ImageFile::decode).
// Any thread; costly, so not the main thread.
inline QImage decode(const QByteArray& bytes) { return ImageFile::decode(bytes, largestCoverSide); }
// A regular cover file of at most maxBytes, decoded as decode() does. Any thread;
// not the main thread.
inline QImage readFile(const QString& path) { return ImageFile::read(path, maxBytes, largestCoverSide); }
// readFile() on a worker thread; done runs later on the main thread, exactly once.
inline void readFileLater(const QString& path, std::function<void(QImage)> done)
{
    ImageFile::readLater(path, maxBytes, largestCoverSide, std::move(done));
}

// The picture compressed, to be kept while it is not drawn: JPEG at a quality
// nobody tells from the picture at the sizes covers are drawn, PNG when it has an
// alpha channel. A few tens of kilobytes for a 480 px cover instead of 900 decoded.
// None for a null picture or a failed encoding. Any thread; costly, so not the main
// thread.
std::optional<QByteArray> compress(const QImage& picture);
// A cover picture's bytes as they are worth keeping until it is drawn (decoded then
// as decode() does): the bytes themselves when the picture in them is no larger than
// decode() makes it and they are few (at most compactBytes), so that a picture
// stored at cover size is kept as it came, neither compressed again nor grown;
// else the picture decoded and compressed. Empty when they hold no picture. Any
// thread; costly, so not the main thread.
QByteArray compact(const QByteArray& bytes);
inline constexpr qsizetype compactBytes = 64 * 1024;
// compact() of a regular cover file of at most maxBytes; empty for anything else.
QByteArray readCompact(const QString& path);

} // namespace CoverImage
