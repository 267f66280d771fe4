#pragma once

#include "platform/files/ImageFile.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QtGlobal>

#include <functional>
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

} // namespace CoverImage
