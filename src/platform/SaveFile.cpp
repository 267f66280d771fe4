/*
 * Saves bytes in one step after making the target folder, and reports any failure as a message.
 */
#include "SaveFile.h"

#include "AppFolders.h"

#include <QSaveFile>

std::optional<QString> saveFile(const QString& path, const QByteArray& bytes)
{
    if (!AppFolders::ensureFolderFor(path))
        return QStringLiteral("the folder could not be made");
    QSaveFile file(path);
    // A short write also counts as failure.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return std::nullopt;
}
