#pragma once

#include "music/MusicBridge.h"
#include "music/StationSource.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

class StationList;
struct Station;

// The covers of the songs the Up Next widget shows: one cache for the process. A
// lookup gives the image or notes the song and fetches it on the next turn of the
// main loop (never while a view draws): Music first, on the Music queue at normal
// priority, then the web artwork search. A song is fetched at most once until the
// cache flushes, which it does past 60 images, forgetting the failed songs too.
// Main thread only.
class SongArt : public QObject {
    Q_OBJECT

public:
    // Past this many images the next store empties the cache first.
    static constexpr int flushAbove = 60;

    // What one fetch needs, taken when the song is looked up.
    struct Request {
        QString key;
        std::optional<StationSource> source;  // none: Music is not asked
        int track = 0;                        // 1-based
        std::optional<QString> trackID;
        QString title;
        QString artist;
    };

    explicit SongArt(MusicBridge& music = MusicBridge::shared(), QObject* parent = nullptr);
    // Made on first use, kept for the life of the process.
    static SongArt& shared();

    // The station id, "#", the track number and "#" with the track's persistent ID
    // (empty without one): a playlist reordered or edited names other songs.
    static QString key(const Station& station, int track);
    // The request for a track (1-based) of a station; the station list gives the source.
    static Request request(const StationList& stations, const Station& station, int track);

    // The song's image, or null while there is none; a first lookup starts its fetch.
    QImage lookup(const StationList& stations, const Station& station, int track);
    // Starts the two-step fetch; returns at once.
    void fetch(const Request& request);
    // Keeps an image, emptying the cache first when it holds more than 60.
    void store(const QImage& image, const QString& key);

    int count() const { return static_cast<int>(m_images.size()); }
    bool isAsked(const QString& key) const { return m_asked.contains(key); }

Q_SIGNALS:
    // The images changed: a lookup may now give another answer.
    void imagesChanged();

private:
    void searchWeb(const Request& request);

    MusicBridge& m_music;
    QHash<QString, QImage> m_images;
    QSet<QString> m_asked;
};
