#pragma once

#include "platform/time/Scheduler.h"
#include "radio/Station.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class Lineup;
class Tuner;

// The mini player's two lines under the cover: the song of the station in view.
// A previewed station's song changes on its own clock, with no signal, so while
// followed the lines are read every second.
class MiniPlayerSong : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the mini player")
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString artist READ artist NOTIFY changed)
    Q_PROPERTY(double opacity READ opacity NOTIFY changed)
    Q_PROPERTY(double titleFontSize READ titleFontSize CONSTANT)
    Q_PROPERTY(double artistFontSize READ artistFontSize CONSTANT)
    Q_PROPERTY(double artistOpacity READ artistOpacity CONSTANT)

public:
    // The lines follow a previewed station's clock at this interval.
    static constexpr double refreshSeconds = 1;

    struct Lines {
        QString title;
        QString artist;
        bool operator==(const Lines&) const = default;
    };
    // The previewed station's song while previewing (when its clock names one); none
    // with the needle on the placeholder and the radio off; else Music's song.
    static Lines linesFor(bool isPreviewing, const std::optional<Station::Song>& previewed, bool onPlaceholder,
                          bool isOn, const QString& liveTitle, const QString& liveArtist);
    // Drawn at 0.85, or invisible (keeping its place) without a title.
    static double opacityFor(const QString& title);

    // Reads the song at once and follows it.
    MiniPlayerSong(const Lineup& lineup, const Tuner& tuner, QObject* parent = nullptr);
    ~MiniPlayerSong() override;

    QString title() const { return m_lines.title; }
    QString artist() const { return m_lines.artist; }
    double opacity() const { return opacityFor(m_lines.title); }
    double titleFontSize() const { return 9.5; }
    double artistFontSize() const { return 8.5; }
    double artistOpacity() const { return 0.65; }

    // Following, the song is read now and every second; else only when the radio
    // says something changed.
    void setFollowing(bool following);

Q_SIGNALS:
    void changed();

private:
    void refresh();

    const Lineup& m_lineup;
    const Tuner& m_tuner;
    Lines m_lines;
    TimerId m_timer = 0;
};
