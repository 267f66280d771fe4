#pragma once

#include "look/Appearance.h"
#include "presenters/player/MiniPlayerExpandDot.h"
#include "presenters/player/MiniPlayerSong.h"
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
// player (`expandDot`), the on-air dot while live and two lines for the song
// under the cover (`song`).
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
    Q_PROPERTY(MiniPlayerExpandDot* expandDot READ expandDot CONSTANT)
    Q_PROPERTY(MiniPlayerSong* song READ song CONSTANT)
    Q_PROPERTY(double borderWidth READ borderWidth CONSTANT)
    Q_PROPERTY(double coverOutlineWidth READ coverOutlineWidth CONSTANT)
    Q_PROPERTY(QVariantList shownCovers READ shownCovers NOTIFY coversChanged)
    Q_PROPERTY(bool showsOnAirDot READ showsOnAirDot NOTIFY showsOnAirDotChanged)
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    Q_PROPERTY(QString helpText READ helpText NOTIFY helpTextChanged)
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

    // `setMini` asks for the player's form; the expand dot asks for the full player.
    MiniPlayerPresenter(const Lineup& lineup, const Tuner& tuner, const DialMotion& dial, PlayerHover& hover,
                        std::function<void(bool mini)> setMini, Appearance& look = Appearance::shared(),
                        bool systemHasLiquidGlass = SystemVersion::hasLiquidGlass(), QObject* parent = nullptr);

    // ----- Pure rules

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
    MiniPlayerExpandDot* expandDot() const { return m_expandDot; }
    MiniPlayerSong* song() const { return m_song; }
    bool showsOnAirDot() const { return m_tuner.isLive(); }
    QString helpText() const { return m_lineup.focusedStation().name; }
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

Q_SIGNALS:
    void showsOnAirDotChanged();
    void helpTextChanged();
    void shownChanged();
    void lookChanged();
    // The covers moved or the stations changed.
    void coversChanged();

private:
    void coversMoved();

    const Lineup& m_lineup;
    const Tuner& m_tuner;
    const DialMotion& m_dial;
    Appearance& m_look;
    bool m_systemHasLiquidGlass;
    MiniPlayerExpandDot* m_expandDot;
    MiniPlayerSong* m_song;
    bool m_shown = true;
    bool m_coversStale = false;
    FramePacer* m_frames;
};
