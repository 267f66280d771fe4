#include "platform/files/SaveFile.h"

#include "platform/files/AppFolders.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <cerrno>

// The cause in words the user can act on, for the errors a person can do something
// about; Qt's own text otherwise. Qt often loses errno on a buffered write (a full
// disk reads "Unknown error"), so the free space is asked too.
QString writeFailureText(int error, const QString& path, qint64 size, const QString& qtText)
{
    if (error == ENOSPC || error == EDQUOT)
        return QStringLiteral("The disk is full.");
    if (error == EROFS)
        return QStringLiteral("The disk is read-only.");
    if (error == EACCES || error == EPERM)
        return QStringLiteral("Mivaro isn't allowed to write there.");
    const QStorageInfo storage(QFileInfo(path).absolutePath());
    if (storage.isValid() && storage.isReady() && storage.bytesAvailable() < size + 4096)
        return QStringLiteral("The disk is full.");
    return qtText;
}

std::optional<QString> saveFile(const QString& path, const QByteArray& bytes)
{
    if (!AppFolders::ensureFolderFor(path))
        return QStringLiteral("the folder could not be made");
    QSaveFile file(path);
    // Unbuffered, so that a failing write reports at once, with its errno intact.
    errno = 0;
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    int error = errno;
    if (written) {
        errno = 0;
        written = file.write(bytes) == bytes.size();
        error = errno;
    }
    if (written) {
        errno = 0;
        written = file.commit();
        error = errno;
    }
    if (!written)
        return writeFailureText(error, path, bytes.size(), file.errorString());
    return std::nullopt;
}
