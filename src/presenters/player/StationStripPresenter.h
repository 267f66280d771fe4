#pragma once

#include "look/Appearance.h"
#include "look/CoverStyle.h"
#include "platform/time/Clock.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class FramePacer;
class QMimeData;
class DialMotion;
class Lineup;
class StationArt;
class Tuner;
struct Station;

// The middle of the player: the current dial's stations as square covers sliding
// past a fixed needle, the name of the station under the needle with its on-air dot,
// and the swipe tip's lean (the dice's roll marker over it has a presenter of its
// own). The formulas are static and pure; an instance follows the radio and the look
// model and hands a view what to draw.
class StationStripPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the player's scene")
    Q_PROPERTY(QVariantList covers READ covers NOTIFY coversChanged)
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY widthChanged)
    Q_PROPERTY(QString focusedName READ focusedName NOTIFY focusedNameChanged)
    Q_PROPERTY(bool showsOnAirDot READ showsOnAirDot NOTIFY showsOnAirDotChanged)
    Q_PROPERTY(bool still READ still WRITE setStill NOTIFY stillChanged)
    Q_PROPERTY(bool swipeTipWanted READ swipeTipWanted WRITE setSwipeTipWanted NOTIFY swipeTipChanged)
    Q_PROPERTY(bool swipeTipResting READ swipeTipResting WRITE setSwipeTipResting NOTIFY swipeTipChanged)
    Q_PROPERTY(bool swipeTipPlays READ swipeTipPlays NOTIFY swipeTipPlaysChanged)
    Q_PROPERTY(double lean READ lean WRITE setLean NOTIFY leanChanged)
    Q_PROPERTY(QColor edgeColor READ edgeColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor keyShadowColor READ keyShadowColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor offCoverColor READ offCoverColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor onAirColor READ onAirColor CONSTANT)
    Q_PROPERTY(QString dropHelp READ dropHelp CONSTANT)
    Q_PROPERTY(double rowHeight READ rowHeightPoints CONSTANT)
    Q_PROPERTY(double rowSpacing READ rowSpacingPoints CONSTANT)
    Q_PROPERTY(double coverAreaHeight READ coverAreaHeightPoints CONSTANT)
    Q_PROPERTY(double coverSize READ coverSizePoints CONSTANT)
    Q_PROPERTY(double coverCornerRadius READ coverCornerRadiusPoints CONSTANT)
    Q_PROPERTY(double shadowOffset READ shadowOffsetPoints CONSTANT)
    Q_PROPERTY(double nameLineHeight READ nameLineHeightPoints CONSTANT)
    Q_PROPERTY(double nameFontSize READ nameFontSizePoints CONSTANT)
    Q_PROPERTY(double onAirDotSize READ onAirDotSizePoints CONSTANT)
    Q_PROPERTY(double onAirCoreSize READ onAirCoreSizePoints CONSTANT)
    Q_PROPERTY(double onAirHaloOpacity READ onAirHaloOpacityValue CONSTANT)
    Q_PROPERTY(int onAirMilliseconds READ onAirMilliseconds CONSTANT)

public:
    // ----- Fixed sizes, in points

    static constexpr double rowHeight = 110;
    static constexpr double rowSpacing = 5;
    static constexpr double coverAreaHeight = 88;
    static constexpr double coverSize = 84;
    static constexpr double coverCornerRadius = 5;
    static constexpr double shadowOffset = 2;       // right and down
    static constexpr double nameLineHeight = 15;
    static constexpr double nameFontSize = 12;      // bold, one line
    static constexpr double powerSymbolSize = 22;   // semibold, white at powerSymbolOpacity
    static constexpr double powerSymbolOpacity = 0.85;
    static constexpr double initialsFontSize = 20;  // black weight
    static constexpr double onAirDotSize = 11;
    static constexpr double onAirCoreSize = 6;
    static constexpr double onAirHaloOpacity = 0.25;
    static constexpr double onAirPeriod = 0.7;      // seconds per blink phase

    // Covers this far from the needle or farther are not drawn: five show while the
    // needle rests on a station, six while it stands near the middle between two.
    static constexpr double drawnLimit = 2.6;
    // Nearer than this a cover is the centre one: heavy outline, hard shadow, drops.
    static constexpr double centreLimit = 0.5;

    // ----- One cover's numbers, from d, its signed distance in stations from the
    // needle (negative to the left), or a = |d|

    static bool isDrawn(double a) { return a < drawnLimit; }
    static bool isCentre(double a) { return a < centreLimit; }
    static double coverScale(double a);
    static double coverOpacity(double a);
    static double coverSaturation(double a);
    // Horizontal distance of the cover's centre from the needle; the first step is
    // wider than the following ones.
    static double coverOffset(double d);
    static double coverZ(double a) { return -a; }
    static double outlineWidth(double a) { return isCentre(a) ? 1.8 : 1.2; }
    static double shadowOpacity(double a) { return isCentre(a) ? 1 : 0; }

    // Everything a view needs for one drawn cover of an area w × h.
    struct CoverLayout {
        int index = 0;        // in the radio's station list
        double d = 0;
        double a = 0;
        QPointF centre;       // of the unscaled 84-pt square
        double scale = 1;
        double opacity = 1;
        double saturation = 1;
        double z = 0;
        double outlineWidth = 1.2;
        double shadowOpacity = 0;
        bool isCentre = false;
        // Where the drawn (scaled) cover stands: its tap area.
        QRectF hitRect() const;
    };
    // The covers to draw for these distances (one per station, in list order), in list
    // order; stations at or beyond the limit are left out.
    static QList<CoverLayout> layoutCovers(const QList<double>& offsets, double width,
                                           double height = coverAreaHeight);
    // The station whose drawn cover lies on top at a point, if any.
    static std::optional<int> coverAt(const QList<CoverLayout>& covers, QPointF point);

    // ----- A cover's picture

    enum class CoverContent {
        Power,     // the placeholder: the off-cover fill and the power symbol
        Picture,
        Initials,  // no picture: the panel gradient and the station's initials
    };
    static CoverContent coverContent(const Station& station, CoverStyle appDefault);
    // The picture the station's cover style chooses, else the mosaic; null when absent.
    static QImage coverPicture(const Station& station, CoverStyle appDefault);
    static QString powerSymbol() { return QStringLiteral("power"); }
    // The centre cover's help text; Ctrl+V is the paste key here.
    static QString dropHelp() { return QStringLiteral("Drop or paste (Ctrl+V) an image to set this station's cover"); }

    // ----- The on-air dot: every dot blinks in the same phase, from absolute time

    // The number of whole blink periods of this length (seconds) since 2001-01-01
    // 00:00:00 UTC; 0 for a date or period it cannot count with. Full screen blinks
    // at its own period, the player at onAirPeriod.
    static qint64 onAirPhase(EpochSeconds date, double period);
    // 1 in an odd phase, 0.35 in an even one.
    static double onAirOpacity(EpochSeconds date, double period = onAirPeriod);

    // ----- The swipe tip

    // Whether the tip plays over the strip, tested in the order of its inputs.
    static bool swipeTipActive(bool wanted, bool resting, int stationCount, bool rolling);

    // ----- The presenter

    StationStripPresenter(const Lineup& lineup, const Tuner& tuner, DialMotion& dial, StationArt& art,
                          Appearance& look = Appearance::shared(), QObject* parent = nullptr);

    // The display's frame rate: the covers follow the needle at most this often
    // (0, as made: at every change).
    void setFrameRate(double framesPerSecond);

    // Called before a tap on a side cover turns the dial: the swipe tip counts as
    // learned. The application sets it (the tip lives outside the core).
    void setOnLearned(std::function<void()> learned) { m_onLearned = std::move(learned); }

    // The fixed sizes as the views read them.
    static double rowHeightPoints() { return rowHeight; }
    static double rowSpacingPoints() { return rowSpacing; }
    static double coverAreaHeightPoints() { return coverAreaHeight; }
    static double coverSizePoints() { return coverSize; }
    static double coverCornerRadiusPoints() { return coverCornerRadius; }
    static double shadowOffsetPoints() { return shadowOffset; }
    static double nameLineHeightPoints() { return nameLineHeight; }
    static double nameFontSizePoints() { return nameFontSize; }
    static double onAirDotSizePoints() { return onAirDotSize; }
    static double onAirCoreSizePoints() { return onAirCoreSize; }
    static double onAirHaloOpacityValue() { return onAirHaloOpacity; }
    static int onAirMilliseconds();

    QVariantList covers() const { return m_coverList; }
    const QList<CoverLayout>& coverLayouts() const { return m_covers; }
    double width() const { return m_width; }
    void setWidth(double width);
    QString focusedName() const { return m_focusedName; }
    bool showsOnAirDot() const { return m_showsOnAirDot; }
    bool still() const { return m_still; }
    void setStill(bool still);
    bool swipeTipWanted() const { return m_tipWanted; }
    void setSwipeTipWanted(bool wanted);
    bool swipeTipResting() const { return m_tipResting; }
    void setSwipeTipResting(bool resting);
    // The tip animates the strip: active and Reduce Motion off.
    bool swipeTipPlays() const { return m_tipPlays; }
    // The animation's current lean; it moves the covers only while the tip plays.
    double lean() const { return m_lean; }
    void setLean(double lean);

    QColor edgeColor() const;
    QColor keyShadowColor() const;
    QColor offCoverColor() const;
    QColor onAirColor() const;

    Q_INVOKABLE double onAirOpacityNow() const { return onAirOpacity(Clock::shared().now()); }
    // A tap on the cover of the station at index: side covers turn the dial to it.
    Q_INVOKABLE void tapCover(int index);
    // Only the centre cover takes dropped pictures.
    Q_INVOKABLE bool acceptsDrop(int index) const;
    // A picture dropped on the centre cover: the radio makes it the station's cover.
    // Whether it took it.
    bool dropCover(const QMimeData& data);

Q_SIGNALS:
    void coversChanged();
    void widthChanged();
    void focusedNameChanged();
    void showsOnAirDotChanged();
    void stillChanged();
    void swipeTipChanged();
    void swipeTipPlaysChanged();
    void leanChanged();
    void colorsChanged();

private:
    void refresh();
    // Asks for the covers to be laid out anew, at the next frame.
    void relayout();
    void layOut();

    const Lineup& m_lineup;
    const Tuner& m_tuner;
    DialMotion& m_dial;
    StationArt& m_art;
    Appearance& m_look;
    std::function<void()> m_onLearned;
    double m_width = 0;
    bool m_still = false;
    bool m_tipWanted = false;
    bool m_tipResting = false;
    bool m_tipPlays = false;
    double m_lean = 0;
    QString m_focusedName;
    bool m_showsOnAirDot = false;
    QList<CoverLayout> m_covers;
    QVariantList m_coverList;
    FramePacer* m_frames;
};
