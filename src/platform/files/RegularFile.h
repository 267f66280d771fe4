#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QFile;

// Files put in place from outside (covers, sounds, pictures the user chose) are
// read only when they are regular files of a bounded size: a FIFO in their place
// would block the open or the read for ever, a device never ends, and a huge file
// would be read whole. Any thread.
namespace RegularFile {

// Opens file read-only on path when that is a regular file (a link to one counts)
// of at most maxBytes. The open never waits for a FIFO's writer. False, with file
// left closed, for anything else.
bool open(QFile& file, const QString& path, qint64 maxBytes);
// The same by the system's own name: bytes, which may be no UTF-8 (an old
// collection's Latin-1 names) and so have no QString that opens them.
bool openNative(QFile& file, const QByteArray& nativePath, qint64 maxBytes);

// The whole file; none when it is no regular file, is (or grows) larger than
// maxBytes, or can't be read.
std::optional<QByteArray> read(const QString& path, qint64 maxBytes);
std::optional<QByteArray> readNative(const QByteArray& nativePath, qint64 maxBytes);

} // namespace RegularFile
