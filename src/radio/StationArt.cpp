// Station art: the style each station shows, the user's own pictures, the
// playlists' own art from the music library, the mosaic completed from the web;
// the preview of the song the station under the needle plays now, from Music,
// else from the web; and the artwork of the song Music plays now.

#include "StationArt.h"

#include "Changed.h"
#include "CoversStore.h"
#include "DecodedCovers.h"
#include "platform/process/DebugLog.h"

#include "look/Appearance.h"
#include "music/ArtworkSearch.h"
#include "music/CoverImage.h"
#include "music/MusicScripts.h"
#include "music/PlaylistArtwork.h"
#include "platform/files/RegularFile.h"
#include "platform/time/Clock.h"
#include "platform/screen/OpenFilePanel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QUrl>

#include <memory>
#include <utility>
#include <variant>

namespace {

QImage imageOf(const QMimeData& data)
{
    return data.hasImage() ? qvariant_cast<QImage>(data.imageData()) : QImage();
}

// A picture dropped as data: its encoded bytes (image/png, image/jpeg, …), copied
// as they are, to be decoded scaled on the pictures' worker; imageData() would decode
// it whole, here. None when it comes in no image format.
std::optional<QByteArray> encodedImageOf(const QMimeData& data)
{
    for (const QString& format : data.formats()) {
        if (format.startsWith(QLatin1String("image/")))
            return data.data(format);
    }
    return std::nullopt;
}

// Said when a picture given as a cover can't become one.
const QString tooLarge = QStringLiteral("This picture is too large to use as a cover (at most %1 MB).")
                             .arg(CoverImage::maxBytes / (1024 * 1024));
const QString noPicture = QStringLiteral("This is no picture Mivaro can read.");

// Images compare as objects: the same image, or both absent.
bool sameImage(const QImage& a, const QImage& b)
{
    return (a.isNull() && b.isNull()) || a.cacheKey() == b.cacheKey();
}

// Long enough that a dial turning past stations queues nothing for each of them.
constexpr double previewDelay = 0.08;
// Cleared whole beyond this; songs are cheap to load again.
constexpr qsizetype previewCacheLimit = 80;

} // namespace

StationArt::StationArt(MusicBridge& music, Lineup& lineup, SourceOf sourceOf, QObject* parent)
    : QObject(parent)
    , m_music(music)
    , m_lineup(lineup)
    , m_sourceOf(std::move(sourceOf))
{
    // Pictures decoded for the views: they ask again.
    connect(&DecodedCovers::shared(), &DecodedCovers::arrived, &m_lineup, &Lineup::picturesArrived);
    connect(&m_lineup, &Lineup::focusedChanged, this, &StationArt::decodeAroundNeedle);
}

void StationArt::decodeAroundNeedle()
{
    const QList<Station>& stations = m_lineup.stations();
    const qsizetype focused = m_lineup.focused();
    const CoverStyle appDefault = Appearance::shared().player().coverStyle();
    for (qsizetype i = std::max<qsizetype>(0, focused - decodedAroundNeedle);
         i < std::min(stations.size(), focused + decodedAroundNeedle + 1); ++i)
        stations[i].shownCover(appDefault);
}

void StationArt::setNowArtwork(const QImage& image)
{
    if (sameImage(m_nowArtwork, image))
        return;
    m_nowArtwork = image;
    Q_EMIT nowArtworkChanged();
}

void StationArt::setNowArtworkKey(const QString& key)
{
    if (assignChanged(m_nowArtworkKey, key))
        Q_EMIT nowArtworkKeyChanged();
}

void StationArt::setPreviewArtwork(const QImage& image)
{
    if (sameImage(m_previewArtwork, image))
        return;
    m_previewArtwork = image;
    Q_EMIT previewArtworkChanged();
}

void StationArt::setPreviewKey(const QString& key)
{
    if (assignChanged(m_previewKey, key))
        Q_EMIT previewKeyChanged();
}

void StationArt::setMusicCoversAsked(const QSet<QString>& names)
{
    if (assignChanged(m_musicCoversAsked, names))
        Q_EMIT musicCoversAskedChanged();
}

void StationArt::setFetchingMusicCovers(bool fetching)
{
    if (assignChanged(m_fetchingMusicCovers, fetching))
        Q_EMIT fetchingMusicCoversChanged();
}

void StationArt::setCoverStyle(const std::optional<CoverStyle>& style, const QString& id)
{
    if (id.isEmpty())
        return;
    const qsizetype index = m_lineup.stationIndex(id);
    if (index < 0)
        return;
    m_lineup.changeStation(index, [&style](Station& station) { station.coverStyle = style; });
    CoversStore::storeCoverStyle(style, id);
    if (style == CoverStyle::AppleMusic)
        fetchMusicCovers();
}

void StationArt::setCustomCover(const QImage& image, const QString& id)
{
    if (id.isEmpty())
        return;
    const qsizetype index = m_lineup.stationIndex(id);
    if (index < 0)
        return;
    const QImage cropped = CoversStore::squareCrop(image, CoversStore::coverSize);
    QImage cover = image;
    if (CoversStore::pngData(cropped)) {
        // A failed write still shows the new cover for this run.
        CoversStore::writeCover(id, cropped);
        cover = cropped;
    }
    m_lineup.changeStation(index, [&cover](Station& station) { station.customCover = cover; });
    setCoverStyle(CoverStyle::Custom, id);
}

void StationArt::chooseCover()
{
    const Station& station = m_lineup.focusedStation();
    OpenFilePanel* panel = OpenFilePanel::shared();
    if (station.id.isEmpty() || !panel)
        return;
    // The station under the needle now gets the picture, wherever the needle is
    // when the user confirms.
    panel->chooseFile(QStringLiteral("Choose a cover for ") + station.name, OpenFilePanel::imageTypes(),
                      [self = QPointer<StationArt>(this), id = station.id](const std::optional<QString>& path) {
                          if (!self || !path)
                              return;
                          self->m_pictures.run(
                              self, [path = *path] { return CoverImage::readFile(path); },
                              [self, id](const QImage& image) {
                                  if (!image.isNull())
                                      self->setCustomCover(image, id);
                              });
                      });
}

bool StationArt::pasteCover()
{
    // A process without a GUI (the command-line client) has no clipboard.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return false;
    QImage image;
    if (data->hasUrls()) {
        // The first of the URLs that is an image file.
        for (const QUrl& url : data->urls()) {
            if (url.isLocalFile())
                image = CoverImage::readFile(url.toLocalFile());
            if (!image.isNull())
                break;
        }
    }
    if (image.isNull())
        image = imageOf(*data);
    const QString id = m_lineup.focusedStation().id;
    if (image.isNull() || id.isEmpty())
        return false;
    setCustomCover(image, id);
    return true;
}

bool StationArt::dropCover(const QMimeData& data)
{
    const QString id = m_lineup.focusedStation().id;
    if (id.isEmpty())
        return false;
    // The drop's data is gone once this returns: take what is needed now.
    const QList<QUrl> urls = data.hasUrls() ? data.urls() : QList<QUrl>();
    const bool fromFile = !urls.isEmpty() && urls.first().isLocalFile();
    const std::optional<QByteArray> bytes = fromFile ? std::nullopt : encodedImageOf(data);
    // An image made in this process comes decoded already; it is only scaled.
    const QImage image = fromFile || bytes ? QImage() : imageOf(data);
    if (!fromFile && !bytes && image.isNull())
        return false;

    QPointer<StationArt> self(this);
    auto apply = [self, id](const QImage& image) {
        if (!self)
            return;
        if (image.isNull())
            Q_EMIT self->coverRefused(noPicture);
        else
            self->setCustomCover(image, id);
    };
    if (bytes && bytes->size() > CoverImage::maxBytes) {
        Q_EMIT coverRefused(tooLarge);
        return true;
    }
    // Decoded, or only scaled, on the pictures' worker, as a file is read: at the size
    // it is drawn at, never whole on the main thread.
    if (bytes) {
        m_pictures.run(this, [bytes = *bytes] { return CoverImage::decode(bytes); }, apply);
    } else if (!fromFile) {
        m_pictures.run(
            this,
            [image] {
                return image.scaled(ImageFile::decodedSize(image.size(), CoverImage::largestCoverSide),
                                    Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            },
            apply);
    } else {
        // Only the first file counts; when it is no image there is no second try. A
        // file over the cap is said to be too large, not to be no picture.
        m_pictures.run(
            this,
            [path = urls.first().toLocalFile()] {
                std::variant<QByteArray, RegularFile::Refusal> read = RegularFile::contents(path, CoverImage::maxBytes);
                if (const auto* refusal = std::get_if<RegularFile::Refusal>(&read))
                    return std::pair{QImage(), refusal->kind == RegularFile::Refusal::Kind::TooLarge};
                return std::pair{CoverImage::decode(std::get<QByteArray>(read)), false};
            },
            [self, apply](const std::pair<QImage, bool>& read) {
                if (self && read.second)
                    Q_EMIT self->coverRefused(tooLarge);
                else
                    apply(read.first);
            });
    }
    return true;
}

void StationArt::fetchMusicCovers()
{
    const CoverStyle appDefault = Appearance::shared().player().coverStyle();
    QSet<QString> names;
    for (const Station& station : m_lineup.stations()) {
        if (station.id.isEmpty() || station.id.startsWith(u"album:") || !station.musicCover.isNull()
            || m_musicCoversAsked.contains(station.name))
            continue;
        // A picture of the user's own wins over the default.
        if (!station.coverStyle && !station.customCover.isNull())
            continue;
        if (station.coverStyle.value_or(appDefault) == CoverStyle::AppleMusic)
            names.insert(station.name);
    }
    // A running fetch calls again when it ends.
    if (names.isEmpty() || m_fetchingMusicCovers)
        return;
    setFetchingMusicCovers(true);
    setMusicCoversAsked(m_musicCoversAsked + names);
    loadPlaylistArtwork(names, [self = QPointer<StationArt>(this)](const QHash<QString, QByteArray>& found) {
        if (!self)
            return;
        self->setFetchingMusicCovers(false);
        // Kept as the library handed them, compressed: decoded only when a station is
        // drawn. Handed to the stations a batch per turn.
        for (const Station& station : self->m_lineup.stations()) {
            const auto picture = found.constFind(station.name);
            if (picture != found.cend() && !station.id.isEmpty())
                self->m_lineup.changeSoon(station.id, [cover = CompressedCover::fromBytes(*picture)](Station& s) {
                    s.musicCover = cover;
                });
        }
        self->fetchMusicCovers();
    });
}

void StationArt::completeMosaicFromWeb(const QString& id, const QList<int>& picks, const QList<QByteArray>& artworks,
                                  const PlaylistDetails& details)
{
    if (picks.isEmpty())
        return;
    struct Gathering {
        qsizetype pending = 0;
        QList<QByteArray> fromMusic;
        QList<QImage> found;
    };
    auto gathering = std::make_shared<Gathering>(Gathering{picks.size(), artworks, {}});
    QPointer<StationArt> self(this);
    // Every pick is searched, also those Music had artwork for: which ones it
    // lacked is not known.
    for (const int k : picks) {
        const qsizetype at = k - 1;
        const bool known = at >= 0 && at < details.names.size();
        const QString title = known ? details.names[at] : QString();
        const QString artist = at >= 0 && at < details.artists.size() ? details.artists[at] : QString();
        ArtworkSearch::shared().searchArtwork(
            title, artist, [self, gathering, id, logged = known ? title : QStringLiteral("?")](const QImage& image) {
                debugLog([&]() -> QString {
                    return QStringLiteral("search art for ") + logged + QStringLiteral(": ")
                        + (image.isNull() ? QStringLiteral("none") : QStringLiteral("ok"));
                });
                if (!self)
                    return;
                // In the order the answers arrive, after Music's.
                if (!image.isNull() && gathering->fromMusic.size() + gathering->found.size() < 4)
                    gathering->found.append(image);
                if (--gathering->pending > 0 || gathering->found.isEmpty())
                    return;
                if (self->m_lineup.stationIndex(id) < 0)
                    return;
                // Rare (tracks without artwork, and the web reached): kept decoded.
                self->showMosaic(id, [fromMusic = gathering->fromMusic, found = gathering->found] {
                    QList<QImage> artworks;
                    for (const QByteArray& bytes : fromMusic)
                        artworks.append(QImage::fromData(bytes));
                    return StationMosaic::fromArtworks(artworks + found);
                });
            });
    }
}

void StationArt::composeMosaic(const QString& id, const QList<QByteArray>& artworks)
{
    showMosaic(id, [artworks] { return StationMosaic::fromArtworkBytes(artworks); });
}

void StationArt::showMosaic(const QString& id, std::function<StationMosaic()> make)
{
    const quint64 ticket = ++m_mosaicTickets[id];
    m_pictures.run(
        this, std::move(make),
        [this, id, ticket](const StationMosaic& mosaic) {
            if (m_mosaicTickets.value(id) != ticket)
                return;
            m_mosaicTickets.remove(id);
            m_lineup.changeSoon(id, [mosaic](Station& station) { station.autoCover = mosaic; });
        });
}

void StationArt::loadNowArtwork(const QString& key)
{
    MusicBridge* music = &m_music;
    m_music.run(
        MusicBridge::Priority::Normal, this,
        [music]() -> MusicResult<QImage> {
            const MusicResult<Descriptor> reply = music->runScript(MusicScripts::nowPlayingArtwork);
            if (!reply)
                return reply.error();
            // The empty text (Music stopped, or no artwork) is no image.
            const std::optional<QByteArray> data = reply->dataValue();
            return data ? QImage::fromData(*data) : QImage();
        },
        [this, key](const MusicResult<QImage>& image) {
            if (m_artKey != key)
                return;
            setNowArtwork(image ? *image : QImage());
            setNowArtworkKey(key);
        });
}

void StationArt::updatePreview()
{
    Scheduler::shared().cancel(m_previewWork);
    m_previewWork = 0;

    const Station& station = m_lineup.focusedStation();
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
        setPreviewKey(key);
        setPreviewArtwork(*cached);
        return;
    }

    const std::optional<StationSource> source = m_sourceOf(station.id);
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

void StationArt::loadPreview(const PreviewLoad& load)
{
    setPreviewKey(load.key);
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
            // Kept at the size it is drawn at, not the size Music stores.
            return MusicResult<QImage>(
                images->isEmpty() ? QImage() : CoversStore::shrunkTo(images->first(), CoversStore::previewSize));
        },
        [this, load](const MusicResult<QImage>& image) {
            if (image && !image->isNull())
                storePreview(load.key, *image);
            else
                searchPreviewOnWeb(load);
        });
}

void StationArt::searchPreviewOnWeb(const PreviewLoad& load)
{
    QPointer<StationArt> self(this);
    ArtworkSearch::shared().searchArtwork(load.title, load.artist, [self, key = load.key](const QImage& image) {
        if (!self)
            return;
        if (!image.isNull())
            self->m_pictures.run(
                self, [image] { return CoversStore::shrunkTo(image, CoversStore::previewSize); },
                [self, key](const QImage& shrunk) { self->storePreview(key, shrunk); });
        else if (self->m_previewKey == key)
            // Nothing cached either, so the next visit to the song tries again.
            self->clearPreview();
    });
}

void StationArt::storePreview(const QString& key, const QImage& image)
{
    if (m_previewCache.size() > previewCacheLimit)
        m_previewCache.clear();
    m_previewCache.insert(key, image);
    if (m_previewKey == key)
        setPreviewArtwork(image);
}

void StationArt::clearPreview()
{
    setPreviewKey(QString());
    setPreviewArtwork(QImage());
}

void StationArt::refreshNowArtwork(const QString& title, const QString& artist, bool force)
{
    const QString key = artist + u'|' + title;
    if (!force && key == m_artKey)
        return;
    m_artKey = key;
    if (!title.isEmpty()) {
        loadNowArtwork(key);
        return;
    }
    setNowArtwork(QImage());
    setNowArtworkKey(QString());
}
