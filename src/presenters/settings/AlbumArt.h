#pragma once

#include "music/AlbumInfo.h"
#include "platform/SharedInstance.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

class MusicBridge;
class Scheduler;

// The small covers of the album rows in the settings' add list, asked of Music
// only for rows that come on screen: requests gathered for a moment go out in
// batches of twelve, one Music command each, and every album is asked at most
// once in a run (a cover that did not come is not asked again). The covers are
// decoded and cut to 64-pixel squares on the Music queue's thread; the main
// thread only stores them.
class AlbumArt : public QObject {
    Q_OBJECT

public:
    static constexpr int batchSize = 12;
    static constexpr double gatherSeconds = 0.05;
    static constexpr int thumbnailPixels = 64;

    AlbumArt(MusicBridge& music, Scheduler& scheduler, QObject* parent = nullptr);
    // The one cache of the program, on the shared bridge and scheduler (tests
    // install their own, on their virtual time).
    static AlbumArt& shared() { return SharedInstance<AlbumArt>::current(); }

    // A row of this album came on screen. An album without a first track is never asked.
    void request(const AlbumInfo& album);
    // Null until the album's cover arrived.
    QImage image(const QString& albumID) const { return m_images.value(albumID); }
    bool asked(const QString& albumID) const { return m_asked.contains(albumID); }

Q_SIGNALS:
    // One album's cover arrived.
    void arrived(const QString& albumID);

private:
    void drain();
    void receive(const QHash<QString, QImage>& covers, const QList<AlbumInfo>& batch);

    MusicBridge& m_music;
    Scheduler& m_scheduler;
    QHash<QString, QImage> m_images;
    QSet<QString> m_asked;
    QList<AlbumInfo> m_pending;
};

template <>
AlbumArt& SharedInstance<AlbumArt>::fallback();
