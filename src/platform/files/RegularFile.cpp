#include "platform/files/RegularFile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

bool open(QFile& file, const QString& path, qint64 maxBytes)
{
    return openNative(file, QFile::encodeName(path), maxBytes);
}

bool openNative(QFile& file, const QByteArray& nativePath, qint64 maxBytes)
{
    if (nativePath.isEmpty() || maxBytes < 0)
        return false;
    // Non-blocking, so that opening a FIFO returns at once; the type is then read
    // from what was opened, not from the name, which may change in between.
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status {};
    const bool fits = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size <= maxBytes;
    const int flags = fits ? ::fcntl(fd, F_GETFL) : -1;
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

std::optional<QByteArray> read(const QString& path, qint64 maxBytes)
{
    return readNative(QFile::encodeName(path), maxBytes);
}

std::optional<QByteArray> readNative(const QByteArray& nativePath, qint64 maxBytes)
{
    QFile file;
    if (!openNative(file, nativePath, maxBytes))
        return std::nullopt;
    // One byte past the limit tells a file that grew since it was opened.
    QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

} // namespace RegularFile
