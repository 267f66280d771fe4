/*
 * Covers an item with grain through the Qt Quick scene graph. One square block of grain per device
 * pixel ratio is drawn from the palette's grain image and kept in a cache shared by every item.
 * Each item's node holds one texture made from that block and lays a grid of image nodes over the
 * item. Edge tiles show only the block's top-left part. The node is rebuilt only when the ratio or
 * size changes, which geometryChange asks for.
 */
#include "GrainItem.h"

#include "look/ThemePalette.h"

#include <QHash>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

#include <cmath>

namespace {

// The blocks' one texture, and the window's pixel ratio and item size it was laid for.
class GrainNode final : public QSGNode {
public:
    // The node owns the texture; the tiles are told not to, so it is deleted once, here.
    ~GrainNode() override { delete texture; }

    QSGTexture* texture = nullptr;
    double ratio = 0;
    QSizeF size;
};

} // namespace

GrainItem::GrainItem(QQuickItem* parent) : QQuickItem(parent)
{
    // Without this flag updatePaintNode is never called.
    setFlag(ItemHasContents, true);
}

namespace {

// Main thread only (the scene graph's sync); one per ratio.
QHash<qint64, QImage>& blocks()
{
    static QHash<qint64, QImage> kept;
    return kept;
}

qint64 ratioKey(double ratio)
{
    // Ratios are keyed to thousandths: 1.25 becomes 1250.
    return std::llround(ratio * 1000);
}

} // namespace

QImage GrainItem::block(double ratio)
{
    if (const auto found = blocks().constFind(ratioKey(ratio)); found != blocks().cend())
        return *found;
    const QImage made = drawBlock(ratio);
    // A failed draw is not kept, so the next ask tries again.
    if (!made.isNull())
        blocks().insert(ratioKey(ratio), made);
    return made;
}

QImage GrainItem::drawBlock(double ratio)
{
    const QImage grain = Palette::makeGrainImage();
    // The side in pixels is rounded up; the pixel ratio set below makes the painter work in
    // points, so the fill covers blockSide points.
    const int side = int(std::ceil(blockSide * ratio));
    QImage made(side, side, QImage::Format_ARGB32_Premultiplied);
    if (grain.isNull() || made.isNull())
        return {};
    made.setDevicePixelRatio(ratio);
    made.fill(Qt::transparent);
    // Tiled as a painter tiles a picture, with an image brush: pixmaps are for the
    // main thread only.
    QPainter painter(&made);
    painter.fillRect(QRectF(0, 0, blockSide, blockSide), QBrush(grain));
    painter.end();
    return made;
}

void GrainItem::keepBlock(double ratio, const QImage& block)
{
    // A block made elsewhere is kept only if none is kept for that ratio yet: the first one wins.
    if (!block.isNull() && !blocks().contains(ratioKey(ratio)))
        blocks().insert(ratioKey(ratio), block);
}

void GrainItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A move alone leaves the tiles as they are.
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QSGNode* GrainItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    auto* node = static_cast<GrainNode*>(old);
    if (width() <= 0 || height() <= 0 || !window()) {
        // Returning null takes the node out of the scene graph.
        delete node;
        return nullptr;
    }
    const double ratio = window()->effectiveDevicePixelRatio();
    if (node && node->ratio == ratio && node->size == size())
        return node;
    if (!node)
        node = new GrainNode;
    // A size change alone reuses the texture and only lays the tiles again.
    if (node->ratio != ratio || !node->texture) {
        const QImage image = block(ratio);
        if (image.isNull()) {
            delete node;
            return nullptr;
        }
        delete node->texture;
        node->texture = window()->createTextureFromImage(image);
        node->ratio = ratio;
    }
    node->size = size();
    // The old tiles are removed and deleted before the new grid is laid.
    while (QSGNode* child = node->firstChild()) {
        node->removeChildNode(child);
        delete child;
    }
    const QSizeF texture = node->texture->textureSize();
    for (double y = 0; y < height(); y += blockSide) {
        for (double x = 0; x < width(); x += blockSide) {
            const QRectF rect(x, y, std::min<double>(blockSide, width() - x), std::min<double>(blockSide, height() - y));
            QSGImageNode* tile = window()->createImageNode();
            tile->setTexture(node->texture);
            tile->setOwnsTexture(false);
            // Nearest filtering keeps each grain pixel sharp instead of blurred.
            tile->setFiltering(QSGTexture::Nearest);
            tile->setRect(rect);
            // The source rectangle shrinks with the tile, so a tile 40% of a block wide shows the
            // texture's left 40% unstretched.
            tile->setSourceRect(QRectF(0, 0, texture.width() * rect.width() / blockSide,
                                       texture.height() * rect.height() / blockSide));
            tile->setFlag(QSGNode::OwnedByParent, true);
            node->appendChildNode(tile);
        }
    }
    return node;
}
