#pragma once

#include "TextCrossFade.h"

#include "look/Appearance.h"
#include "platform/time/Clock.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class FullScreenCoverSwap;
class FullScreenState;
class Lineup;
class StationArt;
class Tuner;

// Full screen's centre below the tiles: the big title row (the station's name, or the
// song line while the covers are swapped, scrolling only when it is wider than the
// row), the on-air dot, and the song block (the small cover and the texts the radio's
// state chooses). Lengths are design numbers; the view multiplies them by k. Follows
// the radio and the window's state; while previewing the view ticks it every second.
// Main thread only.
class FullScreenSongPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by full screen's scene")
    Q_PROPERTY(double k READ k WRITE setK NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(TextCrossFade* titleFade READ titleFade CONSTANT)
    Q_PROPERTY(bool titleScrolls READ titleScrolls NOTIFY changed)
    Q_PROPERTY(bool onAir READ onAir NOTIFY changed)
    Q_PROPERTY(QString block READ blockName NOTIFY changed)
    Q_PROPERTY(QString blockText READ blockText NOTIFY changed)
    Q_PROPERTY(double blockTextSize READ blockTextSize NOTIFY changed)
    Q_PROPERTY(bool blockTextBold READ blockTextBold NOTIFY changed)
    Q_PROPERTY(double blockTextOpacity READ blockTextOpacity NOTIFY changed)
    Q_PROPERTY(QString firstLine READ firstLine NOTIFY changed)
    Q_PROPERTY(TextCrossFade* firstLineFade READ firstLineFade CONSTANT)
    Q_PROPERTY(QString artistLine READ artistLine NOTIFY changed)
    Q_PROPERTY(double linesOpacity READ linesOpacity NOTIFY changed)
    Q_PROPERTY(QImage art READ art NOTIFY changed)
    Q_PROPERTY(bool swapped READ swapped NOTIFY changed)
    Q_PROPERTY(QString stationId READ stationId NOTIFY changed)
    Q_PROPERTY(QString coverHelp READ coverHelp NOTIFY changed)
    Q_PROPERTY(QColor onAirColor READ onAirColor CONSTANT)
    Q_PROPERTY(QColor accent READ accent NOTIFY changed)
    Q_PROPERTY(int onAirMilliseconds READ onAirMilliseconds CONSTANT)

public:
    // What the song block shows, by the first rule that holds.
    enum class Block {
        Off,       // the placeholder under the needle: "Radio Off"
        Tuning,    // "Tuning in…" over the tuning scale
        Schedule,  // previewing: the song the station's clock plays now (or nothing)
        Live,      // the song on the air, faint while Music pauses
        Status,    // the radio's status, or "Press Space to play"
    };

    static constexpr double titleFontSize = 56;  // black
    static constexpr double titleWidth = 900;    // wider song lines scroll
    static constexpr double onAirPeriod = 0.8;

    FullScreenSongPresenter(const Lineup& lineup, const Tuner& tuner, StationArt& art, FullScreenState& state,
                            FullScreenCoverSwap& swap, Appearance& look = Appearance::shared(),
                            QObject* parent = nullptr);

    double k() const { return m_k; }
    void setK(double k);

    // The title row's text: the song line while the covers are swapped (not while
    // tuning, and only with art and a title), else the station's name.
    QString title() const;
    bool titleIsSongLine() const;
    // The title and the first line as they show: a change the covers' swap makes
    // cross-fades over the swap's duration.
    TextCrossFade* titleFade() const { return m_titleFade; }
    TextCrossFade* firstLineFade() const { return m_firstLineFade; }
    // Only the song line scrolls, and only when it is wider than the row at 56k black.
    bool titleScrolls() const;
    bool onAir() const;

    Block block() const;
    QString blockName() const;
    // The text of the Off, Tuning and Status blocks.
    QString blockText() const;
    // Its size (design points), weight (bold, else semibold) and opacity: "Radio Off"
    // larger, bolder and fainter.
    double blockTextSize() const;
    bool blockTextBold() const;
    double blockTextOpacity() const;
    // The lines of the Schedule and Live blocks. While swapped the first line names
    // the station and the artist line is left out.
    QString firstLine() const;
    QString artistLine() const;
    double linesOpacity() const;

    // The small cover: the song's art (also while tuning), under the station's cover
    // while swapped; a click swaps only with art and not while tuning.
    QImage art() const;
    bool hasArt() const;
    bool swapped() const;
    QString stationId() const;
    QString coverHelp() const;
    Q_INVOKABLE void clickSmallCover();

    // The previewed schedule's redraw, every second: the lines follow the clock, and
    // when the schedule moves to another track the preview's art follows it.
    Q_INVOKABLE void tick();

    // The on-air dot's strength now: the phase follows the clock.
    Q_INVOKABLE double onAirOpacityNow() const;
    static QColor onAirColor();
    // The tuning scale's needle.
    QColor accent() const;
    static int onAirMilliseconds() { return int(onAirPeriod * 1000); }

Q_SIGNALS:
    void changed();

private:
    struct Song {
        QString title;
        QString artist;
        int number = 0;
    };
    std::optional<Song> shownSong() const;
    void followTexts();

    const Lineup& m_lineup;
    const Tuner& m_tuner;
    StationArt& m_art;
    FullScreenState& m_state;
    FullScreenCoverSwap& m_swap;
    Appearance& m_look;
    double m_k = 0;
    TextCrossFade* m_titleFade;
    TextCrossFade* m_firstLineFade;
    // The previewed track number at the last tick, and its station.
    std::optional<int> m_previewNumber;
    QString m_previewStation;
};
