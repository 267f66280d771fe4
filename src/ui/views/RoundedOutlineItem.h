#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A rounded rectangle's outline drawn inside its edge, solid or dashed (dash and gap
// in the item's units, flat ends). Qt Quick's own borders cannot dash.
class RoundedOutlineItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(RoundedOutline)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(double lineWidth READ lineWidth WRITE setLineWidth NOTIFY changed)
    Q_PROPERTY(double dash READ dash WRITE setDash NOTIFY changed)
    Q_PROPERTY(double gap READ gap WRITE setGap NOTIFY changed)

public:
    explicit RoundedOutlineItem(QQuickItem* parent = nullptr);

    double radius() const { return m_radius; }
    void setRadius(double radius);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width);
    // 0: a solid line.
    double dash() const { return m_dash; }
    void setDash(double dash);
    double gap() const { return m_gap; }
    void setGap(double gap);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void changed();

private:
    template <typename T>
    void assign(T& field, const T& value);

    double m_radius = 0;
    QColor m_color = Qt::white;
    double m_lineWidth = 1;
    double m_dash = 0;
    double m_gap = 0;
};
