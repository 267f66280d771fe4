#pragma once

#include "PickerModel.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class Appearance;

// The colour picker's gradient ramp (Custom theme): the gradient as the player
// draws it, the two stops' markers and chips, the selected stop's position, and
// the drag that picks and moves a stop. Lengths are in points across the ramp.
class ColorPickerRamp : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the colour picker")
    Q_PROPERTY(QImage image READ image NOTIFY changed)
    Q_PROPERTY(bool on READ on NOTIFY changed)
    Q_PROPERTY(QString positionText READ positionText NOTIFY changed)
    Q_PROPERTY(double startMarkerX READ startMarkerX NOTIFY changed)
    Q_PROPERTY(double endMarkerX READ endMarkerX NOTIFY changed)
    Q_PROPERTY(double selectionLineX READ selectionLineX NOTIFY changed)
    Q_PROPERTY(QColor startChip READ startChip NOTIFY changed)
    Q_PROPERTY(QColor endChip READ endChip NOTIFY changed)
    Q_PROPERTY(bool startSelected READ startSelected NOTIFY changed)

public:
    // The ramp takes the pointer this far beyond both of its ends.
    static constexpr double hitMargin = 6;
    static constexpr double markerWidth = 12;
    // A stop moves only after the pointer travelled more than this sideways.
    static constexpr double stopMoveThreshold = 1;

    ColorPickerRamp(PickerModel& model, Appearance& look, double width, QObject* parent = nullptr);

    QImage image() const;
    bool on() const;
    QString positionText() const;
    // The markers' left edges in the stop row, so that each centre stands at its position.
    double startMarkerX() const;
    double endMarkerX() const;
    double selectionLineX() const;
    QColor startChip() const;
    QColor endChip() const;
    bool startSelected() const { return m_model.stop() == PickerModel::Stop::Start; }

    // A position on the ramp of a point of its hit area (which starts 6 pt before it).
    double position(double x) const { return (x - hitMargin) / m_width; }
    std::optional<PickerModel::Stop> dragging() const { return m_dragging; }
    // A change of the drag, in the hit area's coordinates: the first picks the stop
    // nearer the press; one that travelled more than 1 pt sideways moves it.
    Q_INVOKABLE void drag(double startX, double x);
    Q_INVOKABLE void endDrag() { m_dragging.reset(); }

Q_SIGNALS:
    void changed();

private:
    PickerModel& m_model;
    Appearance& m_look;
    double m_width;
    std::optional<PickerModel::Stop> m_dragging;
};
