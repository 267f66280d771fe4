#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <variant>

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

// Why a path gave no contents, for a line that names the file.
struct Refusal {
    enum class Kind { Missing, Unreadable, NoRegularFile, TooLarge };
    Kind kind = Kind::Unreadable;
    // What follows the file's name: "is a FIFO, not a regular file", "is larger than
    // the 64 MB Mivaro reads", "can't be read (Permission denied)".
    QString reason;
};
// The whole file, as read() reads it, or why not.
std::variant<QByteArray, Refusal> contents(const QString& path, qint64 maxBytes);

// Opens path to append to, making it when it is missing; a FIFO, a device or a folder
// in its place is refused, and the open never waits. Why not, in the user's words
// (as saveFile words it), or nothing when file is open.
std::optional<QString> openToAppend(QFile& file, const QString& path);

} // namespace RegularFile
