/*
 * Loads a station's songs and cover pictures from Music and puts them into the lineup.
 * queueStationLoad turns a station id into a StationSource and runs loadStation through the
 * bridge. loadStation fetches the playlist details, picks up to four tracks with distinct albums,
 * asks for their artwork and logs how long each step took. stationLoaded then finds the station
 * again by id and writes the new lists and a mosaic cover in one change. It asks for web covers
 * when artwork is missing, and it calls songsArrived whether or not the load succeeded.
 */
#include "Radio.h"

#include "CoversStore.h"
#include "platform/DebugLog.h"

#include "platform/Clock.h"

#include <QSet>

namespace {

// The mosaic needs at most four pictures, and long playlists should not make the
// artwork request long: only the first songs are looked at.
constexpr int kMaxPicks = 4;
constexpr qsizetype kPickWindow = 80;

} // namespace

// Returns 1-based track positions, one per distinct album text, in playlist order. For example,
// albums [A, A, B, C, B, D, E] give [1, 3, 4, 6], and E is never reached once four are picked. An
// empty album text counts as an album too.
QList<int> artworkPicks(const QStringList& albums)
{
    QList<int> picks;
    QSet<QString> seen;
    const qsizetype window = std::min(albums.size(), kPickWindow);
    for (qsizetype i = 0; i < window && picks.size() < kMaxPicks; ++i) {
        if (seen.contains(albums[i]))
            continue;
        seen.insert(albums[i]);
        // The positions are 1-based; loadStation subtracts one before indexing trackIDs.
        picks.append(int(i + 1));
    }
    return picks;
}

MusicResult<StationLoad> loadStation(const MusicBridge& bridge, const StationSource& source, const QString& id)
{
    Clock& clock = Clock::shared();
    const double start = clock.monotonic();
    // A failure here ends the load with that error, and the artwork request is never made.
    MusicResult<PlaylistDetails> details = bridge.stationDetails(source);
    if (!details)
        return details.error();
    StationLoad load;
    load.details = std::move(details).value();
    debugLog([&]() -> QString {
        return QStringLiteral("details ") + id + QStringLiteral(": ") + logText::integer(load.details.names.size())
            + QStringLiteral(" songs in ") + logText::fixed1(clock.monotonic() - start) + QStringLiteral("s");
    });

    load.picks = artworkPicks(load.details.albums);
    const double start2 = clock.monotonic();
    QList<MusicBridge::ArtworkTrack> tracks;
    for (const int pick : std::as_const(load.picks)) {
        const qsizetype at = pick - 1;
        // A pick beyond the end of trackIDs is still sent, without an id, instead of being
        // dropped.
        tracks.append({pick, at < load.details.trackIDs.size() ? std::optional<QString>(load.details.trackIDs[at])
                                                                : std::nullopt});
    }
    // Failed artwork is not an error. The load goes on with no images, and stationLoaded treats
    // the shortfall as missing pictures.
    load.artworks = bridge.trackArtwork(source, tracks).valueOr(QList<QImage>());
    debugLog([&]() -> QString {
        return QStringLiteral("artworks ") + id + QStringLiteral(": ") + logText::integer(load.artworks.size())
            + u'/' + logText::integer(load.picks.size()) + QStringLiteral(" in ")
            + logText::fixed1(clock.monotonic() - start2) + QStringLiteral("s");
    });
    return load;
}

// An "album:" id gives a source only when albumInfo knows the album, and an empty id gives none.
// Any other id is taken as a playlist id without checking that the playlist exists.
std::optional<StationSource> Radio::stationSource(const QString& id) const
{
    if (id.startsWith(u"album:")) {
        if (const std::optional<AlbumInfo> album = albumInfo(id))
            return StationSource::album(album->name, album->artist, m_albumTags.value(id));
        return std::nullopt;
    }
    if (id.isEmpty())
        return std::nullopt;
    return StationSource::playlist(id);
}

void Radio::queueStationLoad(const QString& id, MusicBridge::Priority priority)
{
    const std::optional<StationSource> source = stationSource(id);
    if (!source)
        return;
    MusicBridge* music = &m_music;
    m_music.run(
        priority, this, [music, source = *source, id] { return loadStation(*music, source, id); },
        [this, id](MusicResult<StationLoad> outcome) { stationLoaded(outcome, id); });
}

void Radio::stationLoaded(const MusicResult<StationLoad>& outcome, const QString& id)
{
    // Found by id now: the list may have been rebuilt since the load was queued, and
    // a station that left it keeps what it had in `m_parked`.
    qsizetype index = -1;
    // `outcome` is part of the loop condition, so a failed load leaves index at -1 and skips the
    // update.
    for (qsizetype i = 0; i < m_lineup.stations().size() && outcome; ++i) {
        if (m_lineup.stations()[i].id == id) {
            index = i;
            break;
        }
    }
    if (index >= 0) {
        const StationLoad& load = *outcome;
        // When the mosaic cannot be made, a null image still replaces the old automatic cover.
        const QImage mosaic = CoversStore::makeMosaic(load.artworks, CoversStore::coverSize).value_or(QImage());
        // One change, so that no observer sees a station with half its lists new.
        changeStation(index, [&](Station& station) {
            station.trackNames = load.details.names;
            station.trackIDs = load.details.trackIDs;
            station.artists = load.details.artists;
            station.durations = load.details.durations;
            station.autoCover = mosaic;
        });
        // The preview is refreshed only when the station at the needle is the one that loaded.
        if (focusedStation().id == id)
            m_art.updatePreview();
        // Fewer images than picks means Music had no artwork for some tracks; the web lookup gets
        // both the picks and the images that did arrive.
        if (load.artworks.size() < load.picks.size())
            m_art.completeMosaicFromWeb(id, load.picks, load.artworks, load.details);
    }
    // This runs for failed loads and for stations no longer in the lineup as well.
    songsArrived(id);
}
