#include "GrainItem.h"

#include "look/ThemePalette.h"

#include <QPainter>
#include <QPixmap>

GrainItem::GrainItem(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void GrainItem::paint(QPainter* painter)
{
    const QImage grain = Palette::makeGrainImage();
    if (grain.isNull())
        return;
    painter->drawTiledPixmap(boundingRect(), QPixmap::fromImage(grain));
}
