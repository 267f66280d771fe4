#include "MusicFolder.h"

#include "platform/files/AppFolders.h"
#include "platform/files/BrokenFile.h"
#include "platform/files/RegularFile.h"
#include "platform/files/SaveFile.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <new>
#include <optional>
#include <variant>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Raised when what the reader makes of a file changes (2: an MP3's length less its
// encoder's delay and padding), so that no length read the old way stays.
constexpr qint32 cacheVersion = 2;
// Room for MusicFolder::largestCacheCount files with long paths and tags (a real
// entry is some 300 bytes); read as it streams in, never held whole.
constexpr qint64 largestCacheFile = 128 * 1024 * 1024;
constexpr qint64 largestPlaylistFile = 16 * 1024 * 1024;
constexpr qint64 largestCoverFile = 32 * 1024 * 1024;
// Deeper than any music collection; a bound against a tree that never ends.
constexpr int deepestFolder = 64;
// The cache file's first bytes.
const QByteArray cacheMagic("MivaroMusicTags");

} // namespace

// The scan's own records, which MusicFolder::Private holds: a named namespace, as a
// member of a class with linkage may not be of a type without it.
namespace music_folder_scan {

// What the cache knows of one file: none for tags means the reader could not use it.
struct CachedFile {
    qint64 size = -1;
    qint64 modified = 0;  // ms since the epoch
    std::optional<TrackTags> tags;
};

// The cache file: a header, then path, size, time, whether it is audio and its tags,
// for every file (a binary stream: a first scan of thousands of files should cost
// little more than reading their tags).
QDataStream& operator<<(QDataStream& out, const CachedFile& file)
{
    out << file.size << file.modified << file.tags.has_value();
    if (const std::optional<TrackTags>& t = file.tags)
        out << t->title << t->artist << t->album << t->albumArtist << t->compilation << qint32(t->disc)
            << qint32(t->number) << t->duration;
    return out;
}

QDataStream& operator>>(QDataStream& in, CachedFile& file)
{
    bool audio = false;
    in >> file.size >> file.modified >> audio;
    file.tags.reset();
    if (!audio)
        return in;
    TrackTags t;
    qint32 disc = 0;
    qint32 number = 0;
    in >> t.title >> t.artist >> t.album >> t.albumArtist >> t.compilation >> disc >> number >> t.duration;
    t.disc = disc;
    t.number = number;
    file.tags = t;
    return in;
}

// The troubles of one scan, by cause: the names met, in order.
class Troubles {
public:
    using ByCause = QMap<QString, QStringList>;

    void note(const QString& cause, const QString& name) { m_troubles[cause].append(name); }

    // One line per cause whose names are not those of `told`, with the count and
    // the first few names; then `told` is what this scan met.
    void report(const QString& folder, const MusicFolder::Report& report, ByCause& told) const
    {
        constexpr int namesShown = 3;
        for (auto it = m_troubles.cbegin(); it != m_troubles.cend(); ++it) {
            if (told.value(it.key()) == it.value())
                continue;
            QStringList shown;
            for (const QString& name : it->first(std::min<qsizetype>(it->size(), namesShown)))
                shown.append(quotedForReport(name));
            report(QStringLiteral("Mivaro: the music folder %1: %2 × %3, the first %4")
                       .arg(quotedForReport(folder), it.key())
                       .arg(it->size())
                       .arg(shown.join(QLatin1String(", "))));
        }
        told = m_troubles;
    }

private:
    ByCause m_troubles;
};

} // namespace music_folder_scan

namespace {

using music_folder_scan::CachedFile;
using music_folder_scan::Troubles;

const QString unreadableFile = QStringLiteral("skipped files that are no audio file TagLib can read");
const QString loopingLink = QStringLiteral("skipped links to a folder already read");
const QString unreadableFolder = QStringLiteral("skipped folders that can't be read");
const QString unreadablePlaylist = QStringLiteral("skipped playlist files that can't be read");
const QString tooDeep = QStringLiteral("skipped folders nested too deep");
const QString emptyEntry = QStringLiteral("skipped playlist entries naming no audio file in the folder");
const QString outsideEntry = QStringLiteral("skipped playlist entries naming no readable audio file outside the folder");
const QString sameID = QStringLiteral("skipped files whose id another file has");
const QString undecodableName = QStringLiteral("skipped files whose names aren't UTF-8 and can't be linked to");

// The names in a folder, as bytes, in byte order; all of them, or only those that
// are no UTF-8. Hidden ones are left out, as the walk leaves them.
QList<QByteArray> namesIn(const QByteArray& folder, bool onlyUndecodable)
{
    QList<QByteArray> names;
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArrayView name(entry->d_name);
        if (!name.startsWith('.') && (!onlyUndecodable || !name.isValidUtf8()))
            names.append(name.toByteArray());
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

QByteArray canonicalBytes(const QByteArray& path)
{
    char* resolved = ::realpath(path.constData(), nullptr);
    if (!resolved)
        return {};
    QByteArray canonical(resolved);
    std::free(resolved);
    return canonical;
}

// A link of ours at link, leading to target (bytes): made, or kept when it leads
// there already. Only a link is ever replaced.
bool linkTo(const QString& link, const QByteArray& target)
{
    const QByteArray name = QFile::encodeName(link);
    char current[PATH_MAX];
    const ssize_t length = ::readlink(name.constData(), current, sizeof current);
    if (length >= 0 && QByteArrayView(current, length) == target)
        return true;
    if (length >= 0)
        ::unlink(name.constData());
    return ::symlink(target.constData(), name.constData()) == 0;
}

QString idFromBytes(const char* kind, const QByteArray& relativePath)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QByteArray(kind));
    hash.addData(QByteArrayView("\n", 1));
    hash.addData(relativePath);
    return QString::fromLatin1(hash.result().left(8).toHex()).toUpper();
}

// A file's size and modification time, straight from the system: QFileInfo's time
// goes through local time and back, which costs more than the stat itself.
CachedFile statOf(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return CachedFile{};  // gone: its size matches no cached one
    return CachedFile{qint64(status.st_size), qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000,
                      std::nullopt};
}

bool isPlaylistFile(const QString& name)
{
    const QString suffix = QFileInfo(name).suffix().toLower();
    return suffix == QLatin1String("m3u") || suffix == QLatin1String("m3u8");
}

// Paths as bytes are cleaned and compared as QDir does text: through Latin-1, which
// gives every byte a character of its own and back, so no name loses a byte.
QByteArray cleanNative(const QByteArray& path)
{
    return QDir::cleanPath(QString::fromLatin1(path)).toLatin1();
}

// What a playlist entry names (bytes), in the playlist file's folder.
QByteArray entryTarget(const QByteArray& playlistFolder, const QByteArray& entry)
{
    return cleanNative(entry.startsWith('/') ? entry : playlistFolder + '/' + entry);
}

QByteArray folderOf(const QByteArray& path)
{
    return path.left(std::max<qsizetype>(1, path.lastIndexOf('/')));
}

// The first cover file in a folder (by its bytes), by the order of the names and in
// any letter case: "Cover.JPG" is the same picture to its owner.
std::optional<QByteArray> coverIn(const QByteArray& folder)
{
    const QList<QByteArray> names = namesIn(folder, false);
    for (const char* cover : {"cover.jpg", "folder.jpg", "front.jpg"}) {
        for (const QByteArray& name : names) {
            if (name.compare(cover, Qt::CaseInsensitive) != 0)
                continue;
            if (std::optional<QByteArray> bytes = RegularFile::readNative(folder + '/' + name, largestCoverFile))
                return bytes;
        }
    }
    return std::nullopt;
}

} // namespace

struct MusicFolder::Private {
    QString folder;  // absolute and clean
    QDir folderDir;
    QString cacheFile;
    std::shared_ptr<TagReader> reader;
    Report report;
    Report stateReport;
    // The folder's own trouble as last told: why it gives no music, or none.
    std::optional<QString> toldState;
    QSet<QString> extensions;  // the reader's, from the first scan on
    bool extensionsRead = false;

    bool cacheRead = false;
    QHash<QString, CachedFile> cache;  // by absolute path

    // --- One scan.
    QHash<QString, CachedFile> seen;
    bool cacheChanged = false;
    Troubles troubles;
    // What the last scans reported: a cause is told again when its names change.
    Troubles::ByCause told;
    QSet<QString> visitedFolders;  // canonical paths
    QList<QFileInfo> audioFiles;   // in the order met
    QList<int> audioTopFolder;     // for each, the top-level folder it lies in, or -1
    QList<QByteArray> playlistFiles;  // the system's names: some are no UTF-8
    struct TopFolder {
        QString id;
        QString name;
    };
    QList<TopFolder> topFolders;

    // A name that is no UTF-8 (Latin-1 names of old collections, say) is bytes no
    // text holds: read into a text it opens nothing. Such folders are walked by
    // their bytes, and each audio file below one is opened through a link of
    // Mivaro's own in aliasFolder, named by the file's id, which the tags, the
    // artwork and the player read as any other file.
    struct RawFile {
        QByteArray relative;  // the path below the folder, as bytes
        QString shown;        // the same with the bad bytes replaced
    };
    QString aliasFolder;
    QHash<QString, RawFile> rawFiles;    // by the link's path; one scan
    QHash<QByteArray, QString> rawLinks; // the link's path by the file's; one scan
    QSet<QByteArray> visitedRawFolders;  // canonical paths that are no UTF-8

    void readCache()
    {
        cacheRead = true;
        QFile file;
        if (!RegularFile::open(file, cacheFile, largestCacheFile)) {
            std::variant<QByteArray, RegularFile::Refusal> contents = RegularFile::contents(cacheFile, largestCacheFile);
            const auto* refusal = std::get_if<RegularFile::Refusal>(&contents);
            if (!refusal) {
                dropCache(QStringLiteral("can't be used"));  // it changed under us
                return;
            }
            using Kind = RegularFile::Refusal::Kind;
            if (refusal->kind == Kind::Missing)
                return;
            // Moved aside, a FIFO or a folder in its place leaves the place to the next cache.
            const QString aside = refusal->kind == Kind::NoRegularFile || refusal->kind == Kind::TooLarge
                ? BrokenFile::keepAside(cacheFile)
                : QString();
            report(QStringLiteral("Mivaro: the music tag cache %1 %2%3; the music folder is read afresh")
                       .arg(quotedForReport(cacheFile), refusal->reason,
                            aside.isEmpty() ? QString() : QStringLiteral("; it was kept as ") + quotedForReport(aside)));
            return;
        }
        // A cache is only a shortcut: one that can't be used, for whatever reason, is
        // dropped and the folder read afresh, which writes it anew.
        try {
            QDataStream in(&file);
            in.setVersion(QDataStream::Qt_6_4);
            QByteArray magic;
            qint32 version = 0;
            qint64 count = 0;
            in >> magic >> version >> count;
            if (magic != cacheMagic || version != cacheVersion || in.status() != QDataStream::Ok) {
                dropCache(QStringLiteral("can't be used"));
                return;
            }
            if (count > MusicFolder::largestCacheCount) {
                dropCache(QStringLiteral("lists %1 files, more than the %2 Mivaro keeps")
                              .arg(count)
                              .arg(MusicFolder::largestCacheCount));
                return;
            }
            QHash<QString, CachedFile> read;
            for (qint64 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
                QString path;
                CachedFile entry;
                in >> path >> entry;
                read.insert(path, entry);
            }
            if (in.status() != QDataStream::Ok || !in.atEnd()) {
                dropCache(QStringLiteral("can't be used"));
                return;
            }
            cache.swap(read);
        } catch (const std::bad_alloc&) {
            cache = {};
            dropCache(QStringLiteral("takes more memory than there is"));
        }
    }

    // The cache is forgotten, and the file with it, so that no later start meets it again.
    void dropCache(const QString& why)
    {
        QFile::remove(cacheFile);
        report(QStringLiteral("Mivaro: the music tag cache %1 %2; it was dropped and the music folder is read afresh")
                   .arg(quotedForReport(cacheFile), why));
    }

    void writeCache()
    {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        // Past the bound, the files left out have their tags read at each scan.
        const qint64 count = std::min<qint64>(cache.size(), MusicFolder::largestCacheCount);
        out << cacheMagic << qint32(cacheVersion) << count;
        auto it = cache.cbegin();
        for (qint64 i = 0; i < count; ++i, ++it)
            out << it.key() << it.value();
        if (const std::optional<QString> fault = saveFile(cacheFile, bytes))
            report(QStringLiteral("Mivaro: the music tag cache %1 can't be written (%2)").arg(quotedForReport(cacheFile), *fault));
    }

    // The tags of a file, from the cache when its size and time match, else read;
    // a file read in vain is noted, unless the caller says why itself.
    std::optional<TrackTags> tagsOf(const QFileInfo& info, bool noteUnreadable)
    {
        const QString path = info.absoluteFilePath();
        CachedFile now = statOf(path);
        const auto known = cache.constFind(path);
        if (known != cache.cend() && known->size == now.size && known->modified == now.modified) {
            seen.insert(path, *known);
            if (!known->tags && noteUnreadable)
                troubles.note(unreadableFile, shownPath(path));
            return known->tags;
        }
        now.tags = now.size > 0 ? reader->read(path) : std::nullopt;
        if (!now.tags && noteUnreadable)
            troubles.note(unreadableFile, shownPath(path));
        seen.insert(path, now);
        cacheChanged = true;
        return now.tags;
    }

    // The path within the folder ("../…" outside it); paths below it are cut short without QDir's work.
    QString relative(const QString& path) const
    {
        if (path.size() > folder.size() && path.startsWith(folder) && path[folder.size()] == QLatin1Char('/'))
            return path.mid(folder.size() + 1);
        return folderDir.relativeFilePath(path);
    }

    // A file's path within the folder as the report shows it: a linked file's own.
    QString shownPath(const QString& path) const
    {
        const auto raw = rawFiles.constFind(path);
        return raw != rawFiles.cend() ? raw->shown : relative(path);
    }

    // As relative, by bytes.
    QByteArray relativeBytes(const QByteArray& path) const
    {
        const QByteArray base = QFile::encodeName(folder);
        if (path.size() > base.size() && path.startsWith(base) && path[base.size()] == '/')
            return path.mid(base.size() + 1);
        return QDir(QString::fromLatin1(base)).relativeFilePath(QString::fromLatin1(path)).toLatin1();
    }

    // An entry whose path is no UTF-8, met at depth below the top folder `top`, as
    // walk takes an entry.
    void walkRaw(const QByteArray& path, int depth, int top)
    {
        const QString shown = relative(QString::fromUtf8(path));
        struct stat status {};
        if (::stat(path.constData(), &status) != 0)
            return;  // gone meanwhile, or a link to nothing
        if (S_ISREG(status.st_mode)) {
            addRawFile(path, shown, top);
            return;
        }
        if (!S_ISDIR(status.st_mode))
            return;  // never a FIFO or device
        const QByteArray canonical = canonicalBytes(path);
        if (canonical.isEmpty())
            return;
        const bool text = canonical.isValidUtf8();
        if (text ? visitedFolders.contains(QString::fromUtf8(canonical)) : visitedRawFolders.contains(canonical)) {
            troubles.note(loopingLink, shown);
            return;
        }
        if (::access(path.constData(), R_OK | X_OK) != 0) {
            troubles.note(unreadableFolder, shown);
            return;
        }
        if (depth >= deepestFolder) {
            troubles.note(tooDeep, shown);
            return;
        }
        if (text)
            visitedFolders.insert(QString::fromUtf8(canonical));
        else
            visitedRawFolders.insert(canonical);
        if (depth == 0) {
            topFolders.append({idFromBytes("folder", relativeBytes(path)), QFileInfo(shown).fileName()});
            top = int(topFolders.size()) - 1;
        }
        for (const QByteArray& name : namesIn(path, false))
            walkRaw(path + '/' + name, depth + 1, top);
    }

    void addRawFile(const QByteArray& path, const QString& shown, int top)
    {
        if (isPlaylistFile(shown)) {
            playlistFiles.append(path);
            return;
        }
        if (!extensions.contains(QFileInfo(shown).suffix().toLower()))
            return;
        const QString link = linkFor(path, shown);
        if (link.isEmpty())
            return;
        audioFiles.append(QFileInfo(link));
        audioTopFolder.append(top);
    }

    // The link through which the audio file at path (no UTF-8) is read, made now;
    // empty, and told, when none can be made.
    QString linkFor(const QByteArray& path, const QString& shown)
    {
        const QByteArray relativePath = relativeBytes(path);
        const QString link = aliasFolder + QLatin1Char('/') + idFromBytes("track", relativePath) + QLatin1Char('.')
            + QFileInfo(shown).suffix().toLower();
        if (!AppFolders::ensureFolder(aliasFolder) || !linkTo(link, path)) {
            troubles.note(undecodableName, shown);
            return {};
        }
        rawFiles.insert(link, RawFile{relativePath, shown});
        rawLinks.insert(path, link);
        return link;
    }

    // Links of earlier scans to files no longer met go.
    void removeStaleLinks() const
    {
        const QDir links(aliasFolder);
        for (const QFileInfo& entry : links.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
            if (entry.isSymLink() && !rawFiles.contains(entry.absoluteFilePath()))
                QFile::remove(entry.absoluteFilePath());
        }
    }

    void walk(const QString& path, int depth, int top = -1)
    {
        const QDir dir(path);
        const QFileInfoList entries =
            dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
        // Those are listed above too, under names that open nothing, and go no further there.
        for (const QByteArray& name : namesIn(QFile::encodeName(path), true))
            walkRaw(QFile::encodeName(path) + '/' + name, depth, top);
        for (const QFileInfo& entry : entries) {
            if (entry.isDir()) {
                const QString canonical = entry.canonicalFilePath();
                if (canonical.isEmpty())
                    continue;  // gone meanwhile
                if (visitedFolders.contains(canonical)) {
                    troubles.note(loopingLink, relative(entry.absoluteFilePath()));
                    continue;
                }
                if (!entry.isReadable() || !entry.isExecutable()) {
                    troubles.note(unreadableFolder, relative(entry.absoluteFilePath()));
                    continue;
                }
                if (depth >= deepestFolder) {
                    troubles.note(tooDeep, relative(entry.absoluteFilePath()));
                    continue;
                }
                visitedFolders.insert(canonical);
                if (depth == 0)
                    topFolders.append({MusicFolder::persistentID("folder", relative(entry.absoluteFilePath())),
                                       entry.fileName()});
                walk(entry.absoluteFilePath(), depth + 1, depth == 0 ? int(topFolders.size()) - 1 : top);
            } else if (entry.isFile()) {  // regular files and links to them: never a FIFO or device
                if (isPlaylistFile(entry.fileName()))
                    playlistFiles.append(QFile::encodeName(entry.absoluteFilePath()));
                else if (extensions.contains(entry.suffix().toLower())) {
                    audioFiles.append(entry);
                    audioTopFolder.append(top);
                }
            }
        }
    }

    // Adds the track of a file when the reader can use it; its id, else none.
    std::optional<QString> addTrack(const QFileInfo& info, MusicLibrary& library, QHash<QString, QString>& idByPath,
                                    QSet<QString>& ids, bool inFolder = true)
    {
        const QString path = info.absoluteFilePath();
        const std::optional<TrackTags> tags = tagsOf(info, inFolder);
        if (!tags)
            return std::nullopt;
        const auto raw = rawFiles.constFind(path);
        const bool linked = raw != rawFiles.cend();
        const QString relativePath = linked ? raw->shown : relative(path);
        MusicTrack track;
        track.id = linked ? idFromBytes("track", raw->relative) : MusicFolder::persistentID("track", relativePath);
        if (ids.contains(track.id)) {
            troubles.note(sameID, relativePath);
            return std::nullopt;
        }
        track.name = !tags->title.isEmpty() ? tags->title
            : linked                        ? QFileInfo(raw->shown).completeBaseName()
                                            : info.completeBaseName();
        track.artist = tags->artist;
        track.album = tags->album;
        track.albumArtist = tags->albumArtist;
        track.compilation = tags->compilation;
        track.disc = tags->disc;
        track.number = tags->number;
        track.duration = tags->duration;
        track.file = path;
        ids.insert(track.id);
        idByPath.insert(path, track.id);
        library.tracks.append(std::move(track));
        return library.tracks.last().id;
    }

    void addFolderPlaylists(MusicLibrary& library, const QHash<QString, QString>& idByPath)
    {
        QList<MusicPlaylist> playlists(topFolders.size());
        for (int i = 0; i < topFolders.size(); ++i) {
            playlists[i].id = topFolders[i].id;
            playlists[i].name = topFolders[i].name;
        }
        for (int i = 0; i < audioFiles.size(); ++i) {
            const auto id = idByPath.constFind(audioFiles[i].absoluteFilePath());
            if (audioTopFolder[i] >= 0 && id != idByPath.cend())
                playlists[audioTopFolder[i]].trackIDs.append(*id);
        }
        for (MusicPlaylist& playlist : playlists) {
            if (!playlist.trackIDs.isEmpty())
                library.playlists.append(std::move(playlist));
        }
    }

    // The track of a playlist entry naming target (bytes, absolute and clean): one the
    // walk found in the folder, else an audio file outside it, taken in now; none
    // when it names no track.
    std::optional<QString> entryTrack(const QByteArray& target, MusicLibrary& library, QHash<QString, QString>& idByPath,
                                      QSet<QString>& ids)
    {
        const bool text = target.isValidUtf8();
        const QString path = text ? QString::fromUtf8(target) : rawLinks.value(target);
        if (const auto known = idByPath.constFind(path); !path.isEmpty() && known != idByPath.cend())
            return *known;
        if (!isOutside(target) || (!text && !path.isEmpty()))
            return std::nullopt;
        const QString shown = relative(QString::fromUtf8(target));
        struct stat status {};
        if (!extensions.contains(QFileInfo(shown).suffix().toLower()) || ::stat(target.constData(), &status) != 0
            || !S_ISREG(status.st_mode) || ::access(target.constData(), R_OK) != 0)
            return std::nullopt;
        const QString file = text ? path : linkFor(target, shown);
        return file.isEmpty() ? std::nullopt : addTrack(QFileInfo(file), library, idByPath, ids, false);
    }

    bool isOutside(const QByteArray& path) const
    {
        const QByteArray relativePath = relativeBytes(path);
        return relativePath == ".." || relativePath.startsWith("../");
    }

    // path: the system's name, which may be no UTF-8, as may the entries.
    void addPlaylistFile(const QByteArray& path, MusicLibrary& library, QHash<QString, QString>& idByPath,
                         QSet<QString>& ids)
    {
        const QString shown = relative(QString::fromUtf8(path));
        MusicPlaylist playlist;
        playlist.id = idFromBytes("playlist", relativeBytes(path));
        playlist.name = QFileInfo(shown).completeBaseName();
        const std::optional<QByteArray> bytes = RegularFile::readNative(path, largestPlaylistFile);
        if (!bytes) {
            troubles.note(unreadablePlaylist, shown);
            return;
        }
        // An .m3u8 is UTF-8; an .m3u often Latin-1 instead, as older players wrote it.
        const bool latin1 = !bytes->isValidUtf8() && QFileInfo(shown).suffix().toLower() == QLatin1String("m3u");
        const QByteArray base = folderOf(path);
        for (QByteArray line : bytes->split('\n')) {
            line = line.trimmed();  // also the \r of a Windows line end
            if (line.isEmpty() || line.startsWith('#'))
                continue;
            // An entry's bytes are the name as the system has it, whatever the text
            // around it; the Latin-1 of an old .m3u may also name a file by its text.
            const QString entry = latin1 ? QString::fromLatin1(line) : QString::fromUtf8(line);
            const QByteArray target = entryTarget(base, line);
            std::optional<QString> id = entryTrack(target, library, idByPath, ids);
            if (!id && latin1)
                id = entryTrack(entryTarget(base, entry.toUtf8()), library, idByPath, ids);
            if (id)
                playlist.trackIDs.append(*id);
            else
                troubles.note(isOutside(target) ? outsideEntry : emptyEntry, entry);
        }
        library.playlists.append(std::move(playlist));
    }

    MusicLibrary scan()
    {
        // Asked at the first scan, not when the folder is made at launch: the
        // reader may load its library (TagLib) to answer.
        if (!extensionsRead) {
            const QStringList endings = reader->extensions();
            extensions = QSet<QString>(endings.cbegin(), endings.cend());
            extensionsRead = true;
        }
        if (!cacheRead)
            readCache();
        seen.clear();
        cacheChanged = false;
        troubles = Troubles();
        visitedFolders = {QFileInfo(folder).canonicalFilePath()};
        audioFiles.clear();
        audioTopFolder.clear();
        playlistFiles.clear();
        topFolders.clear();
        rawFiles.clear();
        rawLinks.clear();
        visitedRawFolders.clear();

        MusicLibrary library;
        // A folder that can't be read (no rights, a mount that failed) gives nothing,
        // and the tags known are kept for when it can.
        if (::access(QFile::encodeName(folder).constData(), R_OK | X_OK) != 0) {
            tellState(QStringLiteral("can't be read (%1)").arg(QString::fromLocal8Bit(std::strerror(errno))));
            return library;
        }
        walk(folder, 0);
        QHash<QString, QString> idByPath;
        QSet<QString> ids;
        library.tracks.reserve(audioFiles.size());
        seen.reserve(audioFiles.size());
        idByPath.reserve(audioFiles.size());
        ids.reserve(audioFiles.size());
        for (const QFileInfo& file : std::as_const(audioFiles))
            addTrack(file, library, idByPath, ids);
        addFolderPlaylists(library, idByPath);
        for (const QByteArray& file : std::as_const(playlistFiles))
            addPlaylistFile(file, library, idByPath, ids);

        if (!rawFiles.isEmpty() || QFileInfo::exists(aliasFolder))
            removeStaleLinks();
        // An empty folder is most often a drive not mounted yet: its tags are kept
        // for when it is. Otherwise what was not met this time is gone: the cache
        // keeps only what the folder holds.
        const bool empty = audioFiles.isEmpty() && playlistFiles.isEmpty();
        if (!empty && (cacheChanged || seen.size() != cache.size())) {
            cache.swap(seen);
            writeCache();
        }
        seen.clear();
        troubles.report(folder, report, told);
        tellState(library.tracks.isEmpty() && library.playlists.isEmpty()
                      ? QStringLiteral("holds no song and no playlist")
                      : QString());
        return library;
    }

    // Says why the folder gives no music (fault) once per state, through report and
    // stateReport; a folder that gives music again only clears the state.
    void tellState(const QString& fault)
    {
        if (toldState == fault)
            return;
        toldState = fault;
        const QString line = fault.isEmpty()
            ? QString()
            : QStringLiteral("Mivaro: the music folder %1 %2; the simulated Music app runs with an empty "
                             "library until music is there")
                  .arg(quotedForReport(folder), fault);
        if (!line.isEmpty())
            report(line);
        if (stateReport)
            stateReport(line);
    }
};

MusicFolder::MusicFolder(QString folder, QString cacheFile, std::shared_ptr<TagReader> reader, Report report)
    : d(std::make_unique<Private>())
{
    d->folder = QDir::cleanPath(QDir(folder).absolutePath());
    d->folderDir = QDir(d->folder);
    d->aliasFolder = QFileInfo(cacheFile).absolutePath() + QStringLiteral("/Music Folder Names");
    d->cacheFile = std::move(cacheFile);
    d->reader = std::move(reader);
    d->report = report ? std::move(report) : Report(reportMusicLibraryLine);
}

MusicFolder::~MusicFolder() = default;

void MusicFolder::setStateReport(Report report)
{
    d->stateReport = std::move(report);
}

MusicLibrary MusicFolder::scan()
{
    return d->scan();
}

bool MusicFolder::keepLength(const QString& file, double seconds)
{
    if (!d->cacheRead)
        d->readCache();
    const auto known = d->cache.find(QFileInfo(file).absoluteFilePath());
    if (known == d->cache.end() || !known->tags)
        return false;
    known->tags->duration = seconds;
    d->writeCache();
    return true;
}

QString MusicFolder::persistentID(const char* kind, const QString& relativePath)
{
    return idFromBytes(kind, relativePath.toUtf8());
}

QString MusicFolder::defaultCacheFile()
{
    return AppFolders::applicationPath(QStringLiteral("Music Folder Tags.cache"));
}

bool MusicFolder::holdsSong(const QString& folder, const TagReader& reader)
{
    const QStringList endings = reader.extensions();
    const QSet<QString> extensions(endings.cbegin(), endings.cend());
    // Folders in the order met, each once (a link back into a folder above is met again).
    QStringList waiting{folder};
    QList<int> depths{0};
    QSet<QString> visited;
    while (!waiting.isEmpty()) {
        const QString path = waiting.takeFirst();
        const int depth = depths.takeFirst();
        const QString canonical = QFileInfo(path).canonicalFilePath();
        if (canonical.isEmpty() || visited.contains(canonical))
            continue;
        visited.insert(canonical);
        const QFileInfoList entries = QDir(path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
        for (const QFileInfo& entry : entries) {
            if (entry.isFile() && extensions.contains(entry.suffix().toLower()))
                return true;
            if (entry.isDir() && depth + 1 < deepestFolder) {
                waiting.append(entry.absoluteFilePath());
                depths.append(depth + 1);
            }
        }
    }
    return false;
}

QByteArray musicTrackArtwork(const MusicTrack& track, TagReader& reader)
{
    if (!track.artwork.isEmpty() || track.file.isEmpty())
        return track.artwork;
    QByteArray embedded = reader.frontCover(track.file);
    if (!embedded.isEmpty())
        return embedded;
    const QFileInfo info(track.file);
    const QByteArray file = QFile::encodeName(info.absoluteFilePath());
    if (std::optional<QByteArray> beside = coverIn(folderOf(file)))
        return *beside;
    // A file read through a link (Mivaro's own, for a name that is no UTF-8, or its
    // owner's) has its cover beside the file linked to, under whatever bytes.
    const QByteArray target = info.isSymLink() ? canonicalBytes(file) : QByteArray();
    if (std::optional<QByteArray> linked = target.isEmpty() ? std::nullopt : coverIn(folderOf(target)))
        return *linked;
    return {};
}

QByteArray musicTrackArtwork(const MusicTrack& track)
{
    static TagLibReader reader;
    return musicTrackArtwork(track, reader);
}
