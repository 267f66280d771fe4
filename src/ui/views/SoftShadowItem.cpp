#include "SoftShadowItem.h"

#include "look/ImageEffects.h"

#include <QPainter>
#include <QQuickWindow>
#include <QtMath>

#include <algorithm>
#include <cmath>

SoftShadowItem::SoftShadowItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void SoftShadowItem::setRadius(double radius)
{
    if (m_radius == radius)
        return;
    m_radius = radius;
    refit();
    Q_EMIT changed();
}

void SoftShadowItem::setBlur(double blur)
{
    if (m_blur == blur)
        return;
    m_blur = blur;
    refit();
    Q_EMIT blurChanged();
}

void SoftShadowItem::setColor(const QColor& color)
{
    if (m_color == color)
        return;
    m_color = color;
    refit();
    Q_EMIT changed();
}

void SoftShadowItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        refit();
}

void SoftShadowItem::refit()
{
    m_picture = QImage();
    update();
}

void SoftShadowItem::paint(QPainter* painter)
{
    const double spread = this->spread();
    const QRectF shapeRect = QRectF(0, 0, width(), height()).adjusted(spread, spread, -spread, -spread);
    if (shapeRect.isEmpty())
        return;
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    if (m_picture.isNull()) {
        QImage shape = ImageEffects::newCanvas(QSize(qCeil(width()), qCeil(height())), ratio);
        if (shape.isNull())
            return;
        QPainter p(&shape);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        const double radius = std::min({m_radius, shapeRect.width() / 2, shapeRect.height() / 2});
        p.drawRoundedRect(shapeRect, radius, radius);
        p.end();
        m_picture = ImageEffects::blurred(shape, ImageEffects::blurSigma(m_blur, ratio), ImageEffects::Edge::Empty);
    }
    painter->drawImage(QRectF(0, 0, m_picture.width() / ratio, m_picture.height() / ratio), m_picture);
}
