#include "StretchedPictureItem.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

StretchedPictureItem::StretchedPictureItem(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
}

void StretchedPictureItem::setImage(const QImage& image)
{
    if (image.cacheKey() == m_image.cacheKey() && image.isNull() == m_image.isNull())
        return;
    m_image = image;
    m_imageChanged = true;
    update();
    Q_EMIT imageChanged();
}

QSGNode* StretchedPictureItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    auto* node = static_cast<QSGImageNode*>(old);
    if (m_image.isNull() || width() <= 0 || height() <= 0 || !window()) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = window()->createImageNode();
        node->setOwnsTexture(true);
        m_imageChanged = true;
    }
    if (m_imageChanged) {
        node->setTexture(window()->createTextureFromImage(m_image));
        m_imageChanged = false;
    }
    // At its own size a picture is a plain copy; filtered, even at one to one, the
    // painter takes a scaled picture's slower path on a screen of a pixel ratio over 1.
    const QSize pixels = (size() * window()->effectiveDevicePixelRatio()).toSize();
    node->setFiltering(m_image.size() == pixels ? QSGTexture::Nearest : QSGTexture::Linear);
    node->setRect(boundingRect());
    return node;
}
