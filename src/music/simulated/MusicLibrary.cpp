#include "MusicLibrary.h"

#include "JsonFlatObject.h"
#include "JsonListSlices.h"

#include "music/CoverImage.h"
#include "music/Descriptor.h"
#include "platform/files/Defaults.h"
#include "platform/files/RegularFile.h"
#include "platform/process/PagesAhead.h"
#include "platform/process/StandardError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStandardPaths>

#include <cmath>
#include <future>
#include <mutex>
#include <variant>

namespace {

// Far beyond a real library: one of 100,000 tracks and their playlists is some
// 100 MB.
constexpr qint64 largestLibraryFile = 1024 * 1024 * 1024;
// A list of tracks this long is read on two threads; a shorter one is read before
// a thread would have started.
constexpr qsizetype tracksReadOnTwoThreads = 2000;

struct CloudStatusEntry {
    MusicCloudStatus status;
    const char* name;
    quint32 code;
};

// The five unplayable states carry the codes the bridge tests for; the others only
// need to differ from those.
constexpr CloudStatusEntry cloudStatuses[] = {
    {MusicCloudStatus::Unknown, "unknown", Descriptor::fourCharCode("kUnk")},
    {MusicCloudStatus::Purchased, "purchased", Descriptor::fourCharCode("kPur")},
    {MusicCloudStatus::Matched, "matched", Descriptor::fourCharCode("kMat")},
    {MusicCloudStatus::Uploaded, "uploaded", Descriptor::fourCharCode("kUpl")},
    {MusicCloudStatus::Ineligible, "ineligible", Descriptor::fourCharCode("kRej")},
    {MusicCloudStatus::Removed, "removed", Descriptor::fourCharCode("kRem")},
    {MusicCloudStatus::Error, "error", Descriptor::fourCharCode("kErr")},
    {MusicCloudStatus::Duplicate, "duplicate", Descriptor::fourCharCode("kDup")},
    {MusicCloudStatus::Subscription, "subscription", Descriptor::fourCharCode("kSub")},
    {MusicCloudStatus::Prerelease, "prerelease", Descriptor::fourCharCode("kPrR")},
    {MusicCloudStatus::NoLongerAvailable, "no longer available", Descriptor::fourCharCode("kRev")},
};

const CloudStatusEntry& entryFor(MusicCloudStatus status)
{
    for (const CloudStatusEntry& entry : cloudStatuses) {
        if (entry.status == status)
            return entry;
    }
    return cloudStatuses[0];
}

// A persistent ID's value: its 16 hexadecimal digits, in either letter case. Tracks
// are told apart by it: a set of 50,000 ids as texts took some 6% of a library's read.
std::optional<quint64> persistentIDValue(QStringView id)
{
    if (id.size() != 16)
        return std::nullopt;
    quint64 value = 0;
    for (const QChar c : id) {
        const char16_t u = c.unicode();
        const int digit = u >= '0' && u <= '9' ? u - '0'
            : u >= 'a' && u <= 'f'             ? u - 'a' + 10
            : u >= 'A' && u <= 'F'             ? u - 'A' + 10
                                               : -1;
        if (digit < 0)
            return std::nullopt;
        value = value << 4 | quint64(digit);
    }
    return value;
}

// The artwork files a library's reading has read, by absolute path (a missing one as
// empty bytes), shared by the threads that read its tracks: each file is read once,
// and its bytes are shared by every track and playlist that shows it.
class ArtworkFiles {
public:
    QByteArray read(const QString& absolute)
    {
        {
            const std::lock_guard lock(m_mutex);
            if (const auto found = m_read.constFind(absolute); found != m_read.cend())
                return *found;
        }
        QByteArray bytes = RegularFile::read(absolute, CoverImage::maxBytes).value_or(QByteArray());
        const std::lock_guard lock(m_mutex);
        // Read meanwhile on the other thread: its bytes, so that both share them.
        if (const auto found = m_read.constFind(absolute); found != m_read.cend())
            return *found;
        m_read.insert(absolute, bytes);
        return bytes;
    }

private:
    std::mutex m_mutex;
    QHash<QString, QByteArray> m_read;
};

// Where a fault lies ("track 12 (A000000000000001)", "playlist 3 (\"Jazz FM\")"),
// written out only when a fault names it: a good library has none, and writing out
// each of 50,000 tracks' places took some 6% of its read.
struct Place {
    const char* kind;
    qsizetype number = 0;  // 1-based
    const QString* name = nullptr;  // once known
    bool quoted = false;

    QString text() const
    {
        QString text = QLatin1String(kind) + u' ' + QString::number(number);
        if (name && quoted)
            text += QStringLiteral(" (\"") + *name + QStringLiteral("\")");
        else if (name)
            text += QStringLiteral(" (") + *name + u')';
        return text;
    }
};

// A playlist's entries as written, to be matched with the tracks once they are read.
struct PlaylistEntries {
    QStringList ids;  // up to the first entry that is no text
    bool thenNoText = false;  // such an entry follows them
};

// Reads one JSON file into a library; the first fault found ends the reading.
class LibraryReader {
public:
    LibraryReader(const QString& path, ArtworkFiles& artworks)
        : m_folder(QFileInfo(path).absoluteDir())
        , m_artworks(artworks)
    {
    }

    std::optional<QString> read(const QJsonObject& root, MusicLibrary& library)
    {
        if (auto fault = readTracks(root.value(QLatin1String("tracks")), library))
            return fault;
        return readAllButTracks(root, library);
    }

    // Everything but the tracks, which must have been read.
    std::optional<QString> readAllButTracks(const QJsonObject& root, MusicLibrary& library)
    {
        if (auto fault = readPlaylists(root.value(QLatin1String("playlists")), library))
            return fault;
        return readAirPlayAndVolume(root, library);
    }

    // Everything but the tracks into `rest`, its playlists' entries left to be matched
    // with the tracks (matchEntries), in `entries`: before the tracks are read, or
    // while they are. A fault found here or there is named by reading the file whole.
    bool readAllButTracksUnmatched(const QJsonObject& root, MusicLibrary& rest, QList<PlaylistEntries>& entries)
    {
        QString fault;
        const std::optional<QJsonArray> playlists = list(root.value(QLatin1String("playlists")), "playlists", fault);
        if (!playlists)
            return false;
        QSet<QString> playlistIDs;
        rest.playlists.reserve(playlists->size());
        entries.reserve(playlists->size());
        for (qsizetype i = 0; i < playlists->size(); ++i) {
            MusicPlaylist& playlist = rest.playlists.emplace_back();
            PlaylistEntries& written = entries.emplace_back();
            const Place where{"playlist", i + 1};
            if (readPlaylistFields(playlists->at(i), where, playlistIDs, playlist, written)
                || artwork(playlists->at(i).toObject(), playlist.artwork, where))
                return false;
        }
        return !readAirPlayAndVolume(root, rest);
    }

    // Matches each playlist's entries with the tracks read, in place.
    bool matchEntries(QList<MusicPlaylist>& playlists, const QList<PlaylistEntries>& entries,
                      const MusicLibrary& library) const
    {
        for (qsizetype i = 0; i < playlists.size(); ++i) {
            if (matchEntries(Place{"playlist", i + 1}, entries[i], library, playlists[i]))
                return false;
        }
        return true;
    }

private:
    std::optional<QString> readAirPlayAndVolume(const QJsonObject& root, MusicLibrary& library)
    {
        if (auto fault = readAirPlay(root.value(QLatin1String("airplay")), library))
            return fault;
        const QJsonValue volume = root.value(QLatin1String("volume"));
        if (!volume.isUndefined()) {
            const std::optional<int> value = wholeNumber(volume);
            if (!value || *value < 0 || *value > 100)
                return QStringLiteral("\"volume\" is not a whole number from 0 to 100");
            library.volume = *value;
        }
        return std::nullopt;
    }

public:
    // The track at index (0-based) of the file's list of tracks.
    std::optional<QString> readTrack(const QJsonValue& value, qsizetype index, MusicLibrary& library)
    {
        Place where{"track", index + 1};
        if (!value.isObject())
            return QStringLiteral("%1 is not an object").arg(where.text());
        return readTrack(value.toObject(), index, library);
    }

    // The track at index of a QJsonObject or of a JsonFlatObject.
    template <typename Object>
    std::optional<QString> readTrack(const Object& object, qsizetype index, MusicLibrary& library)
    {
        Place where{"track", index + 1};
        MusicTrack track;
        quint64 id = 0;
        if (auto problem = requiredID(object, where, track.id, &id))
            return problem;
        where.name = &track.id;
        if (auto problem = requiredName(object, where, track.name))
            return problem;
        const auto& duration = object.value(QLatin1String("duration"));
        if (duration.isUndefined())
            return QStringLiteral("%1 has no \"duration\"").arg(where.text());
        if (!duration.isDouble() || !(duration.toDouble() >= 0) || !std::isfinite(duration.toDouble()))
            return QStringLiteral("%1 has a \"duration\" that is not a number of seconds").arg(where.text());
        track.duration = duration.toDouble();
        QString status;
        std::optional<QString> problem;
        if ((problem = repeatedText(object, "artist", track.artist, where))
            || (problem = repeatedText(object, "album", track.album, where))
            || (problem = repeatedText(object, "albumArtist", track.albumArtist, where))
            || (problem = flag(object, "compilation", track.compilation, where))
            || (problem = flag(object, "enabled", track.enabled, where))
            || (problem = text(object, "cloudStatus", status, where))
            || (problem = count(object, "disc", track.disc, where))
            || (problem = count(object, "number", track.number, where))
            || (problem = artwork(object, track.artwork, where))
            || (problem = file(object, track.file, where)))
            return problem;
        if (!status.isEmpty()) {
            const std::optional<MusicCloudStatus> known = musicCloudStatusFromName(status);
            if (!known)
                return QStringLiteral("%1 has the unknown \"cloudStatus\" \"%2\"").arg(where.text(), status);
            track.cloudStatus = *known;
        }
        const qsizetype known = m_trackIndex.size();
        qsizetype& position = m_trackIndex[id];
        if (m_trackIndex.size() == known)
            return QStringLiteral("%1 repeats the id of an earlier track").arg(where.text());
        position = library.tracks.size();
        library.tracks.append(std::move(track));
        return std::nullopt;
    }

    // Room for this many tracks' ids.
    void reserve(qsizetype tracks) { m_trackIndex.reserve(tracks); }

    // Takes the tracks another reader read, which follow this one's in the file, at the
    // end of library. False when one of them repeats the id of a track of this one's,
    // a fault that reading the file whole names.
    // Its ids are looked up in its own index from then on, which must outlive this
    // reader's lookups: merged into this one's, they took a tenth of the reading.
    bool takeTracks(const LibraryReader& later, MusicLibrary& laterLibrary, MusicLibrary& library)
    {
        for (auto entry = later.m_trackIndex.cbegin(); entry != later.m_trackIndex.cend(); ++entry) {
            if (m_trackIndex.contains(entry.key()))
                return false;
        }
        m_laterIndex = &later.m_trackIndex;
        m_laterOffset = library.tracks.size();
        library.tracks.append(std::move(laterLibrary.tracks));
        return true;
    }

private:
    std::optional<qsizetype> trackPosition(quint64 id) const
    {
        if (const auto found = m_trackIndex.constFind(id); found != m_trackIndex.cend())
            return *found;
        if (m_laterIndex) {
            if (const auto found = m_laterIndex->constFind(id); found != m_laterIndex->cend())
                return m_laterOffset + *found;
        }
        return std::nullopt;
    }

    template <typename Value>
    static std::optional<int> wholeNumber(const Value& value)
    {
        if (!value.isDouble())
            return std::nullopt;
        const double number = value.toDouble();
        if (number != std::trunc(number) || std::abs(number) > 1e9)
            return std::nullopt;
        return int(number);
    }

    // An optional text field: absent keeps the default; anything but a string is a fault.
    template <typename Object>
    static std::optional<QString> text(const Object& object, const char* key, QString& into, const Place& where)
    {
        const auto& value = object.value(QLatin1String(key));
        if (value.isUndefined())
            return std::nullopt;
        if (!value.isString())
            return QStringLiteral("%1 has a \"%2\" that is not a text").arg(where.text(), QLatin1String(key));
        into = value.toString();
        return std::nullopt;
    }

    // A text many tracks share, as an album's tracks share its name: kept once.
    template <typename Object>
    std::optional<QString> repeatedText(const Object& object, const char* key, QString& into,
                                        const Place& where)
    {
        if (auto fault = text(object, key, into, where))
            return fault;
        if (!into.isEmpty())
            into = *m_repeatedTexts.insert(into);
        return std::nullopt;
    }

    template <typename Object>
    static std::optional<QString> flag(const Object& object, const char* key, bool& into, const Place& where)
    {
        const auto& value = object.value(QLatin1String(key));
        if (value.isUndefined())
            return std::nullopt;
        if (!value.isBool())
            return QStringLiteral("%1 has a \"%2\" that is not true or false").arg(where.text(), QLatin1String(key));
        into = value.toBool();
        return std::nullopt;
    }

    template <typename Object>
    static std::optional<QString> count(const Object& object, const char* key, int& into, const Place& where)
    {
        const auto& value = object.value(QLatin1String(key));
        if (value.isUndefined())
            return std::nullopt;
        const std::optional<int> number = wholeNumber(value);
        if (!number || *number < 0)
            return QStringLiteral("%1 has a \"%2\" that is not a whole number of 0 or more")
                .arg(where.text(), QLatin1String(key));
        into = *number;
        return std::nullopt;
    }

    template <typename Object>
    static std::optional<QString> requiredID(const Object& object, const Place& where, QString& into,
                                             quint64* number = nullptr)
    {
        const auto& value = object.value(QLatin1String("id"));
        if (!value.isString())
            return QStringLiteral("%1 has no \"id\"").arg(where.text());
        const QString text = value.toString();
        const std::optional<quint64> id = persistentIDValue(text);
        if (!id)
            return QStringLiteral("%1 has the id \"%2\", which is not 16 hexadecimal digits").arg(where.text(), text);
        into = text.toUpper();
        if (number)
            *number = *id;
        return std::nullopt;
    }

    template <typename Object>
    static std::optional<QString> requiredName(const Object& object, const Place& where, QString& into)
    {
        const auto& value = object.value(QLatin1String("name"));
        if (!value.isString())
            return QStringLiteral("%1 has no \"name\"").arg(where.text());
        into = value.toString();
        return std::nullopt;
    }

    template <typename Object>
    std::optional<QString> file(const Object& object, QString& into, const Place& where) const
    {
        QString path;
        if (auto fault = text(object, "file", path, where))
            return fault;
        if (!path.isEmpty())
            into = QDir::cleanPath(m_folder.absoluteFilePath(path));
        return std::nullopt;  // a missing file only means the track plays silently
    }

    template <typename Object>
    std::optional<QString> artwork(const Object& object, QByteArray& into, const Place& where) const
    {
        QString path;
        if (auto fault = text(object, "artwork", path, where))
            return fault;
        if (path.isEmpty())
            return std::nullopt;
        // Read once per file: the tracks of an album share its cover, and so do
        // their bytes. Found by the path as written first, most tracks writing it
        // as the others do, without making it absolute again.
        if (const auto written = m_artworksAsWritten.constFind(path); written != m_artworksAsWritten.cend()) {
            into = *written;
            return std::nullopt;
        }
        into = m_artworks.read(QDir::cleanPath(m_folder.absoluteFilePath(path)));
        m_artworksAsWritten.insert(path, into);
        return std::nullopt;  // a missing picture only means no artwork
    }

    static std::optional<QJsonArray> list(const QJsonValue& value, const char* key, QString& fault)
    {
        if (value.isUndefined())
            return QJsonArray();
        if (!value.isArray()) {
            fault = QStringLiteral("\"%1\" is not a list").arg(QLatin1String(key));
            return std::nullopt;
        }
        return value.toArray();
    }

    std::optional<QString> readTracks(const QJsonValue& value, MusicLibrary& library)
    {
        QString fault;
        const std::optional<QJsonArray> tracks = list(value, "tracks", fault);
        if (!tracks)
            return fault;
        library.tracks.reserve(tracks->size());
        for (qsizetype i = 0; i < tracks->size(); ++i) {
            if (auto problem = readTrack(tracks->at(i), i, library))
                return problem;
        }
        return std::nullopt;
    }

    std::optional<QString> readPlaylists(const QJsonValue& value, MusicLibrary& library)
    {
        QString fault;
        const std::optional<QJsonArray> playlists = list(value, "playlists", fault);
        if (!playlists)
            return fault;
        QSet<QString> playlistIDs;
        for (qsizetype i = 0; i < playlists->size(); ++i) {
            Place where{"playlist", i + 1};
            MusicPlaylist playlist;
            PlaylistEntries entries;
            if (auto problem = readPlaylistFields(playlists->at(i), where, playlistIDs, playlist, entries))
                return problem;
            where.name = &playlist.name;
            where.quoted = true;
            if (auto problem = matchEntries(where, entries, library, playlist))
                return problem;
            if (auto problem = artwork(playlists->at(i).toObject(), playlist.artwork, where))
                return problem;
            library.playlists.append(std::move(playlist));
        }
        return std::nullopt;
    }

    // A playlist's id and name, and its entries as written; its artwork apart.
    static std::optional<QString> readPlaylistFields(const QJsonValue& value, Place where, QSet<QString>& playlistIDs,
                                                     MusicPlaylist& playlist, PlaylistEntries& entries)
    {
        if (!value.isObject())
            return QStringLiteral("%1 is not an object").arg(where.text());
        const QJsonObject object = value.toObject();
        if (auto problem = requiredID(object, where, playlist.id))
            return problem;
        if (auto problem = requiredName(object, where, playlist.name))
            return problem;
        where.name = &playlist.name;
        where.quoted = true;
        const qsizetype known = playlistIDs.size();
        playlistIDs.insert(playlist.id);
        if (playlistIDs.size() == known)
            return QStringLiteral("%1 repeats the id of an earlier playlist").arg(where.text());
        const QJsonValue tracks = object.value(QLatin1String("tracks"));
        if (!tracks.isUndefined() && !tracks.isArray())
            return QStringLiteral("%1 has \"tracks\" that are not a list").arg(where.text());
        const QJsonArray list = tracks.toArray();
        entries.ids.reserve(list.size());
        for (const QJsonValue& entry : list) {
            // A fault, but only once the entries before it are found.
            if (!entry.isString()) {
                entries.thenNoText = true;
                break;
            }
            entries.ids.append(entry.toString());
        }
        return std::nullopt;
    }

    // A playlist's entries as the ids of the tracks they name (the tracks' own texts,
    // not copies), in order.
    std::optional<QString> matchEntries(const Place& where, const PlaylistEntries& entries, const MusicLibrary& library,
                                        MusicPlaylist& playlist) const
    {
        playlist.trackIDs.reserve(entries.ids.size());
        for (const QString& id : entries.ids) {
            const std::optional<quint64> value = persistentIDValue(id);
            const std::optional<qsizetype> known = value ? trackPosition(*value) : std::nullopt;
            if (!known)
                return QStringLiteral("%1 names the unknown track %2").arg(where.text(), id);
            playlist.trackIDs.append(library.tracks[*known].id);
        }
        if (entries.thenNoText)
            return QStringLiteral("%1 names the unknown track (not a text)").arg(where.text());
        return std::nullopt;
    }

    std::optional<QString> readAirPlay(const QJsonValue& value, MusicLibrary& library)
    {
        if (value.isUndefined())
            return std::nullopt;
        QString fault;
        const std::optional<QJsonArray> devices = list(value, "airplay", fault);
        if (!devices)
            return fault;
        library.airPlay.clear();
        QSet<QString> names;
        for (qsizetype i = 0; i < devices->size(); ++i) {
            Place where{"AirPlay device", i + 1};
            if (!devices->at(i).isObject())
                return QStringLiteral("%1 is not an object").arg(where.text());
            const QJsonObject object = devices->at(i).toObject();
            MusicAirPlayDevice device;
            if (auto problem = requiredName(object, where, device.name))
                return problem;
            where.name = &device.name;
            where.quoted = true;
            if (names.contains(device.name))
                return QStringLiteral("%1 repeats the name of an earlier device").arg(where.text());
            names.insert(device.name);
            std::optional<QString> problem;
            if ((problem = text(object, "kind", device.kind, where))
                || (problem = flag(object, "available", device.available, where))
                || (problem = flag(object, "supportsAudio", device.supportsAudio, where))
                || (problem = flag(object, "selected", device.selected, where)))
                return problem;
            library.airPlay.append(std::move(device));
        }
        return std::nullopt;
    }

    QDir m_folder;
    ArtworkFiles& m_artworks;
    QHash<quint64, qsizetype> m_trackIndex;  // each track's position in the library, by its id's value
    // The index of the tracks taken from another reader, and where they begin.
    const QHash<quint64, qsizetype>* m_laterIndex = nullptr;
    qsizetype m_laterOffset = 0;
    QSet<QString> m_repeatedTexts;  // artists and albums read so far
    // Artwork files read so far by the path as written; a missing one as empty bytes.
    mutable QHash<QString, QByteArray> m_artworksAsWritten;
};

// Reads the tracks of the slices from `from` to `to` (indexes in the file's list),
// each in its own way: a track of plain values without Qt's parser (JsonFlatObject),
// which took most of the reading's time; any other by Qt's. False at the first fault.
bool readTrackSlices(LibraryReader& reader, const QList<QByteArrayView>& slices, qsizetype from, qsizetype to,
                     MusicLibrary& library)
{
    for (qsizetype i = from; i < to; ++i) {
        const QByteArrayView text = slices[i];
        if (const std::optional<JsonFlatObject> flat = JsonFlatObject::parse(text)) {
            if (reader.readTrack(*flat, i, library))
                return false;
            continue;
        }
        QJsonParseError parseError;
        const QJsonDocument track =
            QJsonDocument::fromJson(QByteArray::fromRawData(text.data(), text.size()), &parseError);
        if (parseError.error != QJsonParseError::NoError || reader.readTrack(track.object(), i, library))
            return false;
    }
    return true;
}

// Reads a library file a track at a time. Parsed whole, the file's document (some
// five times the file with Qt's JSON) stood beside the library made of it; so the
// peak is the library and one track's document. Reading is most of the time a large
// library takes to arrive: with a large list of tracks, a thread of its own reads the
// rest of the file (the playlists' entries matched with the tracks once they are in)
// and the later part of the tracks meanwhile, taken after the first. None when the
// file is not plainly laid out or holds any fault: then it is read whole, which tells
// the fault.
std::optional<MusicLibrary> readTrackByTrack(const QString& path, const QByteArray& bytes)
{
    const std::optional<JsonListSlices> tracks = jsonListSlices(bytes, "tracks");
    if (!tracks)
        return std::nullopt;
    const qsizetype count = tracks->elements.size();
    // The other thread's share of the tracks is the smaller: it reads the rest too.
    const qsizetype split = count >= tracksReadOnTwoThreads ? count * 3 / 5 : count;
    ArtworkFiles artworks;
    MusicLibrary library;
    LibraryReader reader(path, artworks);
    MusicLibrary later;
    LibraryReader laterReader(path, artworks);
    reader.reserve(split);
    laterReader.reserve(count - split);
    // The lists' pages faulted one by one as their tracks are written, and the
    // first's again as it takes the later part's: a tenth of the reading.
    for (auto [list, size] : {std::pair{&library.tracks, count}, std::pair{&later.tracks, count - split}}) {
        list->reserve(size);
        PagesAhead::askHugePages(list->data(), size_t(size) * sizeof(MusicTrack));
    }
    MusicLibrary rest;
    QList<PlaylistEntries> entries;
    const auto readRest = [&] {
        QJsonParseError parseError;
        const QJsonDocument document =
            QJsonDocument::fromJson(bytes.first(tracks->begin) + "[]" + bytes.sliced(tracks->end), &parseError);
        return parseError.error == QJsonParseError::NoError && document.isObject()
            && laterReader.readAllButTracksUnmatched(document.object(), rest, entries);
    };
    std::future<bool> otherRead;
    if (split < count)
        otherRead = std::async(std::launch::async, [&] {
            return readRest() && readTrackSlices(laterReader, tracks->elements, split, count, later);
        });
    const bool read = readTrackSlices(reader, tracks->elements, 0, split, library) && (otherRead.valid() || readRest());
    // Waited for whatever this thread found: the other reads what lives here.
    const bool readByTheOther = !otherRead.valid() || otherRead.get();
    if (!read || !readByTheOther || !reader.takeTracks(laterReader, later, library))
        return std::nullopt;
    if (!reader.matchEntries(rest.playlists, entries, library))
        return std::nullopt;
    library.playlists = std::move(rest.playlists);
    library.airPlay = std::move(rest.airPlay);
    library.volume = rest.volume;
    return library;
}

} // namespace

quint32 musicCloudStatusCode(MusicCloudStatus status)
{
    return entryFor(status).code;
}

QString musicCloudStatusName(MusicCloudStatus status)
{
    return QString::fromLatin1(entryFor(status).name);
}

std::optional<MusicCloudStatus> musicCloudStatusFromName(const QString& name)
{
    for (const CloudStatusEntry& entry : cloudStatuses) {
        if (name == QLatin1String(entry.name))
            return entry.status;
    }
    return std::nullopt;
}

MusicAirPlayDevice MusicLibrary::defaultComputer()
{
    MusicAirPlayDevice computer;
    computer.name = QStringLiteral("Computer");
    computer.kind = QStringLiteral("computer");
    computer.selected = true;
    return computer;
}

QString MusicLibraryFileError::describe() const
{
    return (followsName ? QStringLiteral("%1 %2") : QStringLiteral("%1: %2")).arg(file, fault);
}

MusicLibraryFileResult readMusicLibraryFile(const QString& path)
{
    // A regular file of a bounded size: a FIFO or a device named here would hold the
    // library's load for ever.
    std::variant<QByteArray, RegularFile::Refusal> read = RegularFile::contents(path, largestLibraryFile);
    if (const auto* refusal = std::get_if<RegularFile::Refusal>(&read))
        return MusicLibraryFileError{path, refusal->reason, true};
    const QByteArray bytes = std::get<QByteArray>(std::move(read));
    if (std::optional<MusicLibrary> library = readTrackByTrack(path, bytes))
        return std::move(*library);

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return MusicLibraryFileError{
            path, QStringLiteral("is not valid JSON (%1 at byte %2)").arg(parseError.errorString()).arg(parseError.offset),
            true};
    if (!document.isObject())
        return MusicLibraryFileError{path, QStringLiteral("does not hold a JSON object"), true};

    MusicLibrary library;
    ArtworkFiles artworks;
    LibraryReader reader(path, artworks);
    if (std::optional<QString> fault = reader.read(document.object(), library))
        return MusicLibraryFileError{path, *fault};
    return library;
}

MusicLibrary musicLibraryForPath(const QString& path, const std::function<void(const QString& line)>& report)
{
    if (path.isEmpty())
        return demoMusicLibrary();
    MusicLibraryFileResult result = readMusicLibraryFile(path);
    if (auto* library = std::get_if<MusicLibrary>(&result))
        return std::move(*library);
    const QString line = QStringLiteral("Mivaro: the Music library %1; the simulated Music app runs with an empty library")
                             .arg(std::get<MusicLibraryFileError>(result).describe());
    if (report)
        report(line);
    else
        reportMusicLibraryLine(line);
    return MusicLibrary();
}

void reportMusicLibraryLine(const QString& line)
{
    StandardError::report(line);
}

QString quotedForReport(const QString& name)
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

MusicLibrarySource MusicLibrarySource::fromEnvironment(const std::function<void(const QString& line)>& report)
{
    const auto folderSource = [&report](const QString& folder, const char* namedBy) {
        if (QFileInfo(folder).isDir())
            return MusicLibrarySource{QFileInfo(folder).absoluteFilePath(), QString(), QString()};
        (report ? report : reportMusicLibraryLine)(
            QStringLiteral("Mivaro: the music folder %1 (%2) is no folder; the simulated Music app runs with "
                           "the demo library until it is there")
                .arg(quotedForReport(folder), QLatin1String(namedBy)));
        return MusicLibrarySource{QString(), QString(), QFileInfo(folder).absoluteFilePath()};
    };
    const QString folder = qEnvironmentVariable("MIVARO_MUSIC_FOLDER");
    if (!folder.isEmpty())
        return folderSource(folder, "MIVARO_MUSIC_FOLDER");
    const QString file = qEnvironmentVariable("MIVARO_MUSIC_LIBRARY");
    if (!file.isEmpty())
        return MusicLibrarySource{QString(), file, QString()};
    const QString setting = Defaults::standard().stringValue(QStringLiteral("musicFolder")).value_or(QString());
    if (!setting.isEmpty())
        return folderSource(setting, "the setting \"musicFolder\"");
    return MusicLibrarySource();
}

QString MusicLibrarySource::usersMusicFolder()
{
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    if (music.isEmpty() || QDir::cleanPath(music) == QDir::cleanPath(QDir::homePath()))
        return {};
    return QDir::cleanPath(music);
}
