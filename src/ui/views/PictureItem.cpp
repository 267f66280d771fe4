/*
 * Paints an image scaled to cover its item. Setting the image or the saturation drops the cached
 * m_shown, which paint() rebuilds on demand; the corner radius only repaints. paintFilled() does
 * the cover scaling and clipping, and it can be called without the item.
 */
#include "PictureItem.h"

#include "look/ImageEffects.h"

#include <QPainter>
#include <QPainterPath>

PictureItem::PictureItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
}

void PictureItem::setImage(const QImage& image)
{
    // Images that share a cache key count as the same and change nothing.
    if (image.cacheKey() == m_image.cacheKey())
        return;
    m_image = image;
    m_shown = QImage();
    update();
    Q_EMIT changed();
}

void PictureItem::setSaturation(double saturation)
{
    if (saturation == m_saturation)
        return;
    m_saturation = saturation;
    m_shown = QImage();
    update();
    Q_EMIT changed();
}

void PictureItem::setCornerRadius(double radius)
{
    if (radius == m_cornerRadius)
        return;
    m_cornerRadius = radius;
    update();
    Q_EMIT changed();
}

void PictureItem::paint(QPainter* painter)
{
    if (m_image.isNull())
        return;
    // A saturation of 1 or more shows the image itself. Below 1, a desaturated copy is made once
    // and reused.
    if (m_shown.isNull())
        m_shown = m_saturation < 1 ? ImageEffects::saturated(m_image, m_saturation) : m_image;
    paintFilled(*painter, QRectF(0, 0, width(), height()), m_shown, m_cornerRadius);
}

void PictureItem::paintFilled(QPainter& painter, const QRectF& rect, const QImage& picture, double cornerRadius)
{
    if (picture.isNull() || rect.isEmpty())
        return;
    const QSizeF source = picture.size();
    // The larger scale covers the rect. For example, a 200×100 image in a 50×50 rect scales by 0.5
    // to 100×50, so 25 points spill past each side and are clipped.
    const double scale = std::max(rect.width() / source.width(), rect.height() / source.height());
    const QSizeF drawn = source * scale;
    const QRectF target(rect.center().x() - drawn.width() / 2, rect.center().y() - drawn.height() / 2,
                        drawn.width(), drawn.height());
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (cornerRadius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(rect, cornerRadius, cornerRadius);
        painter.setClipPath(clip, Qt::IntersectClip);
    } else {
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    painter.drawImage(target, picture);
    painter.restore();
}
