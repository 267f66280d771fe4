/*
 * Paints the roll marker with QPainter in two passes. Each pass fills the presenter's shape on a
 * canvas of the item's size, blurs it, draws it, then fills the shape again in the fill colour on
 * top. The first pass blurs the fill by the glow deviation, the second the edge colour by the edge
 * deviation, so the second shape fill covers the inner half of the edge's blur.
 */
#include "RollMarkerItem.h"

#include "look/ImageEffects.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

#include <cmath>

namespace {

// The shape filled in a colour and blurred like a gaussian of this deviation (in
// points), on a canvas of the item's size: what lies beyond the item is cut off.
QImage shadow(const QPainterPath& shape, QSizeF size, const QColor& colour, double deviation, double ratio)
{
    // Rounded up so a fractional size such as 20.5 × 10.2 points still gets a 21 × 11 point
    // canvas.
    QImage canvas = ImageEffects::newCanvas(QSize(int(std::ceil(size.width())), int(std::ceil(size.height()))), ratio);
    if (canvas.isNull())
        return canvas;
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(shape, colour);
    }
    // The deviation is in points, so it is scaled to pixels: 3 points at ratio 2 blur by 6 pixels.
    return ImageEffects::blurred(canvas, deviation * ratio, ImageEffects::Edge::Empty);
}

} // namespace

RollMarkerItem::RollMarkerItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
}

void RollMarkerItem::setPresenter(RollMarkerPresenter* presenter)
{
    if (presenter == m_presenter)
        return;
    m_presenter = presenter;
    update();
    Q_EMIT presenterChanged();
}

void RollMarkerItem::paint(QPainter* painter)
{
    const QSizeF size(width(), height());
    if (!m_presenter || size.isEmpty())
        return;
    // Before the item is in a window, one pixel per point.
    const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QPainterPath shape = RollMarkerPresenter::shape(size);
    const QColor fill = m_presenter->fill();
    const QRectF area(QPointF(0, 0), size);
    painter->setRenderHint(QPainter::Antialiasing);
    for (const auto& [colour, deviation] : {std::pair{fill, RollMarkerPresenter::glowDeviation},
                                            std::pair{m_presenter->edge(), RollMarkerPresenter::edgeDeviation}}) {
        const QImage blurred = shadow(shape, size, colour, deviation, ratio);
        // The image is sized in pixels, and dividing by the ratio draws it at the item's size in
        // points.
        painter->drawImage(QRectF(area.topLeft(), QSizeF(blurred.size()) / ratio), blurred);
        painter->fillPath(shape, fill);
    }
}
