#pragma once

// What may stand where Mivaro expects a file of its own at start: each must be
// refused at once, never waited on or read for ever.

#include <QFile>
#include <QString>
#include <QtGlobal>

#include <sys/stat.h>

namespace HostileFile {

enum class Kind { Fifo, LinkToFifo, LinkToZero, LinkToRandom, Folder, OverEveryCap };

struct Case {
    Kind kind;
    const char* name;
    // What the line that refuses it says of it.
    const char* reason;
};

inline constexpr Case cases[] = {
    {Kind::Fifo, "a FIFO", "is a FIFO, not a regular file"},
    {Kind::LinkToFifo, "a link to a FIFO", "is a FIFO, not a regular file"},
    {Kind::LinkToZero, "a link to /dev/zero", "is a device, not a regular file"},
    {Kind::LinkToRandom, "a link to /dev/urandom", "is a device, not a regular file"},
    {Kind::Folder, "a folder", "is a folder, not a regular file"},
    {Kind::OverEveryCap, "a file over the cap", "is larger than the"},
};

// Larger than any file Mivaro reads, yet it takes no room: its bytes are a hole.
inline constexpr qint64 overEveryCap = (qint64(1) << 30) + 1;

// Makes it at path (a link's FIFO lies beside it, at path + "-target"). False when
// it could not be made.
inline bool make(Kind kind, const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case Kind::Fifo:
        return ::mkfifo(name.constData(), 0600) == 0;
    case Kind::LinkToFifo:
        return ::mkfifo(QFile::encodeName(path + QStringLiteral("-target")).constData(), 0600) == 0
            && QFile::link(path + QStringLiteral("-target"), path);
    case Kind::LinkToZero:
        return QFile::link(QStringLiteral("/dev/zero"), path);
    case Kind::LinkToRandom:
        return QFile::link(QStringLiteral("/dev/urandom"), path);
    case Kind::Folder:
        return ::mkdir(name.constData(), 0700) == 0;
    case Kind::OverEveryCap: {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.resize(overEveryCap);
    }
    }
    return false;
}

} // namespace HostileFile
