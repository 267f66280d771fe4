#pragma once

#include "look/Appearance.h"
#include "platform/time/Scheduler.h"
#include "platform/process/SystemVersion.h"
#include "radio/Lineup.h"
#include "radio/Tuner.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class DialMotion;
class FramePacer;
class PlayerHover;

// The mini player: a small card with one square cover window in which the
// stations slide past as the dial turns, a green dot that brings back the full
// player, the on-air dot while live and two lines for the song under the cover.
class MiniPlayerPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the player's scene")
    Q_PROPERTY(double cardWidth READ cardWidth CONSTANT)
    Q_PROPERTY(double cardHeight READ cardHeight CONSTANT)
    Q_PROPERTY(double coverSide READ coverSide CONSTANT)
    Q_PROPERTY(double songBand READ songBand CONSTANT)
    Q_PROPERTY(double margin READ margin CONSTANT)
    Q_PROPERTY(double dotPadding READ dotPadding CONSTANT)
    Q_PROPERTY(double borderWidth READ borderWidth CONSTANT)
    Q_PROPERTY(double coverOutlineWidth READ coverOutlineWidth CONSTANT)
    Q_PROPERTY(QColor expandDotColor READ expandDotColor CONSTANT)
    Q_PROPERTY(QString expandSymbol READ expandSymbol CONSTANT)
    Q_PROPERTY(QString expandHelp READ expandHelp CONSTANT)
    Q_PROPERTY(double expandSymbolSize READ expandSymbolSize CONSTANT)
    Q_PROPERTY(QSizeF expandDotHitPadding READ expandDotHitPadding CONSTANT)
    Q_PROPERTY(double expandDotSize READ expandDotSize CONSTANT)
    Q_PROPERTY(QVariantList shownCovers READ shownCovers NOTIFY coversChanged)
    Q_PROPERTY(QColor expandDotOutline READ expandDotOutline NOTIFY lookChanged)
    Q_PROPERTY(double expandDotOutlineWidth READ expandDotOutlineWidth NOTIFY lookChanged)
    Q_PROPERTY(double titleFontSize READ titleFontSize CONSTANT)
    Q_PROPERTY(double artistFontSize READ artistFontSize CONSTANT)
    Q_PROPERTY(double artistOpacity READ artistOpacity CONSTANT)
    Q_PROPERTY(bool expandSymbolShown READ expandSymbolShown NOTIFY expandSymbolShownChanged)
    Q_PROPERTY(bool showsOnAirDot READ showsOnAirDot NOTIFY showsOnAirDotChanged)
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    Q_PROPERTY(QString helpText READ helpText NOTIFY helpTextChanged)
    Q_PROPERTY(QString songTitle READ songTitle NOTIFY songChanged)
    Q_PROPERTY(QString songArtist READ songArtist NOTIFY songChanged)
    Q_PROPERTY(double songOpacity READ songOpacity NOTIFY songChanged)
    Q_PROPERTY(double cornerRadius READ cornerRadius NOTIFY lookChanged)
    Q_PROPERTY(double coverCornerRadius READ coverCornerRadius NOTIFY lookChanged)
    Q_PROPERTY(QColor border READ border NOTIFY lookChanged)
    Q_PROPERTY(QColor coverOutline READ coverOutline NOTIFY lookChanged)
    Q_PROPERTY(QColor ink READ ink NOTIFY lookChanged)

public:
    static constexpr double cardWidthPoints = 110;
    static constexpr double cardHeightPoints = 140;
    static constexpr double coverSidePoints = 96;
    static constexpr double songBandPoints = 30;
    static constexpr double marginPoints = 7;
    static constexpr double dotPaddingPoints = 6;
    // Between neighbouring covers as they slide through the window.
    static constexpr double coverGap = 8;
    // Stations farther than this from the needle are not drawn in the window.
    static constexpr double coverReach = 1.5;
    // The song lines follow a previewed station's clock at this interval.
    static constexpr double songRefreshSeconds = 1;

    // `setMini` asks for the player's form; the expand dot asks for the full player.
    MiniPlayerPresenter(const Lineup& lineup, const Tuner& tuner, const DialMotion& dial, PlayerHover& hover,
                        std::function<void(bool mini)> setMini, Appearance& look = Appearance::shared(),
                        bool systemHasLiquidGlass = SystemVersion::hasLiquidGlass(), QObject* parent = nullptr);
    ~MiniPlayerPresenter() override;

    // ----- Pure rules

    struct Song {
        QString title;
        QString artist;
        bool operator==(const Song&) const = default;
    };
    // The previewed station's song while previewing (when its clock names one); none
    // with the needle on the placeholder and the radio off; else Music's song.
    static Song songFor(bool isPreviewing, const std::optional<Station::Song>& previewed, bool onPlaceholder,
                        bool isOn, const QString& liveTitle, const QString& liveArtist);
    // Drawn at 0.85, or invisible (keeping its place) without a title.
    static double songOpacityFor(const QString& title);
    // The horizontal shift of a station's cover in a window of this side, for its
    // signed distance from the needle; none when it is out of reach.
    static std::optional<double> coverShift(double dialOffset, double side);
    static double cornerRadiusFor(bool liquidGlass);
    static double coverCornerRadiusFor(bool liquidGlass) { return liquidGlass ? 11 : 6; }

    // ----- Presenter

    double cardWidth() const { return cardWidthPoints; }
    double cardHeight() const { return cardHeightPoints; }
    double coverSide() const { return coverSidePoints; }
    double songBand() const { return songBandPoints; }
    double margin() const { return marginPoints; }
    double dotPadding() const { return dotPaddingPoints; }
    double borderWidth() const;
    double coverOutlineWidth() const { return 1.4; }
    QColor expandDotColor() const { return QColor(0x28, 0xC8, 0x40); }
    QString expandSymbol() const { return QStringLiteral("plus"); }
    QString expandHelp() const { return tr("Expand to the full player"); }
    // The expand dot is drawn over the cover.
    double expandSymbolSize() const;
    // Its reach beyond its edges, wider than the panel's dots: width = h, height = v.
    static QSizeF expandDotHitPadding();
    // A window dot like the panel's.
    static double expandDotSize();
    QColor expandDotOutline() const;
    double expandDotOutlineWidth() const;
    double titleFontSize() const { return 9.5; }
    double artistFontSize() const { return 8.5; }
    double artistOpacity() const { return 0.65; }

    bool expandSymbolShown() const;
    bool showsOnAirDot() const { return m_tuner.isLive(); }
    QString helpText() const { return m_lineup.focusedStation().name; }
    QString songTitle() const { return m_song.title; }
    QString songArtist() const { return m_song.artist; }
    double songOpacity() const { return songOpacityFor(m_song.title); }
    bool liquidGlass() const;
    double cornerRadius() const { return cornerRadiusFor(liquidGlass()); }
    double coverCornerRadius() const { return coverCornerRadiusFor(liquidGlass()); }
    QColor border() const;
    QColor coverOutline() const;
    QColor ink() const;

    // The covers in a window of this side: for each station within reach of the
    // needle, a map of "index", "id" and "x" (its horizontal shift), in station order.
    Q_INVOKABLE QVariantList covers(double side) const;
    // The covers of the card's own window: at most three.
    QVariantList shownCovers() const { return covers(coverSidePoints); }
    // The display's frame rate: the covers follow the needle at most this often
    // (0, as made: at every change).
    void setFrameRate(double framesPerSecond);
    // Whether the card is on screen (its form shown in a shown window), as the view
    // says. The song is read every second only then, and at once when it shows.
    bool shown() const { return m_shown; }
    void setShown(bool shown);
    // The expand dot: hovering shows its symbol; a click asks for the full player.
    Q_INVOKABLE void setExpandHovered(bool hovered);
    Q_INVOKABLE void expand();

Q_SIGNALS:
    void expandSymbolShownChanged();
    void showsOnAirDotChanged();
    void helpTextChanged();
    void songChanged();
    void shownChanged();
    void lookChanged();
    // The covers moved or the stations changed.
    void coversChanged();

private:
    void refreshSong();
    // Reads the song now and every second.
    void followSong();
    void coversMoved();

    const Lineup& m_lineup;
    const Tuner& m_tuner;
    const DialMotion& m_dial;
    PlayerHover& m_hover;
    std::function<void(bool)> m_setMini;
    Appearance& m_look;
    bool m_systemHasLiquidGlass;
    Song m_song;
    bool m_shown = true;
    bool m_coversStale = false;
    FramePacer* m_frames;
    TimerId m_songTimer = 0;
};
