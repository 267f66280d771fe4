#pragma once

#include "look/Appearance.h"
#include "look/RGB.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class PlayerHover;
class DialMotion;
class Speakers;

// The player's small controls keep their drawn size in the layout while clicks and
// hovering count `h` points beyond their left and right edges and `v` above and below.
struct HitPadding {
    double h = 0;
    double v = 0;
    bool operator==(const HitPadding&) const = default;
};

namespace TitleBarLook {

inline constexpr double height = 20;
inline constexpr double spacing = 12;
inline constexpr double sidePadding = 3;
inline constexpr double dotsTrailingPadding = 2;
inline constexpr double dialTrailingPadding = 4;
inline constexpr double dotSize = 12;
inline constexpr double dotSpacing = 7;
inline constexpr double iconSize = 14;
inline constexpr double iconSymbolSize = 10.5;
inline constexpr double volumeTrack = 56;
inline constexpr double volumeGap = 5;

HitPadding windowDotPadding(bool onArt);
HitPadding titleIconPadding();
HitPadding dialSwitchPadding();
HitPadding speakerKeyPadding();
// A padding as the views take it: width = h, height = v.
inline QSizeF hitSize(HitPadding padding) { return QSizeF(padding.h, padding.v); }
// The rectangle that takes clicks for a control drawn in `drawn`.
QRectF hitRect(const QRectF& drawn, HitPadding padding);
bool hits(const QRectF& drawn, HitPadding padding, QPointF point);

enum class Dot { Close, Minimise, FullScreen };
struct WindowDot {
    Dot dot;
    RGB colour;
    QString symbol;
    QString help;
};
// Left to right.
const QList<WindowDot>& windowDots();

// The symbol's size inside a window dot, by its name.
double dotSymbolSize(const QString& symbol);
QColor dotOutline(bool onArt, ThemeStyle theme, const QColor& themeEdge);
double dotOutlineWidth(bool onArt, ThemeStyle theme);
QColor dotShadow(bool onArt);
inline constexpr double dotShadowRadius = 1.5;
inline constexpr double dotShadowDrop = 0.5;
QColor dotSymbolColour();

// The AirPlay key shows while there are speakers or AirPlay is on.
bool showsAirPlay(bool hasSpeakers, bool airPlayOn);
// An active title-bar symbol is drawn in the accent and bold, else in ink.
QColor titleIconColour(bool active, const QColor& accent, const QColor& ink);

// The accent of the logo word and active symbols (the Custom theme's own accent).
QColor accent(const Appearance& look);

} // namespace TitleBarLook

// The top row of the full player: window dots, dice, AirPlay, shuffle, volume, the
// dial's name and the logo. The row is the panel's drag handle.
class TitleBarPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the player's scene")
    Q_PROPERTY(double height READ height CONSTANT)
    Q_PROPERTY(double spacing READ spacing CONSTANT)
    Q_PROPERTY(double sidePadding READ sidePadding CONSTANT)
    Q_PROPERTY(double dotsTrailingPadding READ dotsTrailingPadding CONSTANT)
    Q_PROPERTY(double dialTrailingPadding READ dialTrailingPadding CONSTANT)
    Q_PROPERTY(double dotSpacing READ dotSpacing CONSTANT)
    Q_PROPERTY(double dotSize READ dotSize CONSTANT)
    Q_PROPERTY(double iconSize READ iconSize CONSTANT)
    Q_PROPERTY(double iconSymbolSize READ iconSymbolSize CONSTANT)
    Q_PROPERTY(QSizeF dotHitPadding READ dotHitPadding CONSTANT)
    Q_PROPERTY(QSizeF iconHitPadding READ iconHitPadding CONSTANT)
    Q_PROPERTY(bool dotsHover READ dotsHover WRITE setDotsHover NOTIFY changed)
    Q_PROPERTY(bool showsAirPlay READ showsAirPlay NOTIFY changed)
    Q_PROPERTY(bool airPlayActive READ airPlayActive NOTIFY changed)
    Q_PROPERTY(QColor airPlayColour READ airPlayColour NOTIFY changed)
    Q_PROPERTY(bool showsVolume READ showsVolume NOTIFY changed)
    Q_PROPERTY(QColor ink READ ink NOTIFY changed)
    Q_PROPERTY(QColor accent READ accent NOTIFY changed)
    Q_PROPERTY(QColor dotOutline READ dotOutline NOTIFY changed)
    Q_PROPERTY(double dotOutlineWidth READ dotOutlineWidth NOTIFY changed)
    Q_PROPERTY(QVariantList dots READ dots CONSTANT)
    Q_PROPERTY(QColor dotSymbolColour READ dotSymbolColour CONSTANT)

public:
    TitleBarPresenter(const Speakers& speakers, DialMotion& dial, PlayerHover& hover,
                      Appearance& look = Appearance::shared(), QObject* parent = nullptr);

    static double height() { return TitleBarLook::height; }
    static double spacing() { return TitleBarLook::spacing; }
    static double sidePadding() { return TitleBarLook::sidePadding; }
    static double dotsTrailingPadding() { return TitleBarLook::dotsTrailingPadding; }
    static double dialTrailingPadding() { return TitleBarLook::dialTrailingPadding; }
    static double dotSpacing() { return TitleBarLook::dotSpacing; }
    static double dotSize() { return TitleBarLook::dotSize; }
    // The symbol keys (dice, AirPlay): their side and their symbol's size.
    static double iconSize() { return TitleBarLook::iconSize; }
    static double iconSymbolSize() { return TitleBarLook::iconSymbolSize; }
    // The window dots' and the symbol keys' reach beyond their edges, as width = h and
    // height = v (see HitPadding).
    static QSizeF dotHitPadding() { return TitleBarLook::hitSize(TitleBarLook::windowDotPadding(false)); }
    static QSizeF iconHitPadding() { return TitleBarLook::hitSize(TitleBarLook::titleIconPadding()); }

    // The pointer over the dots: their symbols show.
    bool dotsHover() const;
    void setDotsHover(bool hover);
    bool showsAirPlay() const;
    bool airPlayActive() const;
    QColor airPlayColour() const;
    bool showsVolume() const;
    QColor ink() const;
    QColor accent() const;
    // The dots on the panel (the mini player's cover draws its own).
    QColor dotOutline() const;
    double dotOutlineWidth() const;

    // The three window dots, left to right: "colour", "symbol", "help", "symbolSize".
    static QVariantList dots();
    static QColor dotSymbolColour() { return TitleBarLook::dotSymbolColour(); }

    Q_INVOKABLE static QString diceSymbol() { return QStringLiteral("die.face.5"); }
    Q_INVOKABLE static QString diceHelp() { return QStringLiteral("Random station (R). Again while it rolls: faster"); }
    Q_INVOKABLE static QString airPlaySymbol() { return QStringLiteral("airplay.audio"); }
    Q_INVOKABLE static QString airPlayHelp() { return QStringLiteral("Speakers: choose where Music plays"); }

    // The dots' actions; the player root answers the requests.
    Q_INVOKABLE void pressDot(int dot);
    Q_INVOKABLE void rollDice();

Q_SIGNALS:
    void changed();
    void closeRequested();
    void miniRequested(bool mini);
    void fullScreenRequested();

private:
    const Speakers& m_speakers;
    DialMotion& m_dial;
    PlayerHover& m_hover;
    Appearance& m_look;
};
