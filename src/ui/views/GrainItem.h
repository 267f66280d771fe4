#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The shared grain tile repeated over the whole item at its own opacity: a block of
// tiles, made once per pixel ratio, laid side by side as image nodes, so no picture
// the item's size is painted or kept (full screen's first frame paints no
// screen-sized picture for it).
class GrainItem : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(Grain)

public:
    // The block's side in points: a whole number of tiles, so the blocks join unseen.
    static constexpr int blockSide = 512;

    explicit GrainItem(QQuickItem* parent = nullptr);

    // The block at a pixel ratio: the tile repeated from its top left corner, as a
    // painter tiles it over a larger area. Made on first use and kept; main thread.
    static QImage block(double ratio);
    // Draws the block at a pixel ratio, on any thread (a megabyte at 1×, written for
    // the first time: a stretch of its own), to be kept with `keepBlock`.
    static QImage drawBlock(double ratio);
    // Keeps a block drawn ahead, unless one is kept for its ratio already. Main thread.
    static void keepBlock(double ratio, const QImage& block);

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
};
