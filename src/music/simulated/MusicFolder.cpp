#include "MusicFolder.h"

#include "platform/AppFolders.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSet>

namespace {

constexpr int cacheVersion = 1;
constexpr qint64 largestCacheFile = 256 * 1024 * 1024;
constexpr qint64 largestPlaylistFile = 16 * 1024 * 1024;
constexpr qint64 largestCoverFile = 32 * 1024 * 1024;
// Deeper than any music collection; a bound against a tree that never ends.
constexpr int deepestFolder = 64;

// A name as one line of a message: quotes and line breaks spelled out.
QString quotedName(const QString& name)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : name) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\') + c;
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out + QLatin1Char('"');
}

// What the cache knows of one file: none for tags means the reader could not use it.
struct CachedFile {
    qint64 size = -1;
    qint64 modified = 0;  // ms since the epoch
    std::optional<TrackTags> tags;
};

QJsonObject toJson(const CachedFile& file)
{
    QJsonObject out{{QStringLiteral("size"), file.size}, {QStringLiteral("modified"), file.modified}};
    if (!file.tags)
        return out;
    const TrackTags& t = *file.tags;
    out.insert(QStringLiteral("tags"), QJsonObject{
        {QStringLiteral("title"), t.title},
        {QStringLiteral("artist"), t.artist},
        {QStringLiteral("album"), t.album},
        {QStringLiteral("albumArtist"), t.albumArtist},
        {QStringLiteral("compilation"), t.compilation},
        {QStringLiteral("disc"), t.disc},
        {QStringLiteral("number"), t.number},
        {QStringLiteral("duration"), t.duration},
    });
    return out;
}

CachedFile fromJson(const QJsonObject& in)
{
    CachedFile file;
    file.size = in.value(QLatin1String("size")).toInteger(-1);
    file.modified = in.value(QLatin1String("modified")).toInteger();
    const QJsonValue tags = in.value(QLatin1String("tags"));
    if (!tags.isObject())
        return file;
    const QJsonObject t = tags.toObject();
    TrackTags out;
    out.title = t.value(QLatin1String("title")).toString();
    out.artist = t.value(QLatin1String("artist")).toString();
    out.album = t.value(QLatin1String("album")).toString();
    out.albumArtist = t.value(QLatin1String("albumArtist")).toString();
    out.compilation = t.value(QLatin1String("compilation")).toBool();
    out.disc = t.value(QLatin1String("disc")).toInt();
    out.number = t.value(QLatin1String("number")).toInt();
    out.duration = t.value(QLatin1String("duration")).toDouble();
    file.tags = out;
    return file;
}

// The troubles of one scan, by cause: how many, and the first one met.
class Troubles {
public:
    void note(const QString& cause, const QString& name)
    {
        Trouble& trouble = m_troubles[cause];
        if (trouble.count++ == 0)
            trouble.first = name;
    }

    void report(const QString& folder, const MusicFolder::Report& report) const
    {
        for (auto it = m_troubles.cbegin(); it != m_troubles.cend(); ++it) {
            report(QStringLiteral("Mivaro: the music folder %1: %2 × %3, the first %4")
                       .arg(quotedName(folder), it.key())
                       .arg(it->count)
                       .arg(quotedName(it->first)));
        }
    }

private:
    struct Trouble {
        int count = 0;
        QString first;
    };
    QMap<QString, Trouble> m_troubles;
};

const QString unreadableFile = QStringLiteral("skipped files that are no audio file TagLib can read");
const QString loopingLink = QStringLiteral("skipped links to a folder already read");
const QString unreadableFolder = QStringLiteral("skipped folders that can't be read");
const QString tooDeep = QStringLiteral("skipped folders nested too deep");
const QString emptyEntry = QStringLiteral("skipped playlist entries naming no audio file in the folder");
const QString outsideEntry = QStringLiteral("skipped playlist entries naming no readable audio file outside the folder");
const QString sameID = QStringLiteral("skipped files whose id another file has");

bool isPlaylistFile(const QFileInfo& info)
{
    const QString suffix = info.suffix().toLower();
    return suffix == QLatin1String("m3u") || suffix == QLatin1String("m3u8");
}

} // namespace

struct MusicFolder::Private {
    QString folder;  // absolute and clean
    QString cacheFile;
    std::shared_ptr<TagReader> reader;
    Report report;
    QSet<QString> extensions;

    bool cacheRead = false;
    QHash<QString, CachedFile> cache;  // by absolute path

    // --- One scan.
    QHash<QString, CachedFile> seen;
    bool cacheChanged = false;
    Troubles troubles;
    QSet<QString> visitedFolders;  // canonical paths
    QStringList audioFiles;        // absolute, in the order met
    QStringList playlistFiles;
    QStringList topFolders;        // absolute

    void readCache()
    {
        cacheRead = true;
        if (!QFileInfo::exists(cacheFile))
            return;
        const std::optional<QByteArray> bytes = RegularFile::read(cacheFile, largestCacheFile);
        const QJsonDocument document = bytes ? QJsonDocument::fromJson(*bytes) : QJsonDocument();
        const QJsonObject root = document.object();
        if (root.value(QLatin1String("version")).toInt() != cacheVersion) {
            // A cache is only a shortcut: one that can't be used is read afresh.
            report(QStringLiteral("Mivaro: the music tag cache %1 can't be used; the music folder is read afresh")
                       .arg(quotedName(cacheFile)));
            return;
        }
        const QJsonObject files = root.value(QLatin1String("files")).toObject();
        cache.reserve(files.size());
        for (auto it = files.begin(); it != files.end(); ++it)
            cache.insert(it.key(), fromJson(it.value().toObject()));
    }

    void writeCache()
    {
        QJsonObject files;
        for (auto it = cache.cbegin(); it != cache.cend(); ++it)
            files.insert(it.key(), toJson(it.value()));
        const QJsonObject root{{QStringLiteral("version"), cacheVersion}, {QStringLiteral("files"), files}};
        if (const std::optional<QString> fault = saveFile(cacheFile, QJsonDocument(root).toJson(QJsonDocument::Compact)))
            report(QStringLiteral("Mivaro: the music tag cache %1 can't be written (%2)").arg(quotedName(cacheFile), *fault));
    }

    // The tags of a file, from the cache when its size and time match, else read.
    std::optional<TrackTags> tagsOf(const QFileInfo& info)
    {
        const QString path = info.absoluteFilePath();
        CachedFile now{info.size(), info.lastModified().toMSecsSinceEpoch(), std::nullopt};
        const auto known = cache.constFind(path);
        if (known != cache.cend() && known->size == now.size && known->modified == now.modified) {
            seen.insert(path, *known);
            return known->tags;
        }
        now.tags = now.size > 0 ? reader->read(path) : std::nullopt;
        if (!now.tags)
            troubles.note(unreadableFile, relative(path));
        seen.insert(path, now);
        cacheChanged = true;
        return now.tags;
    }

    QString relative(const QString& path) const { return QDir(folder).relativeFilePath(path); }

    void walk(const QString& path, int depth)
    {
        const QDir dir(path);
        const QFileInfoList entries =
            dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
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
                    topFolders.append(entry.absoluteFilePath());
                walk(entry.absoluteFilePath(), depth + 1);
            } else if (entry.isFile()) {  // regular files and links to them: never a FIFO or device
                if (isPlaylistFile(entry))
                    playlistFiles.append(entry.absoluteFilePath());
                else if (extensions.contains(entry.suffix().toLower()))
                    audioFiles.append(entry.absoluteFilePath());
            }
        }
    }

    // Adds the track of a file when the reader can use it; its id, else none.
    std::optional<QString> addTrack(const QString& path, MusicLibrary& library, QHash<QString, QString>& idByPath,
                                    QSet<QString>& ids)
    {
        const QFileInfo info(path);
        const std::optional<TrackTags> tags = tagsOf(info);
        if (!tags)
            return std::nullopt;
        const QString relativePath = relative(path);
        MusicTrack track;
        track.id = MusicFolder::persistentID("track", relativePath);
        if (ids.contains(track.id)) {
            troubles.note(sameID, relativePath);
            return std::nullopt;
        }
        track.name = tags->title.isEmpty() ? info.completeBaseName() : tags->title;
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
        for (const QString& top : std::as_const(topFolders)) {
            MusicPlaylist playlist;
            playlist.id = MusicFolder::persistentID("folder", relative(top));
            playlist.name = QFileInfo(top).fileName();
            const QString prefix = top + QLatin1Char('/');
            for (const QString& file : std::as_const(audioFiles)) {
                if (file.startsWith(prefix) && idByPath.contains(file))
                    playlist.trackIDs.append(idByPath.value(file));
            }
            if (!playlist.trackIDs.isEmpty())
                library.playlists.append(std::move(playlist));
        }
    }

    void addPlaylistFile(const QString& path, MusicLibrary& library, QHash<QString, QString>& idByPath,
                         QSet<QString>& ids)
    {
        const QFileInfo info(path);
        MusicPlaylist playlist;
        playlist.id = MusicFolder::persistentID("playlist", relative(path));
        playlist.name = info.completeBaseName();
        const std::optional<QByteArray> bytes = RegularFile::read(path, largestPlaylistFile);
        if (!bytes) {
            troubles.note(unreadableFile, relative(path));
            return;
        }
        const QDir base = info.absoluteDir();
        for (QByteArray line : bytes->split('\n')) {
            line = line.trimmed();  // also the \r of a Windows line end
            if (line.isEmpty() || line.startsWith('#'))
                continue;
            const QString entry = QString::fromUtf8(line);
            const QString target = QDir::cleanPath(base.absoluteFilePath(entry));
            const QString relativeTarget = relative(target);
            const bool outside = relativeTarget == QLatin1String("..") || relativeTarget.startsWith(QLatin1String("../"));
            if (const auto known = idByPath.constFind(target); known != idByPath.cend()) {
                playlist.trackIDs.append(*known);
            } else if (!outside) {
                troubles.note(emptyEntry, entry);
            } else {
                const QFileInfo file(target);
                std::optional<QString> id;
                if (file.isFile() && file.isReadable() && !isPlaylistFile(file))
                    id = addTrack(target, library, idByPath, ids);
                if (id)
                    playlist.trackIDs.append(*id);
                else
                    troubles.note(outsideEntry, entry);
            }
        }
        library.playlists.append(std::move(playlist));
    }

    MusicLibrary scan()
    {
        if (!cacheRead)
            readCache();
        seen.clear();
        cacheChanged = false;
        troubles = Troubles();
        visitedFolders = {QFileInfo(folder).canonicalFilePath()};
        audioFiles.clear();
        playlistFiles.clear();
        topFolders.clear();

        walk(folder, 0);
        MusicLibrary library;
        QHash<QString, QString> idByPath;
        QSet<QString> ids;
        library.tracks.reserve(audioFiles.size());
        for (const QString& file : std::as_const(audioFiles))
            addTrack(file, library, idByPath, ids);
        addFolderPlaylists(library, idByPath);
        for (const QString& file : std::as_const(playlistFiles))
            addPlaylistFile(file, library, idByPath, ids);

        // What was not met this time is gone: the cache keeps only what the folder holds.
        if (cacheChanged || seen.size() != cache.size()) {
            cache.swap(seen);
            writeCache();
        }
        seen.clear();
        troubles.report(folder, report);
        return library;
    }
};

MusicFolder::MusicFolder(QString folder, QString cacheFile, std::shared_ptr<TagReader> reader, Report report)
    : d(std::make_unique<Private>())
{
    d->folder = QDir::cleanPath(QDir(folder).absolutePath());
    d->cacheFile = std::move(cacheFile);
    d->reader = std::move(reader);
    d->report = report ? std::move(report) : Report(reportMusicLibraryLine);
    const QStringList extensions = d->reader->extensions();
    d->extensions = QSet<QString>(extensions.cbegin(), extensions.cend());
}

MusicFolder::~MusicFolder() = default;

MusicLibrary MusicFolder::scan()
{
    return d->scan();
}

QString MusicFolder::persistentID(const char* kind, const QString& relativePath)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QByteArray(kind));
    hash.addData(QByteArrayView("\n", 1));
    hash.addData(relativePath.toUtf8());
    return QString::fromLatin1(hash.result().left(8).toHex()).toUpper();
}

QString MusicFolder::defaultCacheFile()
{
    return AppFolders::applicationPath(QStringLiteral("Music Folder Tags.json"));
}

QByteArray musicTrackArtwork(const MusicTrack& track, TagReader& reader)
{
    if (!track.artwork.isEmpty() || track.file.isEmpty())
        return track.artwork;
    QByteArray embedded = reader.frontCover(track.file);
    if (!embedded.isEmpty())
        return embedded;
    const QDir beside = QFileInfo(track.file).absoluteDir();
    for (const char* name : {"cover.jpg", "folder.jpg", "front.jpg"}) {
        // Any letter case: "Cover.JPG" is the same picture to its owner.
        const QStringList found = beside.entryList({QString::fromLatin1(name)}, QDir::Files);
        if (found.isEmpty())
            continue;
        if (std::optional<QByteArray> bytes = RegularFile::read(beside.filePath(found.first()), largestCoverFile))
            return *bytes;
    }
    return {};
}

QByteArray musicTrackArtwork(const MusicTrack& track)
{
    static TagLibReader reader;
    return musicTrackArtwork(track, reader);
}
