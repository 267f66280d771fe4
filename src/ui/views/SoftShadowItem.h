#pragma once

#include <QColor>
#include <QImage>

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <algorithm>

// The blurred shadow of a rounded rectangle in one colour. The item is larger than
// the shape by `spread` (twice the blur) on every side, so the blur fades out
// inside it: lay it over the shape with margins of -spread. The blurred picture is
// made once per size.
class SoftShadowItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(SoftShadow)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY changed)
    Q_PROPERTY(double blur READ blur WRITE setBlur NOTIFY blurChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(double spread READ spread NOTIFY blurChanged)

public:
    explicit SoftShadowItem(QQuickItem* parent = nullptr);

    double radius() const { return m_radius; }
    void setRadius(double radius);
    double blur() const { return m_blur; }
    void setBlur(double blur);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    // How far the item reaches beyond the shape on each side.
    double spread() const { return std::max(m_blur, 0.0) * 2; }

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void changed();
    void blurChanged();

private:
    void refit();
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

    double m_radius = 0;
    double m_blur = 0;
    QColor m_color = Qt::black;
    QImage m_picture;
};
