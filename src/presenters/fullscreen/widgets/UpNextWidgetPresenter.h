#pragma once

#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class Lineup;
class StationList;
class SongArt;
struct Station;

// A song the Up Next widget lists; `track` is its 1-based number in the station.
struct UpNextSong {
    QString title;
    QString artist;  // empty when the station has none for it
    int track = 0;
    bool operator==(const UpNextSong&) const = default;
};

struct UpNextSongs {
    double secondsToNext = 0;
    QList<UpNextSong> songs;
    bool operator==(const UpNextSongs&) const = default;
};

// The songs after the one the station's own clock plays at the date (clock memory
// included), from the station's up-next order: none for the placeholder, for fewer
// than 2 track names or without a schedule; one song for exactly 2 names, else two.
// The seconds left of the current song, never below 0.
std::optional<UpNextSongs> upNextSongs(const Station& station, EpochSeconds date);
// Whole seconds rounded up, as "m:ss": 185.2 gives 3:06, 0 or less (or not a number) 0:00.
QString formatCountdown(double seconds);

// The Up Next corner widget: the next one or two songs of the station under the
// needle, their covers and the countdown to the next song, redrawn every second while
// it shows.
class UpNextWidgetPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the corner layer")
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    Q_PROPERTY(bool hasSongs READ hasSongs NOTIFY changed)
    Q_PROPERTY(QString caption READ caption NOTIFY changed)
    Q_PROPERTY(QString firstTitle READ firstTitle NOTIFY changed)
    Q_PROPERTY(QString firstDetail READ firstDetail NOTIFY changed)
    Q_PROPERTY(QImage firstCover READ firstCover NOTIFY changed)
    Q_PROPERTY(bool hasSecond READ hasSecond NOTIFY changed)
    Q_PROPERTY(QString secondTitle READ secondTitle NOTIFY changed)
    Q_PROPERTY(QString secondArtist READ secondArtist NOTIFY changed)
    Q_PROPERTY(QImage secondCover READ secondCover NOTIFY changed)

public:
    explicit UpNextWidgetPresenter(const Lineup& lineup, const StationList& stationList, SongArt& art,
                                   QObject* parent = nullptr);
    ~UpNextWidgetPresenter() override;

    bool shown() const { return m_timer != 0; }
    void setShown(bool shown);

    bool hasSongs() const { return !m_songs.songs.isEmpty(); }
    const QString& caption() const { return m_caption; }
    QString firstTitle() const { return song(0).title; }
    // The artist and "in " with the countdown, joined by " · " where both are there.
    QString firstDetail() const;
    QImage firstCover() const { return m_covers.value(0); }
    bool hasSecond() const { return m_songs.songs.size() > 1; }
    QString secondTitle() const { return song(1).title; }
    QString secondArtist() const { return song(1).artist; }
    QImage secondCover() const { return m_covers.value(1); }
    const UpNextSongs& songs() const { return m_songs; }

    // Reads the station and the clock again (every second while shown).
    void refresh();

Q_SIGNALS:
    void shownChanged();
    void changed();

private:
    UpNextSong song(qsizetype index) const { return m_songs.songs.value(index); }

    const Lineup& m_lineup;
    const StationList& m_stationList;
    SongArt& m_art;
    UpNextSongs m_songs;
    QString m_caption;
    QList<QImage> m_covers;
    TimerId m_timer = 0;
};
