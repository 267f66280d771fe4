#pragma once

#include <QColor>
#include <QObject>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

class DialMotion;

// The pink marker over the centre cover while the dice roll: a pointer down, a
// stem and a pointer up, filled pink with a pink glow and a thin dark edge. It
// stands 8 pt over and under the strip's cover area and fades in and out.
class RollMarkerPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the player's scene")
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    Q_PROPERTY(double width READ width CONSTANT)
    Q_PROPERTY(double height READ height CONSTANT)
    Q_PROPERTY(double z READ z CONSTANT)
    Q_PROPERTY(int fadeMilliseconds READ fadeMilliseconds CONSTANT)
    Q_PROPERTY(QColor fill READ fill CONSTANT)
    Q_PROPERTY(QColor edge READ edge CONSTANT)

public:
    // In points.
    static constexpr double markerWidth = 13;
    static constexpr double markerHeight = 104;
    static constexpr double pointerHeight = 8;
    static constexpr double stemWidth = 2.5;
    // Over the covers (their z is at most 0) and under the swipe tip's fingertips.
    static constexpr double markerZ = 100;
    static constexpr double fadeSeconds = 0.25;  // ease-out
    // The glow and the edge are the shape's shadows, each blurred like a gaussian of
    // this deviation (in points): the fill's wide, the edge's narrow. Measured to draw
    // as the marker always has (a canvas's shadow blur of 5 and 0.6).
    static constexpr double glowDeviation = 3.35;
    static constexpr double edgeDeviation = 1.3;

    // A triangle from the top-left to the top-right corner to the middle of the
    // bottom edge: pointing down.
    static QPolygonF pointerShape(const QRectF& rect);
    // The marker's outline in an item of this size, centred across it: the pointer
    // down along the top edge, the stem (reaching 1 pt into each pointer) and the
    // pointer up along the bottom edge.
    static QPainterPath shape(QSizeF size);

    explicit RollMarkerPresenter(const DialMotion& dial, QObject* parent = nullptr);

    // While the dice roll.
    bool shown() const;
    static double width() { return markerWidth; }
    static double height() { return markerHeight; }
    static double z() { return markerZ; }
    static int fadeMilliseconds();
    static QColor fill();
    // The thin dark edge; the glow is the fill.
    static QColor edge();

Q_SIGNALS:
    void shownChanged();

private:
    const DialMotion& m_dial;
};
