// The station preview: the artwork of the song that the station under the needle
// plays now, from Music, else from the web.

#include "Radio.h"

#include "music/ArtworkSearch.h"
#include "platform/Clock.h"

#include <QPointer>

namespace {

// Long enough that a dial turning past stations queues nothing for each of them.
constexpr double previewDelay = 0.08;
// Cleared whole beyond this; songs are cheap to load again.
constexpr qsizetype previewCacheLimit = 80;

} // namespace

void Radio::updatePreview()
{
    Scheduler::shared().cancel(m_previewWork);
    m_previewWork = 0;

    const Station& station = focusedStation();
    if (station.isPlaceholder()) {
        clearPreview();
        return;
    }
    const std::optional<Station::Song> song = station.nowPlaying(Clock::shared().now());
    if (!song) {
        clearPreview();
        return;
    }
    const QString key = station.id + u'#' + QString::number(song->number);
    if (key == m_previewKey)
        return;
    if (const auto cached = m_previewCache.constFind(key); cached != m_previewCache.cend()) {
        m_previewKey = key;
        setPreviewArtwork(*cached);
        return;
    }

    std::optional<StationSource> source;
    if (station.id.startsWith(u"album:")) {
        if (const std::optional<AlbumInfo> album = albumInfo(station.id))
            source = StationSource::album(album->name, album->artist, m_albumTags.value(station.id));
    } else {
        source = StationSource::playlist(station.id);
    }
    if (!source) {
        clearPreview();
        return;
    }
    const qsizetype index = song->number - 1;
    PreviewLoad load{key,
                     *source,
                     song->number,
                     index >= 0 && index < station.trackIDs.size() ? std::optional(station.trackIDs[index])
                                                                  : std::nullopt,
                     song->title,
                     song->artist};
    m_previewWork = Scheduler::shared().after(previewDelay, this, [this, load = std::move(load)] {
        m_previewWork = 0;
        loadPreview(load);
    });
}

void Radio::loadPreview(const PreviewLoad& load)
{
    m_previewKey = load.key;
    // The last song's artwork must not stand beside the new song's title.
    setPreviewArtwork(QImage());
    // No tune counter: a load already under way still fills the cache.
    MusicBridge* music = &m_music;
    m_music.run(
        MusicBridge::Priority::Normal, this,
        [music, source = load.source, track = MusicBridge::ArtworkTrack{load.track, load.trackID}] {
            const MusicResult<QList<QImage>> images = music->trackArtwork(source, {track});
            if (!images)
                return MusicResult<QImage>(images.error());
            return MusicResult<QImage>(images->isEmpty() ? QImage() : images->first());
        },
        [this, load](const MusicResult<QImage>& image) {
            if (image && !image->isNull())
                storePreview(load.key, *image);
            else
                searchPreviewOnWeb(load);
        });
}

void Radio::searchPreviewOnWeb(const PreviewLoad& load)
{
    QPointer<Radio> self(this);
    ArtworkSearch::shared().searchArtwork(load.title, load.artist, [self, key = load.key](const QImage& image) {
        if (!self)
            return;
        if (!image.isNull())
            self->storePreview(key, image);
        else if (self->m_previewKey == key)
            // Nothing cached either, so the next visit to the song tries again.
            self->clearPreview();
    });
}

void Radio::storePreview(const QString& key, const QImage& image)
{
    if (m_previewCache.size() > previewCacheLimit)
        m_previewCache.clear();
    m_previewCache.insert(key, image);
    if (m_previewKey == key)
        setPreviewArtwork(image);
}

void Radio::clearPreview()
{
    m_previewKey.clear();
    setPreviewArtwork(QImage());
}
