#pragma once

#include "look/Appearance.h"
#include "platform/time/Clock.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class ReduceMotion;

// The small radio dial shown while a station is tuned: 41 ticks, optionally the
// frequency numbers, and a needle that wanders as if searching for a station.
namespace Tuning {

inline constexpr int tickCount = 41;
inline constexpr int longTickEvery = 8;
inline constexpr int frequencyLabels[] = {88, 92, 96, 100, 104, 108};

struct Geometry {
    double width = 0;
    double height = 0;
    double labelSize = 0;  // s
    double tickZone = 0;   // l: the ticks stand on y = l
    double stroke = 0;     // m
    double inset = 0;      // o
    double usable = 0;     // w
};
Geometry geometry(double width, double height, bool numbers);

struct Tick {
    QRectF rect;
    bool isLong = false;
    double opacity = 0;  // of the ink
};
QList<Tick> ticks(const Geometry& g);

struct Label {
    QString text;
    QPointF centre;
    double size = 0;  // bold, monospaced digits
};
inline constexpr double labelOpacity = 0.6;
// Empty without numbers.
QList<Label> labels(const Geometry& g, bool numbers);

// 0 is the centre of the first tick, 1 that of the last; stands in the middle when
// motion is reduced, else wanders with t (seconds since the scale appeared).
double needlePosition(double t, bool reduceMotion);
// The needle's rounded rectangle; its corner radius is the stroke width.
QRectF needleRect(const Geometry& g, double position);
inline double glowBlurRadius(const Geometry& g) { return 3.2 * g.stroke; }
inline constexpr double glowOpacity = 0.8;

}  // namespace Tuning

// Presents one tuning scale of a given size: the view sets its size and asks for a
// frame; everything it draws comes from here. The wander is timed from the moment
// the presenter is made or restarted.
class TuningScalePresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its tuning scale")
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY geometryChanged)
    Q_PROPERTY(double height READ height WRITE setHeight NOTIFY geometryChanged)
    Q_PROPERTY(bool numbers READ numbers WRITE setNumbers NOTIFY geometryChanged)
    Q_PROPERTY(QVariantList ticks READ tickList NOTIFY geometryChanged)
    Q_PROPERTY(QVariantList labels READ labelList NOTIFY geometryChanged)
    Q_PROPERTY(double stroke READ stroke NOTIFY geometryChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(double elapsed READ elapsed NOTIFY needleChanged)
    Q_PROPERTY(double needlePosition READ needlePosition NOTIFY needleChanged)
    Q_PROPERTY(QRectF needleRect READ needleRect NOTIFY needleChanged)
    Q_PROPERTY(double needleRadius READ stroke NOTIFY geometryChanged)
    Q_PROPERTY(double glowRadius READ glowRadius NOTIFY geometryChanged)
    Q_PROPERTY(double glowOpacity READ glowOpacity CONSTANT)
    Q_PROPERTY(double labelOpacity READ labelOpacity CONSTANT)
    Q_PROPERTY(QColor ink READ ink NOTIFY colorsChanged)
    Q_PROPERTY(QColor needle READ needle NOTIFY colorsChanged)
    Q_PROPERTY(QString accessibleName READ accessibleName CONSTANT)

public:
    // Ink themeInk, needle the accent (themeInk under the Custom theme): the
    // player's colours. Reduce Motion is read from the standard store.
    explicit TuningScalePresenter(Appearance& look = Appearance::shared(), QObject* parent = nullptr);

    double width() const { return m_width; }
    void setWidth(double width);
    double height() const { return m_height; }
    void setHeight(double height);
    bool numbers() const { return m_numbers; }
    void setNumbers(bool numbers);
    Tuning::Geometry geometry() const { return Tuning::geometry(m_width, m_height, m_numbers); }
    QVariantList tickList() const;
    QVariantList labelList() const;
    double stroke() const { return geometry().stroke; }
    double glowRadius() const { return Tuning::glowBlurRadius(geometry()); }
    static double glowOpacity() { return Tuning::glowOpacity; }
    static double labelOpacity() { return Tuning::labelOpacity; }

    bool reduceMotion() const { return m_reduceMotion; }
    // Whether the view should keep asking for frames.
    bool animates() const { return !m_reduceMotion; }
    double elapsed() const { return m_elapsed; }
    double needlePosition() const { return Tuning::needlePosition(m_elapsed, m_reduceMotion); }
    QRectF needleRect() const { return Tuning::needleRect(geometry(), needlePosition()); }

    QColor ink() const;
    QColor needle() const;
    // Colours of the scale's own instead of the theme's (full screen draws it white
    // with its accent on the dark); an invalid colour gives back the theme's.
    void setColors(const QColor& ink, const QColor& needle);
    static QString accessibleName() { return QStringLiteral("Tuning"); }

    // A new frame: the needle moves to where it stands now.
    Q_INVOKABLE void frame();
    // The scale reappeared: the wander starts again from t = 0.
    Q_INVOKABLE void restart();

Q_SIGNALS:
    void geometryChanged();
    void reduceMotionChanged();
    void needleChanged();
    void colorsChanged();

private:
    Appearance& m_look;
    QColor m_ink;
    QColor m_needle;
    ReduceMotion* m_motion = nullptr;
    double m_width = 0;
    double m_height = 0;
    bool m_numbers = false;
    bool m_reduceMotion = false;
    EpochSeconds m_start = 0;
    double m_elapsed = 0;
};
