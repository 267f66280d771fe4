/*
 * Caches song covers by key: a lookup answers from the cache or posts one fetch per key, which
 * asks Music for the track's artwork when the station has a library source and falls back to the
 * web search on failure or an empty result. Images reach the cache only through store, which emits
 * imagesChanged.
 */
#include "SongArt.h"

#include "music/ArtworkSearch.h"
#include "platform/time/Scheduler.h"
#include "radio/MusicCatalog.h"
#include "radio/StationList.h"
#include "radio/Station.h"

#include <QPointer>

SongArt::SongArt(MusicBridge& music, QObject* parent)
    : QObject(parent)
    , m_music(music)
{
}

SongArt& SongArt::shared()
{
    // Created on the first call and never deleted.
    static SongArt* const art = new SongArt;
    return *art;
}

QString SongArt::key(const Station& station, int track)
{
    const qsizetype index = track - 1;
    // An out-of-range track still gets a key with an empty id: station "s", track 3 with two IDs
    // gives "s#3#".
    const QString id = index >= 0 && index < station.trackIDs.size() ? station.trackIDs.at(index) : QString();
    return station.id + u'#' + QString::number(track) + u'#' + id;
}

SongArt::Request SongArt::request(const StationList& stations, const Station& station, int track)
{
    const qsizetype index = track - 1;
    const auto at = [index](const QStringList& list) {
        // Outside the lists the track ID stays absent while title and artist fall back to empty
        // strings.
        return index >= 0 && index < list.size() ? std::optional<QString>(list.at(index)) : std::nullopt;
    };
    return Request{key(station, track), stations.library().sourceOf(station.id), track, at(station.trackIDs),
                   at(station.trackNames).value_or(QString()), at(station.artists).value_or(QString())};
}

QImage SongArt::lookup(const StationList& stations, const Station& station, int track)
{
    const QString songKey = key(station, track);
    if (const auto found = m_images.constFind(songKey); found != m_images.cend())
        return *found;
    // m_asked holds the key from the first lookup on, so a pending or failed fetch is not
    // repeated; only store's flush clears it.
    if (!m_asked.contains(songKey)) {
        m_asked.insert(songKey);
        // Not while the caller draws: the fetch starts on the next turn.
        Scheduler::shared().post(this, [this, request = request(stations, station, track)] { fetch(request); });
    }
    return {};
}

void SongArt::fetch(const Request& request)
{
    if (!request.source) {
        // An album gone from the library: Music would find nothing.
        searchWeb(request);
        return;
    }
    const MusicBridge::ArtworkTrack track{request.track, request.trackID};
    // The first lambda asks for the one track's artwork and captures no this; the second gets its
    // result and falls back to the web on an error, an empty list or a null image.
    m_music.run(
        MusicBridge::Priority::Normal, this,
        [&music = m_music, source = *request.source, track]() -> MusicResult<QImage> {
            const MusicResult<QList<QImage>> images = music.trackArtwork(source, {track});
            if (!images)
                return images.error();
            return images->isEmpty() ? QImage() : images->first();
        },
        [this, request](const MusicResult<QImage>& result) {
            if (result && !result->isNull())
                store(*result, request.key);
            else
                searchWeb(request);
        });
}

void SongArt::searchWeb(const Request& request)
{
    // The web answer may come after this object is gone; the guard then drops it.
    const QPointer<SongArt> self(this);
    ArtworkSearch::shared().searchArtwork(request.title, request.artist, [self, key = request.key](const QImage& image) {
        if (self && !image.isNull())
            self->store(image, key);
    });
}

void SongArt::store(const QImage& image, const QString& key)
{
    // The test comes before the insert: with 60 images the store makes 61, and the next store
    // empties the cache to hold 1. Forgetting m_asked lets failed songs be fetched again.
    if (m_images.size() > flushAbove) {
        m_images.clear();
        m_asked.clear();
    }
    m_images.insert(key, image);
    Q_EMIT imagesChanged();
}
