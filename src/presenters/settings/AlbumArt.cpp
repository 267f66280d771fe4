/*
 * Fetches album covers from Music in small batches. request() queues each album once, a timed
 * drain() sends up to batchSize first-track ids in one Music job, and receive() stores each cover,
 * signals its album, and sends the next batch if albums are still waiting.
 */
#include "AlbumArt.h"

#include "music/MusicBridge.h"
#include "platform/process/DebugLog.h"
#include "platform/time/Scheduler.h"
#include "radio/CoversStore.h"

AlbumArt::AlbumArt(MusicBridge& music, Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_music(music)
    , m_scheduler(scheduler)
{
}

// Created on first use, on the shared bridge and scheduler, and kept for the rest of the run.
template <>
AlbumArt& SharedInstance<AlbumArt>::fallback()
{
    static AlbumArt* art = new AlbumArt(MusicBridge::shared(), Scheduler::shared());
    return *art;
}

void AlbumArt::request(const AlbumInfo& album)
{
    // The album is marked asked before any answer, so a later request for it returns here even if
    // its cover never comes.
    if (album.firstTrack.isEmpty() || m_asked.contains(album.id))
        return;
    m_asked.insert(album.id);
    m_pending.append(album);
    // The first of a gathering: a drain goes out a moment later with all of them.
    if (m_pending.size() == 1)
        m_scheduler.after(gatherSeconds, this, [this] { drain(); });
}

void AlbumArt::drain()
{
    // Empty when a returning batch sent the albums first: Music is then asked nothing.
    const QList<AlbumInfo> batch = m_pending.mid(0, batchSize);
    m_pending.remove(0, batch.size());
    QStringList tracks;
    for (const AlbumInfo& album : batch)
        tracks.append(album.firstTrack);
    m_music.run(
        MusicBridge::Priority::Normal, this,
        [music = &m_music, tracks]() -> MusicResult<QHash<QString, QImage>> {
            // Runs in the Music job on its own copy of the track ids; an image that is null, or
            // that crops to null, is left out.
            MusicResult<QHash<QString, QImage>> artwork = music->artworkByTrackID(tracks);
            if (!artwork)
                return artwork;
            QHash<QString, QImage> covers;
            for (auto it = artwork->cbegin(); it != artwork->cend(); ++it) {
                if (it.value().isNull())
                    continue;
                const QImage cover = CoversStore::squareCrop(it.value(), thumbnailPixels);
                if (!cover.isNull())
                    covers.insert(it.key(), cover);
            }
            return covers;
        },
        [this, batch](const MusicResult<QHash<QString, QImage>>& covers) {
            // A failed batch counts as one that brought nothing; it is not asked again.
            receive(covers ? *covers : QHash<QString, QImage>(), batch);
        });
}

void AlbumArt::receive(const QHash<QString, QImage>& covers, const QList<AlbumInfo>& batch)
{
    debugLog([&] { return QStringLiteral("album art: %1/%2").arg(covers.size()).arg(batch.size()); });
    for (const AlbumInfo& album : batch) {
        // The covers come back keyed by the first track's hex-digit form, so the lookup converts
        // the track id the same way.
        const QImage cover = covers.value(MusicBridge::hexDigits(album.firstTrack));
        if (cover.isNull())
            continue;
        m_images.insert(album.id, cover);
        Q_EMIT arrived(album.id);
    }
    // Albums queued while this batch was out go next, without waiting for the gather delay.
    if (!m_pending.isEmpty())
        drain();
}
