#include "platform/files/BrokenFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

#include <fcntl.h>

namespace BrokenFile {

namespace {

// How many copies are kept per file: another program writing garbage in a loop must
// not fill the folder.
constexpr qsizetype keptCopiesAside = 10;

// The copies kept aside for the file at path, oldest first: by the time in their
// names, then by their numbers (a name without one is the first of its second).
QFileInfoList copiesAside(const QString& path)
{
    const QFileInfo file(path);
    const QString prefix = file.fileName() + QStringLiteral(".broken-");
    // Folders, FIFOs and devices kept aside count too.
    QFileInfoList copies = QDir(file.absolutePath())
                               .entryInfoList({prefix + u'*'},
                                              QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    const auto order = [&prefix](const QFileInfo& info) {
        const QString rest = info.fileName().mid(prefix.size());  // yyyyMMdd-HHmmss[-n]
        const QString stamp = rest.left(15);
        const int number = rest.size() > 16 ? rest.mid(16).toInt() : 1;
        return std::pair(stamp, number);
    };
    std::sort(copies.begin(), copies.end(), [&](const QFileInfo& a, const QFileInfo& b) { return order(a) < order(b); });
    return copies;
}

void dropOldCopiesAside(const QString& path)
{
    const QFileInfoList copies = copiesAside(path);
    for (qsizetype i = 0; i + keptCopiesAside < copies.size(); ++i) {
        // A link goes as a link, never what it points to.
        // Asked again at the last moment: a folder swapped for a link since the
        // listing loses the link, not what it points to.
        if (copies[i].isDir() && !QFileInfo(copies[i].absoluteFilePath()).isSymLink())
            QDir(copies[i].absoluteFilePath()).removeRecursively();
        else
            QFile::remove(copies[i].absoluteFilePath());
    }
}

// rename(2) that never replaces what is at `to`.
bool renameNoReplace(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // A file system that can't promise it: the name was free a moment ago.
    return (errno == EINVAL || errno == ENOSYS) && !QFileInfo(to).exists() && !QFileInfo(to).isSymLink()
        && ::rename(source.constData(), target.constData()) == 0;
}

} // namespace

QString keepAside(const QString& path, const std::optional<QByteArray>& bytes)
{
    // The real clock on purpose: this stamps a real file for a person to find.
    const QString stem = path + QStringLiteral(".broken-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = stem;
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = stem + QLatin1Char('-') + QString::number(n);
    // Not QFile::rename: where renaming fails it copies, and opening a FIFO to copy it
    // waits for a writer.
    bool kept = renameNoReplace(path, aside);
    if (!kept && bytes) {
        QFile copy(aside);
        kept = copy.open(QIODevice::WriteOnly | QIODevice::NewOnly) && copy.write(*bytes) == bytes->size()
            && copy.flush();
    }
    if (!kept)
        return {};
    dropOldCopiesAside(path);
    return aside;
}

} // namespace BrokenFile
