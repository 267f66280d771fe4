#pragma once

#include "Lineup.h"
#include "PictureWorker.h"

#include "music/MusicBridge.h"
#include "music/PlaylistDetails.h"
#include "music/StationSource.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QMimeData>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

// The pictures of the radio: each station's cover (its style, the user's own picture,
// the playlist's art from the music library, the mosaic completed from the web), the
// preview of the song the station under the needle plays now, and the artwork of the
// song Music plays. Reads and changes stations in the lineup; finds where a station's
// songs live through `sourceOf`. Main thread only.
class StationArt : public QObject {
    Q_OBJECT

public:
    // Where Music finds a station's songs; none for an id it cannot play (an album the
    // library no longer lists, the placeholder).
    using SourceOf = std::function<std::optional<StationSource>(const QString& id)>;

    StationArt(MusicBridge& music, Lineup& lineup, SourceOf sourceOf, QObject* parent = nullptr);

    // --- Observable ------------------------------------------------------------------

    // A null image is an absent one. Images compare as objects, not by their pixels.
    const QImage& nowArtwork() const { return m_nowArtwork; }
    void setNowArtwork(const QImage& image);
    const QString& nowArtworkKey() const { return m_nowArtworkKey; }
    void setNowArtworkKey(const QString& key);
    const QImage& previewArtwork() const { return m_previewArtwork; }
    void setPreviewArtwork(const QImage& image);
    // Whose song `previewArtwork` shows or is loading: station id, "#", track number;
    // "" for none.
    const QString& previewKey() const { return m_previewKey; }
    // The station names whose playlist art was asked for in this run.
    const QSet<QString>& musicCoversAsked() const { return m_musicCoversAsked; }
    void setMusicCoversAsked(const QSet<QString>& names);
    bool fetchingMusicCovers() const { return m_fetchingMusicCovers; }
    void setFetchingMusicCovers(bool fetching);

    // --- Station covers ----------------------------------------------------------------

    // Sets (none: clears) a station's own cover style and stores it. Ignored for an
    // empty id or one that no station has.
    void setCoverStyle(const std::optional<CoverStyle>& style, const QString& id);
    // Makes the image the station's own cover (square, 480 px, kept as a file) and
    // shows it.
    void setCustomCover(const QImage& image, const QString& id);
    // Lets the user pick an image file for the station under the needle.
    void chooseCover();
    // Takes an image (or an image file) from the clipboard for the station under the
    // needle. False when there was none, or the needle is on the placeholder.
    bool pasteCover();
    // Takes the first dropped file or image for the station under the needle; it is
    // read, decoded (an image given as data: its encoded bytes, copied) and scaled on
    // the pictures' worker. True as soon as a load began; one that gives no picture,
    // or bytes beyond CoverImage::maxBytes, is told by coverRefused.
    bool dropCover(const QMimeData& data);
    // Asks the music library for the playlists' own art, for the stations that show
    // it and lack it; each name is asked once per run.
    void fetchMusicCovers();
    // Makes the station's mosaic from these artworks' bytes off the main thread and
    // shows it (none for no artworks). A mosaic asked for later, or a station gone
    // meanwhile, drops it.
    void composeMosaic(const QString& id, const QList<QByteArray>& artworks);
    // Web artwork for the tracks Music had no artwork for (Music's in these bytes);
    // remakes the mosaic when it found more.
    void completeMosaicFromWeb(const QString& id, const QList<int>& picks, const QList<QByteArray>& artworks,
                               const PlaylistDetails& details);

    // --- The preview and the song Music plays --------------------------------------------

    // Remakes the preview of the station under the needle.
    void updatePreview();
    // Loads the artwork of the song Music plays when it is another song than last time
    // (or always, when forced); clears it when Music names no song.
    void refreshNowArtwork(const QString& title, const QString& artist, bool force);

Q_SIGNALS:
    void nowArtworkChanged();
    void nowArtworkKeyChanged();
    void previewArtworkChanged();
    void previewKeyChanged();
    void musicCoversAskedChanged();
    void fetchingMusicCoversChanged();
    // A picture dropped as a cover can't become one: why, in the user's words.
    void coverRefused(const QString& why);

private:
    // Makes the station's mosaic off the main thread and shows it, as composeMosaic.
    void showMosaic(const QString& id, std::function<StationMosaic()> make);
    // Asks for the covers of the stations beside the needle, so that a turn of the
    // dial finds them decoded: the strip shows three on each side.
    void decodeAroundNeedle();
    static constexpr qsizetype decodedAroundNeedle = 3;
    // Loads the artwork of the song Music plays; applied only while `m_artKey` still equals key.
    void loadNowArtwork(const QString& key);

    // What a delayed preview load carries, taken when the needle settled.
    struct PreviewLoad {
        QString key;  // station id, "#", 1-based track number
        StationSource source;
        int track = 0;  // 1-based
        std::optional<QString> trackID;
        QString title;
        QString artist;
    };
    void loadPreview(const PreviewLoad& load);
    void searchPreviewOnWeb(const PreviewLoad& load);
    void storePreview(const QString& key, const QImage& image);
    // No artwork, and no key: a return to the song must not take the blank for its artwork.
    void clearPreview();
    void setPreviewKey(const QString& key);

    MusicBridge& m_music;
    Lineup& m_lineup;
    SourceOf m_sourceOf;

    QImage m_nowArtwork;
    QString m_nowArtworkKey;
    QImage m_previewArtwork;
    QSet<QString> m_musicCoversAsked;
    bool m_fetchingMusicCovers = false;

    // Whose artwork `m_nowArtwork` shows or is loading: artist, "|", title.
    QString m_artKey;
    QString m_previewKey;
    QHash<QString, QImage> m_previewCache;
    TimerId m_previewWork = 0;
    // The last mosaic asked for, by station id: only its result is shown.
    QHash<QString, quint64> m_mosaicTickets;
    // Last, so that it is gone, its picture in hand done, before what its results use.
    PictureWorker m_pictures;
};
