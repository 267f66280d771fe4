/*
 * Declares a QML item whose five properties all notify through one changed() signal, so a binding
 * on any of them is read again after a change to any. The private assign() template stores each
 * value and repaints.
 */
#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The colour picker's two shapes, filled and outlined: a gradient stop's marker,
// or the arrow beside the hue bar (mirrored to point left). Their geometry is
// PickerControls'.
class PickerShapeItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(PickerShape)
    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY changed)
    Q_PROPERTY(bool mirrored READ mirrored WRITE setMirrored NOTIFY changed)
    Q_PROPERTY(QColor fill READ fill WRITE setFill NOTIFY changed)
    Q_PROPERTY(QColor stroke READ stroke WRITE setStroke NOTIFY changed)
    Q_PROPERTY(double strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY changed)

public:
    // RampStop is the default kind; mirrored is passed to the shape only for Arrow.
    enum class Kind { RampStop, Arrow };
    Q_ENUM(Kind)

    explicit PickerShapeItem(QQuickItem* parent = nullptr);

    Kind kind() const { return m_kind; }
    void setKind(Kind kind);
    bool mirrored() const { return m_mirrored; }
    void setMirrored(bool mirrored);
    QColor fill() const { return m_fill; }
    void setFill(const QColor& fill);
    QColor stroke() const { return m_stroke; }
    void setStroke(const QColor& stroke);
    double strokeWidth() const { return m_strokeWidth; }
    void setStrokeWidth(double width);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void changed();

private:
    template <typename T>
    void assign(T& field, const T& value);

    Kind m_kind = Kind::RampStop;
    bool m_mirrored = false;
    QColor m_fill = Qt::white;
    // The stroke starts transparent and zero wide, so a new shape is only filled until both are
    // set.
    QColor m_stroke = Qt::transparent;
    double m_strokeWidth = 0;
};
