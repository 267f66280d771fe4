/*
 * Turns Music's script replies into plain values for the rest of the program. Each reading
 * operation runs one script through runScript, which takes the injected host or else
 * ScriptHost::shared() at the time of the call and turns a host error into a MusicError. It then
 * reads the Descriptor reply with the MusicReply helpers, skipping items of the wrong shape.
 * loadAlbums and albumDetails both build an album's artist with displayArtist, and albumID
 * lower-cases that artist together with the name, so they group tracks the same way. The artwork
 * reads keep only data that decodes as an image.
 */
#include "MusicBridge.h"

#include "Emoji.h"
#include "MusicReply.h"
#include "MusicScripts.h"

#include <QCollator>
#include <QLocale>
#include <QTextBoundaryFinder>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <numeric>
#include <optional>
#include <tuple>
#include <vector>

using namespace MusicReply;

namespace {

// White space as the library's names are trimmed: the Unicode space separators
// and the tab; line breaks are not white space here.
bool isWhitespace(QChar c)
{
    // A newline is a control character and U+2028 a line separator, so neither matches and both
    // survive trimming; a no-break space U+00A0 is a space separator and is trimmed.
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

QString trimWhitespace(const QString& text)
{
    // Both ends close in on the text. The second loop stops at begin, so an all-space text gives
    // an empty slice: "\t a " moves begin to 2 and end to 3, giving "a".
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isWhitespace(text.at(begin)))
        ++begin;
    while (end > begin && isWhitespace(text.at(end - 1)))
        --end;
    return text.sliced(begin, end - begin);
}

bool isHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    // ASCII digits and letters, plus the full-width digits U+FF10 to U+FF19, capitals U+FF21 to
    // U+FF26 and small letters U+FF41 to U+FF46.
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F')
        || (u >= 0xFF10 && u <= 0xFF19) || (u >= 0xFF21 && u <= 0xFF26) || (u >= 0xFF41 && u <= 0xFF46);
}

bool isStrippedEmoji(char32_t scalar)
{
    // The variation selector U+FE0F, the zero width joiner U+200D and the regional indicators are
    // always dropped, so flags and joined sequences leave no stray pieces behind.
    if (scalar == 0xFE0F || scalar == 0x200D || (scalar >= 0x1F1E6 && scalar <= 0x1F1FF))
        return true;
    if (Emoji::isEmojiPresentation(scalar))
        return true;
    // The Emoji property alone also covers the ASCII digits, '#' and '*'. The bound above U+2000
    // keeps those, so "Top 40 #1" loses nothing.
    return scalar > 0x2000 && Emoji::isEmoji(scalar);
}

// Finder-like ordering: case-insensitive, in the user's locale, runs of digits by
// their value. The C locale collates by code point, so it borrows English rules.
QCollator finderCollator()
{
    // The default locale; only the C locale is replaced.
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Numeric mode puts "Disc 9" before "Disc 10".
    collator.setNumericMode(true);
    return collator;
}

QImage imageFrom(const Descriptor& item)
{
    const std::optional<QByteArray> data = item.dataValue();
    // A null image both when the item holds no data and when the bytes do not decode; callers drop
    // null images.
    return data ? QImage::fromData(*data) : QImage();
}

} // namespace

// The anchor is the context handed to the queue when run() gets none, so done still has a living
// owner.
MusicBridge::MusicBridge(ScriptHost& host, MusicQueue& queue)
    : m_host(&host)
    , m_queue(queue)
    , m_anchor(std::make_unique<QObject>())
{
}

// m_host stays null, so runOutcome and musicIsRunning look up ScriptHost::shared() at every call.
MusicBridge::MusicBridge(MusicQueue& queue)
    : m_queue(queue)
    , m_anchor(std::make_unique<QObject>())
{
}

MusicBridge::~MusicBridge() = default;

MusicBridge& MusicBridge::shared()
{
    // Never destroyed: work still on the queue at exit may refer to it.
    static MusicBridge* const bridge = new MusicBridge(MusicQueue::shared());
    return *bridge;
}

// --- Core ---------------------------------------------------------------------

ScriptOutcome MusicBridge::runOutcome(const QString& source) const
{
    ScriptHost& host = m_host ? *m_host : ScriptHost::shared();
    return host.run(source);
}

bool MusicBridge::musicIsRunning() const
{
    const ScriptHost& host = m_host ? *m_host : ScriptHost::shared();
    return host.isRunning();
}

MusicResult<Descriptor> MusicBridge::runScript(const QString& source) const
{
    ScriptOutcome outcome = runOutcome(source);
    // Any error wins: the reply is used only when the outcome has no error.
    if (outcome.error)
        return MusicError{outcome.error->message.value_or(QStringLiteral("Music error")),
                          outcome.error->number.value_or(0)};
    return std::move(outcome.reply);
}

QString MusicBridge::hexDigits(const QString& text)
{
    // Every hex digit is one UTF-16 unit, so a grapheme of more than one unit
    // (a digit with a combining mark, say) is never a digit.
    QString digits;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (graphemes.toNextBoundary() != -1) {
        const qsizetype end = graphemes.position();
        if (end - start == 1 && isHexDigit(text.at(start)))
            digits.append(text.at(start));
        start = end;
    }
    return digits;
}

// --- The library --------------------------------------------------------------

MusicResult<QList<PlaylistInfo>> MusicBridge::loadPlaylists() const
{
    MusicResult<Descriptor> reply = runScript(MusicScripts::loadPlaylists);
    if (!reply)
        return reply.error();
    QList<PlaylistInfo> playlists;
    for (const Descriptor& item : descriptorItems(*reply)) {
        const QList<Descriptor> fields = descriptorItems(item);
        // Each playlist must be a list of exactly id, name and count; other shapes and items whose
        // id or name is not text are skipped.
        if (fields.size() != 3)
            continue;
        const std::optional<QString> id = fields[0].stringValue();
        const std::optional<QString> rawName = fields[1].stringValue();
        if (!id || !rawName)
            continue;
        // Emoji are stripped first, then splitting on U+0020 and joining again collapses space
        // runs and trims the ends: "🎧 Chill  Mix" becomes " Chill  Mix", then "Chill Mix".
        const QStringList words = stripEmoji(*rawName).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        playlists.append(PlaylistInfo{*id, words.join(QLatin1Char(' ')), int(integerOf(fields[2]))});
    }
    return playlists;
}

MusicResult<QList<AlbumInfo>> MusicBridge::loadAlbums(QHash<QString, QString>* albumTags) const
{
    MusicResult<Descriptor> reply = runScript(MusicScripts::loadAlbums);
    if (!reply)
        return reply.error();
    const QList<Descriptor> lists = descriptorItems(*reply);
    // The reply is five parallel columns indexed by track: album names, album artists, track
    // artists, compilation flags and track ids. The loop runs over the names column.
    if (lists.size() != 5)
        return MusicError{QStringLiteral("Unexpected library data"), 0};
    const QList<Descriptor> albumNames = descriptorItems(lists[0]);
    const QList<Descriptor> albumArtists = descriptorItems(lists[1]);
    const QList<Descriptor> trackArtists = descriptorItems(lists[2]);
    const QList<Descriptor> compilations = descriptorItems(lists[3]);
    const QList<Descriptor> trackIDs = descriptorItems(lists[4]);

    QList<AlbumInfo> albums;
    QStringList tags;
    QHash<QString, qsizetype> byID;
    // Each album's id made once, not once a track: lower-casing and hashing every
    // track's name and artist took most of a large library's album read.
    QHash<std::pair<QString, QString>, QString> ids;
    // An album's tracks mostly follow one another: a track whose texts are the ones of
    // the track before is of its album, found without trimming or hashing them again,
    // nor taking its texts out of the reply.
    const Descriptor none;
    // Out of range gives an empty descriptor, so a column shorter than the names compares equal
    // between neighbouring tracks.
    const auto at = [&none](const QList<Descriptor>& items, qsizetype i) -> const Descriptor& {
        return i >= 0 && i < items.size() ? items[i] : none;
    };
    // Only the four columns that decide the album are compared; track ids differ for every track.
    const auto likeTheOneBefore = [&](qsizetype i) {
        for (const QList<Descriptor>* column : {&albumNames, &albumArtists, &trackArtists, &compilations}) {
            if (!(at(*column, i) == at(*column, i - 1)))
                return false;
        }
        return true;
    };
    // A track that repeats one with an empty album name adds to no count, because previousAlbum
    // stays -1 after that track.
    qsizetype previousAlbum = -1;  // none before the first track and after one of no album
    for (qsizetype i = 0; i < albumNames.size(); ++i) {
        if (i > 0 && likeTheOneBefore(i)) {
            if (previousAlbum >= 0)
                ++albums[previousAlbum].count;
            continue;
        }
        previousAlbum = -1;
        // tag keeps Music's untrimmed name for albumTags, while name is trimmed; a name of only
        // white space puts the track in no album.
        const QString tag = textOf(albumNames[i]);
        const QString name = trimWhitespace(tag);
        if (name.isEmpty())
            continue;
        const QString artist = displayArtist(textOf(itemAt(albumArtists, i)), textOf(itemAt(trackArtists, i)),
                                             flagOf(itemAt(compilations, i)));
        // The cache is keyed by the trimmed name and the display artist as given. "ABBA" and
        // "Abba" are two cache entries but get one id, and byID then merges them into one album.
        auto known = ids.constFind({name, artist});
        if (known == ids.cend())
            known = ids.insert({name, artist}, albumID(name, artist));
        const QString& id = *known;
        auto found = byID.constFind(id);
        if (found == byID.constEnd()) {
            found = byID.insert(id, albums.size());
            // The first track seen fixes the album's name, artist and track id; its count starts
            // at 0 and is raised just below.
            albums.append(AlbumInfo{id, name, artist, 0, textOf(itemAt(trackIDs, i))});
            tags.append(tag);
        }
        previousAlbum = *found;
        ++albums[*found].count;
    }
    // tags still runs parallel to albums here, before the sort reorders them.
    if (albumTags) {
        albumTags->clear();
        for (qsizetype i = 0; i < albums.size(); ++i)
            albumTags->insert(albums[i].id, tags[i]);
    }

    // By each text's sort key, made once: the collator's own comparison, made anew for
    // each of the sort's comparisons, took a fifth of a large library's album read.
    const QCollator collator = finderCollator();
    // Sorting indices with stable_sort keeps library order for albums whose artist and name keys
    // compare equal.
    std::vector<std::pair<QCollatorSortKey, QCollatorSortKey>> keys;
    keys.reserve(size_t(albums.size()));
    for (const AlbumInfo& album : std::as_const(albums))
        keys.emplace_back(collator.sortKey(album.artist), collator.sortKey(album.name));
    std::vector<qsizetype> order(size_t(albums.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&keys](qsizetype a, qsizetype b) {
        if (const int byArtist = keys[size_t(a)].first.compare(keys[size_t(b)].first))
            return byArtist < 0;
        return keys[size_t(a)].second.compare(keys[size_t(b)].second) < 0;
    });
    QList<AlbumInfo> sorted;
    sorted.reserve(albums.size());
    // Each album is moved out once; albums is not read after this.
    for (const qsizetype at : order)
        sorted.append(std::move(albums[at]));
    return sorted;
}

QString MusicBridge::lowerCased(const QString& text)
{
    // ICU's full mapping in the root locale: unlike QString::toLower it knows
    // the final sigma and the mappings to several characters, and no user's
    // locale changes an id.
    icu::UnicodeString unicode(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
    unicode.toLower(icu::Locale::getRoot());
    return QString(reinterpret_cast<const QChar*>(unicode.getBuffer()), unicode.length());
}

QString MusicBridge::albumID(const QString& albumName, const QString& displayArtist)
{
    // The U+001F separator keeps artist "ab" with name "c" apart from "a" with "bc". The ends of
    // the whole key are trimmed after lower-casing.
    const QString key = trimWhitespace(lowerCased(displayArtist + QChar(0x1F) + albumName));
    quint64 hash = 0xcbf29ce484222325ULL;
    // Each UTF-8 byte is XORed in and then multiplied, wrapping modulo 2^64 in the quint64.
    for (const char byte : key.toUtf8()) {
        hash ^= quint8(byte);
        hash *= 0x100000001b3ULL;
    }
    // The result is "album:" followed by 16 lowercase hex digits, zero-padded.
    return QStringLiteral("album:") + QStringLiteral("%1").arg(hash, 16, 16, QLatin1Char('0'));
}

QString MusicBridge::displayArtist(const QString& albumArtist, const QString& trackArtist, bool compilation)
{
    // A non-blank album artist comes first, then "Various Artists" for a compilation, then the
    // track artist. For ("  ", "Bob", true) the result is "Various Artists".
    QString artist = trimWhitespace(albumArtist);
    if (!artist.isEmpty())
        return artist;
    if (compilation)
        return QStringLiteral("Various Artists");
    return trimWhitespace(trackArtist);
}

QString MusicBridge::stripEmoji(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A valid surrogate pair is tested as one scalar and kept or dropped whole. A lone
        // surrogate is tested by its own unit value.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            const QChar low = text.at(i + 1);
            if (!isStrippedEmoji(QChar::surrogateToUcs4(c, low))) {
                kept.append(c);
                kept.append(low);
            }
            ++i;
        } else if (!isStrippedEmoji(c.unicode())) {
            kept.append(c);
        }
    }
    return kept;
}

QString MusicBridge::playlistReference(const QString& playlistID)
{
    return MusicScripts::playlistReference(playlistID);
}

QString MusicBridge::trackReference(const StationSource& source, int index, const std::optional<QString>& trackID)
{
    return MusicScripts::trackReference(source, index, trackID);
}

// --- Station tracks -----------------------------------------------------------

quint32 MusicBridge::fourCharCode(const QString& text)
{
    // Each byte shifts the earlier ones up, so "kRev" gives 'k' in the top byte and 'v' in the
    // lowest. Bytes beyond four push the first ones out, and empty text gives 0.
    quint32 code = 0;
    for (const char byte : text.toUtf8())
        code = code << 8 | quint8(byte);
    return code;
}

QList<double> MusicBridge::playableDurations(const QList<Descriptor>& lengths, const QList<Descriptor>& enabled,
                                             const QList<Descriptor>& cloudStates)
{
    // Built once. A track whose cloud state is one of these codes counts as unplayable.
    static const quint32 unplayable[] = {fourCharCode(QStringLiteral("kRev")), fourCharCode(QStringLiteral("kRej")),
                                         fourCharCode(QStringLiteral("kRem")), fourCharCode(QStringLiteral("kErr")),
                                         fourCharCode(QStringLiteral("kDup"))};
    QList<double> durations;
    durations.reserve(lengths.size());
    for (qsizetype i = 0; i < lengths.size(); ++i) {
        // A track past the end of the enabled column counts as enabled.
        const bool isEnabled = i >= enabled.size() || flagOf(enabled[i]);
        const quint32 cloudState = enumCodeOf(itemAt(cloudStates, i));
        const bool playable = isEnabled && std::find(std::begin(unplayable), std::end(unplayable), cloudState)
                                               == std::end(unplayable);
        durations.append(playable ? secondsOf(lengths[i]) : 0.0);
    }
    return durations;
}

MusicResult<PlaylistDetails> MusicBridge::playlistDetails(const QString& playlistID) const
{
    MusicResult<Descriptor> reply = runScript(MusicScripts::playlistDetails(playlistID));
    if (!reply)
        return reply.error();
    const QList<Descriptor> lists = descriptorItems(*reply);
    // The seven columns are names, artists, lengths, albums, enabled flags, cloud states and track
    // ids, in that order.
    if (lists.size() != 7)
        return MusicError{QStringLiteral("Unexpected playlist data"), 0};
    auto texts = [](const Descriptor& list) {
        QStringList out;
        for (const Descriptor& item : descriptorItems(list))
            out.append(textOf(item));
        return out;
    };
    PlaylistDetails details;
    details.names = texts(lists[0]);
    details.artists = texts(lists[1]);
    details.durations =
        playableDurations(descriptorItems(lists[2]), descriptorItems(lists[4]), descriptorItems(lists[5]));
    details.albums = texts(lists[3]);
    details.trackIDs = texts(lists[6]);
    return details;
}

MusicResult<PlaylistDetails> MusicBridge::albumDetails(const QString& name, const QString& artist,
                                                       const QString& tag) const
{
    // The stored tag, when there is one, is what the script looks for, so a name that trimming
    // changed still matches.
    MusicResult<Descriptor> reply = runScript(MusicScripts::albumDetails(tag.isEmpty() ? name : tag));
    if (!reply)
        return reply.error();
    const QList<Descriptor> replyLists = descriptorItems(*reply);
    // The eleven columns: columns 0 to 6 are as in playlistDetails, then album artists,
    // compilation flags, disc numbers and track numbers.
    if (replyLists.size() != 11)
        return MusicError{QStringLiteral("Unexpected album data"), 0};
    QList<QList<Descriptor>> lists;
    for (const Descriptor& list : replyLists)
        lists.append(descriptorItems(list));
    const QList<Descriptor>& titles = lists[0];
    const QList<Descriptor>& artists = lists[1];
    const QList<Descriptor>& albums = lists[3];
    const QList<Descriptor>& trackIDs = lists[6];
    const QList<Descriptor>& albumArtists = lists[7];
    const QList<Descriptor>& compilations = lists[8];
    const QList<Descriptor>& discs = lists[9];
    const QList<Descriptor>& trackNumbers = lists[10];
    const QList<double> playable = playableDurations(lists[2], lists[4], lists[5]);

    // Tracks of other artists' albums of the same name are left out by the rule
    // that made the album id.
    struct Kept {
        qint64 disc;
        qint64 track;
        qsizetype position;
    };
    std::vector<Kept> kept;
    for (qsizetype i = 0; i < titles.size(); ++i) {
        const QString display = displayArtist(textOf(itemAt(albumArtists, i)), textOf(itemAt(artists, i)),
                                              flagOf(itemAt(compilations, i)));
        // The artist is compared case-insensitively, matching albumID, which lower-cases the
        // display artist.
        if (QString::compare(display, artist, Qt::CaseInsensitive) == 0)
            kept.push_back(Kept{integerOf(itemAt(discs, i)), integerOf(itemAt(trackNumbers, i)), i});
    }
    // Ordered by disc, then track number; the reply position breaks ties, so equal numbers keep
    // Music's order.
    std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) {
        return std::tie(a.disc, a.track, a.position) < std::tie(b.disc, b.track, b.position);
    });

    PlaylistDetails details;
    for (const Kept& k : kept) {
        const qsizetype i = k.position;
        details.names.append(textOf(titles[i]));
        details.artists.append(textOf(itemAt(artists, i)));
        // playable has one entry per length, so a track past the lengths column gets 0.
        details.durations.append(i < playable.size() ? playable[i] : 0.0);
        details.albums.append(textOf(itemAt(albums, i)));
        details.trackIDs.append(textOf(itemAt(trackIDs, i)));
    }
    return details;
}

MusicResult<PlaylistDetails> MusicBridge::stationDetails(const StationSource& source) const
{
    // Anything that is not an album is read as a playlist.
    if (const StationSource::Album* album = source.asAlbum())
        return albumDetails(album->name, album->artist, album->tag);
    return playlistDetails(source.asPlaylist()->id);
}

// --- Artwork ------------------------------------------------------------------

MusicResult<QList<Descriptor>> MusicBridge::artworkItems(const StationSource& source,
                                                        const QList<ArtworkTrack>& tracks) const
{
    // No tracks means no script is run at all.
    if (tracks.isEmpty())
        return QList<Descriptor>();
    QStringList references;
    // The references are in track order, so the images come back in that order.
    for (const ArtworkTrack& track : tracks)
        references.append(trackReference(source, track.index, track.trackID));
    MusicResult<Descriptor> reply = runScript(MusicScripts::trackArtwork(references));
    if (!reply)
        return reply.error();
    return descriptorItems(*reply);
}

MusicResult<QList<QImage>> MusicBridge::trackArtwork(const StationSource& source,
                                                     const QList<ArtworkTrack>& tracks) const
{
    MusicResult<QList<Descriptor>> items = artworkItems(source, tracks);
    if (!items)
        return items.error();
    QList<QImage> images;
    // Tracks without artwork add nothing, so nothing tells which ones are missing.
    for (const Descriptor& item : std::as_const(*items)) {
        QImage image = imageFrom(item);
        if (!image.isNull())
            images.append(std::move(image));
    }
    return images;
}

MusicResult<QList<QByteArray>> MusicBridge::trackArtworkBytes(const StationSource& source,
                                                              const QList<ArtworkTrack>& tracks) const
{
    MusicResult<QList<Descriptor>> items = artworkItems(source, tracks);
    if (!items)
        return items.error();
    QList<QByteArray> artworks;
    // As trackArtwork: only bytes that decode count.
    for (const Descriptor& item : std::as_const(*items)) {
        // The decode is only a check; the picture is dropped and the raw bytes are kept.
        if (!imageFrom(item).isNull())
            artworks.append(item.dataValue().value_or(QByteArray()));
    }
    return artworks;
}

MusicResult<QHash<QString, QImage>> MusicBridge::artworkByTrackID(const QStringList& trackIDs) const
{
    QHash<QString, QImage> images;
    QStringList cleaned;
    for (const QString& id : trackIDs) {
        // IDs are cut down to their hex digits, and IDs with none are dropped. The result is keyed
        // by the cleaned ID, not the caller's.
        QString digits = hexDigits(id);
        if (!digits.isEmpty())
            cleaned.append(std::move(digits));
    }
    if (cleaned.isEmpty())
        return images;
    MusicResult<Descriptor> reply = runScript(MusicScripts::artworkByTrackID(cleaned));
    if (!reply)
        return reply.error();
    // One item per ID, at the same position: the artwork's bytes, or "" for none.
    const QList<Descriptor> items = descriptorItems(*reply);
    // Bounded by both lists, so a short reply leaves the later IDs without images.
    for (qsizetype i = 0; i < cleaned.size() && i < items.size(); ++i) {
        // A text item stands for no artwork and is skipped without trying to decode it.
        if (items[i].type() == Descriptor::Type::Text)
            continue;
        QImage image = imageFrom(items[i]);
        if (!image.isNull())
            images.insert(cleaned[i], std::move(image));
    }
    return images;
}
