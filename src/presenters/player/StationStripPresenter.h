#pragma once

#include "look/Appearance.h"
#include "look/CoverStyle.h"
#include "presenters/player/OnAirDotPresenter.h"
#include "presenters/player/StationStripSizes.h"
#include "presenters/player/StripCoverSlot.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <functional>
#include <optional>

class FramePacer;
class QMimeData;
class DialMotion;
class Lineup;
class StationArt;
class Tuner;
struct Station;

// The station strip's covers: where each stands and how it looks, from d, its
// signed distance in stations from the needle (negative to the left), or a = |d|.
// Pure formulas.
namespace StripCovers {

// Covers this far from the needle or farther are not drawn: five show while the
// needle rests on a station, six while it stands near the middle between two.
inline constexpr double drawnLimit = 2.6;
// Nearer than this a cover is the centre one: heavy outline, hard shadow, drops.
inline constexpr double centreLimit = 0.5;

inline bool isDrawn(double a) { return a < drawnLimit; }
inline bool isCentre(double a) { return a < centreLimit; }
double coverScale(double a);
double coverOpacity(double a);
double coverSaturation(double a);
// Horizontal distance of the cover's centre from the needle; the first step is
// wider than the following ones.
double coverOffset(double d);
inline double coverZ(double a) { return -a; }
inline double outlineWidth(double a) { return isCentre(a) ? 1.8 : 1.2; }
inline double shadowOpacity(double a) { return isCentre(a) ? 1 : 0; }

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
QList<CoverLayout> layoutCovers(const QList<double>& offsets, double width,
                                double height = StationStripSizes::coverAreaHeight);
// The station whose drawn cover lies on top at a point, if any.
std::optional<int> coverAt(const QList<CoverLayout>& covers, QPointF point);

// ----- A cover's picture

enum class CoverContent {
    Power,     // the placeholder: the off-cover fill and the power symbol
    Picture,
    Initials,  // no picture: the panel gradient and the station's initials
};
CoverContent coverContent(const Station& station, CoverStyle appDefault);
// The picture the station's cover style chooses, else the mosaic; null when absent.
QImage coverPicture(const Station& station, CoverStyle appDefault);
inline QString powerSymbol() { return QStringLiteral("power"); }

}  // namespace StripCovers

// The middle of the player: the current dial's stations as square covers sliding
// past a fixed needle (laid out by `StripCovers`), the name of the station under
// the needle with its on-air dot, and the swipe tip's lean (the dice's roll marker
// over it has a presenter of its own). An instance follows the radio and the look
// model and hands a view what to draw; its fixed sizes and its on-air dot are parts
// of their own (`sizes`, `onAirDot`).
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
    Q_PROPERTY(QString dropHelp READ dropHelp CONSTANT)
    // Why the last picture dropped could not become the cover; empty once a few
    // seconds have passed, or at the next drop.
    Q_PROPERTY(QString refusal READ refusal NOTIFY refusalChanged)
    Q_PROPERTY(StationStripSizes* sizes READ sizes CONSTANT)
    Q_PROPERTY(OnAirDotPresenter* onAirDot READ onAirDot CONSTANT)

public:
    // The centre cover's help text; Ctrl+V is the paste key here.
    static QString dropHelp() { return QStringLiteral("Drop or paste (Ctrl+V) an image to set this station's cover"); }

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

    StationStripSizes* sizes() const { return m_sizes; }
    OnAirDotPresenter* onAirDot() const { return m_onAirDot; }

    // The drawn covers, one map each in list order (index, id, x, y, scale, opacity,
    // saturation, z, outlineWidth, shadowOpacity, isCentre, hitRect, content, and
    // initials for "initials"); `coversChanged` when what they show moved.
    QVariantList covers() const;
    // The slots the view draws the covers in, filled in the order of `covers`; the
    // rest show nothing.
    static constexpr int slotCount = 6;
    Q_INVOKABLE StripCoverSlot* coverSlot(int slot) const;
    const QList<StripCovers::CoverLayout>& coverLayouts() const { return m_covers; }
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

    // A tap on the cover of the station at index: side covers turn the dial to it.
    Q_INVOKABLE void tapCover(int index);
    // Only the centre cover takes dropped pictures.
    Q_INVOKABLE bool acceptsDrop(int index) const;
    // A picture dropped on the centre cover: the radio makes it the station's cover.
    // Whether it took it.
    bool dropCover(const QMimeData& data);
    const QString& refusal() const { return m_refusal; }
    // How long a refusal stays shown.
    static constexpr double refusalSeconds = 5;

Q_SIGNALS:
    void refusalChanged();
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
    void setRefusal(const QString& why);
    QString m_refusal;
    quint64 m_refusals = 0;  // the last refusal shown; an older one's timer clears nothing
    QList<StripCovers::CoverLayout> m_covers;
    std::array<StripCoverSlot*, slotCount> m_slots;
    StationStripSizes* m_sizes;
    OnAirDotPresenter* m_onAirDot;
    FramePacer* m_frames;
};
