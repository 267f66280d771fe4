#include "platform/files/RegularFile.h"

#include "platform/files/SaveFile.h"
#include "platform/process/PagesAhead.h"

#include <QFile>

#include <algorithm>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

namespace {

// A read this large is given huge pages: wherever it lies, it holds a whole one.
constexpr qsizetype largeRead = qsizetype(4) << 20;

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// "a FIFO": what a file of this mode is, when it is no regular file.
QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a FIFO");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("something else");
}

QString tooLarge(qint64 maxBytes)
{
    constexpr qint64 megabyte = 1024 * 1024;
    const QString size = maxBytes >= megabyte ? QStringLiteral("%1 MB").arg(maxBytes / megabyte)
                                              : QStringLiteral("%1 bytes").arg(maxBytes);
    return QStringLiteral("is larger than the %1 Mivaro reads").arg(size);
}

// Opens file on the path as open() does, or says why not.
std::optional<Refusal> openChecked(QFile& file, const QByteArray& nativePath, qint64 maxBytes)
{
    if (nativePath.isEmpty() || maxBytes < 0)
        return Refusal{Refusal::Kind::Missing, QStringLiteral("has no name")};
    // Non-blocking, so that opening a FIFO returns at once; the type is then read
    // from what was opened, not from the name, which may change in between.
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        // ENOTDIR: a file where a folder of the path should be; nothing is there either.
        return Refusal{error == ENOENT || error == ENOTDIR ? Refusal::Kind::Missing : Refusal::Kind::Unreadable,
                       QStringLiteral("can't be read (%1)").arg(systemError(error))};
    }
    std::optional<Refusal> refusal;
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        refusal = Refusal{Refusal::Kind::Unreadable, QStringLiteral("can't be read (%1)").arg(systemError(errno))};
    else if (!S_ISREG(status.st_mode))
        refusal = Refusal{Refusal::Kind::NoRegularFile, QStringLiteral("is %1, not a regular file").arg(kindOf(status.st_mode))};
    else if (status.st_size > maxBytes)
        refusal = Refusal{Refusal::Kind::TooLarge, tooLarge(maxBytes)};
    const int flags = refusal ? -1 : ::fcntl(fd, F_GETFL);
    if (!refusal && (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0))
        refusal = Refusal{Refusal::Kind::Unreadable, QStringLiteral("can't be read (%1)").arg(systemError(errno))};
    if (!refusal && !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        refusal = Refusal{Refusal::Kind::Unreadable, QStringLiteral("can't be read (%1)").arg(file.errorString())};
    if (refusal)
        ::close(fd);
    return refusal;
}

std::variant<QByteArray, Refusal> contentsNative(const QByteArray& nativePath, qint64 maxBytes)
{
    QFile file;
    if (std::optional<Refusal> refusal = openChecked(file, nativePath, maxBytes))
        return *refusal;
    // Room for what the file holds as it is opened, and a byte more to tell one that
    // grew since (read on, then, to one byte past the limit). A buffer of the
    // limit's size, shrunk to the bytes read, kept its whole capacity for as long as
    // the bytes lived: each cover kept for a station held 16 MB of address space.
    const qint64 opened = std::min(file.size(), maxBytes);
    QByteArray bytes(opened + 1, Qt::Uninitialized);
    // A large file's pages (a library file of 50,000 tracks is 11 MB) faulted one by
    // one as the read wrote them: some 40 ms on a virtual machine.
    if (bytes.size() >= largeRead)
        PagesAhead::askHugePages(bytes.data(), std::size_t(bytes.size()));
    const qint64 read = file.read(bytes.data(), bytes.size());
    bytes.truncate(std::max<qint64>(read, 0));
    if (bytes.size() > opened && bytes.size() <= maxBytes)
        bytes += file.read(maxBytes + 1 - bytes.size());
    bytes.squeeze();
    if (bytes.size() > maxBytes)
        return Refusal{Refusal::Kind::TooLarge, tooLarge(maxBytes)};
    if (file.error() != QFileDevice::NoError)
        return Refusal{Refusal::Kind::Unreadable, QStringLiteral("can't be read (%1)").arg(file.errorString())};
    return bytes;
}

} // namespace

bool open(QFile& file, const QString& path, qint64 maxBytes)
{
    return openNative(file, QFile::encodeName(path), maxBytes);
}

bool openNative(QFile& file, const QByteArray& nativePath, qint64 maxBytes)
{
    return !openChecked(file, nativePath, maxBytes);
}

std::optional<QByteArray> read(const QString& path, qint64 maxBytes)
{
    return readNative(QFile::encodeName(path), maxBytes);
}

std::optional<QByteArray> readNative(const QByteArray& nativePath, qint64 maxBytes)
{
    std::variant<QByteArray, Refusal> read = contentsNative(nativePath, maxBytes);
    if (QByteArray* bytes = std::get_if<QByteArray>(&read))
        return std::move(*bytes);
    return std::nullopt;
}

std::variant<QByteArray, Refusal> contents(const QString& path, qint64 maxBytes)
{
    return contentsNative(QFile::encodeName(path), maxBytes);
}

std::optional<QString> openToAppend(QFile& file, const QString& path)
{
    const QByteArray nativePath = QFile::encodeName(path);
    const int fd = ::open(nativePath.constData(), O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int error = errno;
        return writeFailureText(error, path, 0, systemError(error));
    }
    struct stat status {};
    std::optional<QString> fault;
    if (::fstat(fd, &status) != 0)
        fault = systemError(errno);
    else if (!S_ISREG(status.st_mode))
        fault = QStringLiteral("It is %1, not a regular file.").arg(kindOf(status.st_mode));
    const int flags = fault ? -1 : ::fcntl(fd, F_GETFL);
    if (!fault && (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0))
        fault = systemError(errno);
    if (!fault && !file.open(fd, QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle))
        fault = file.errorString();
    if (fault)
        ::close(fd);
    return fault;
}

} // namespace RegularFile
