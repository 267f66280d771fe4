/*
 * Paints two discs, each with a shadow, a white face and a thin dark ring, at fixed positions in
 * points.
 */
#include "FingertipsItem.h"

#include <QPainter>
#include <QPainterPath>

#include <utility>

FingertipsItem::FingertipsItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setImplicitSize(pairWidth, pictureHeight);
}

void FingertipsItem::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    // Centres the discs in the pair's box: 26/2 − 20/2 = 3, so the first disc's top is at 6 and
    // the second's at 0. The first disc's shadow ends at 6 + 2 + 20 = 28, the picture's height.
    const double top = pairHeight / 2 - discSide / 2;
    for (const auto& [x, y] : {std::pair{0.0, top + discDrop}, std::pair{secondDiscX, top - discDrop}}) {
        const QRectF disc(x, y, discSide, discSide);
        painter->setBrush(QColor::fromRgbF(0, 0, 0, 0.2f));
        painter->drawEllipse(disc.translated(0, shadowDrop));
        // The edge lies inside the disc, over the shadow, as a border does.
        const QRectF inside = disc.adjusted(1, 1, -1, -1);
        QPainterPath edge;
        // The ring is the whole disc less the face, so the translucent ring never blends over the
        // white.
        edge.addEllipse(disc);
        QPainterPath face;
        face.addEllipse(inside);
        painter->setBrush(QColor::fromRgbF(1, 1, 1, 0.88f));
        painter->drawPath(face);
        painter->setBrush(QColor::fromRgbF(0, 0, 0, 0.35f));
        painter->drawPath(edge.subtracted(face));
    }
}
