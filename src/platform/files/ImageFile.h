#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>

// Pictures from outside, decoded straight to the size they are drawn at: a picture
// is shown as its centred square, so its shorter side need be no more than that
// square's side. Decoding a large picture whole would cost memory and time for
// pixels nobody sees.
namespace ImageFile {

// The size to decode a picture of size at: scaled down (never up, the aspect ratio
// kept) until its shorter side is at most side and its longer side at most
// 4 x side. Sizes without area stay as they are.
QSize decodedSize(const QSize& size, int side);

// The picture in bytes as the user sees it (turned as its orientation tag says),
// at decodedSize; a null image when the bytes are no picture. Any thread.
QImage decode(const QByteArray& bytes, int side);

// decode() of a regular file of at most maxBytes; a null image for anything else.
// Any thread; blocks on the disk, so not the main thread.
QImage read(const QString& path, qint64 maxBytes, int side);

// read() on a worker thread. done runs later on the main thread, exactly once.
void readLater(const QString& path, qint64 maxBytes, int side, std::function<void(QImage)> done);

} // namespace ImageFile
