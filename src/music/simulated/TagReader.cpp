#include "TagReader.h"

#include "MusicLibrary.h"

#include <QFileInfo>
#include <QLibrary>

namespace {

// The module's reader, loaded by the first call from any thread: the program
// starts without mapping TagLib, and a folder's first scan (on a thread of its
// own) loads it. Null, with one line said, when the module can't be loaded.
TagReader* moduleReader()
{
    static TagReader* const reader = []() -> TagReader* {
        // Installed beside the program (under whatever prefix the install was made
        // for); a program or test run from the build tree takes the one built there.
        // An installed program never looks in the build tree, which may be gone and
        // its path taken by anyone by then.
        const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
        const QString installed = QFileInfo(program).path() + QLatin1String("/" MIVARO_TAGLIB_MODULE_FROM_PROGRAM);
        const QString path = program.startsWith(QLatin1String(MIVARO_BUILD_TREE "/"))
            ? QStringLiteral(MIVARO_TAGLIB_MODULE_BUILT)
            : installed;
        QString failures;
        if (QFileInfo::exists(path)) {
            QLibrary module(path);
            if (auto* make = reinterpret_cast<TagReader* (*)()>(module.resolve("mivaroTagLibReader")))
                return make();
            failures = module.errorString();
        }
        reportMusicLibraryLine(QStringLiteral("Mivaro: the music files' tags can't be read: %1")
                                   .arg(failures.isEmpty() ? QStringLiteral("its TagLib module is not installed") : failures));
        return nullptr;
    }();
    return reader;
}

} // namespace

std::optional<TrackTags> TagLibReader::read(const QString& path)
{
    TagReader* const reader = moduleReader();
    return reader ? reader->read(path) : std::nullopt;
}

QByteArray TagLibReader::frontCover(const QString& path)
{
    TagReader* const reader = moduleReader();
    return reader ? reader->frontCover(path) : QByteArray();
}

QStringList TagLibReader::extensions() const
{
    TagReader* const reader = moduleReader();
    return reader ? reader->extensions() : QStringList();
}
