/*
 * Paints the presenter's picture into a Qt Quick item, clipped to a rounded rectangle. The picture
 * is rendered lazily in paint and dropped by invalidate whenever the width, height or presenter
 * changes or the presenter signals a change. A repaint for the corner radius alone reuses it.
 */
#include "BackdropItem.h"

#include "presenters/player/BackdropPresenter.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

#include <cmath>

BackdropItem::BackdropItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    connect(this, &QQuickItem::widthChanged, this, &BackdropItem::invalidate);
    connect(this, &QQuickItem::heightChanged, this, &BackdropItem::invalidate);
}

void BackdropItem::setPresenter(BackdropPresenter* presenter)
{
    if (presenter == m_presenter)
        return;
    // Cutting the former presenter off keeps its later changes from dropping this item's picture.
    if (m_presenter)
        disconnect(m_presenter, nullptr, this, nullptr);
    m_presenter = presenter;
    if (presenter)
        connect(presenter, &BackdropPresenter::changed, this, &BackdropItem::invalidate);
    invalidate();
    Q_EMIT changed();
}

void BackdropItem::setCornerRadius(double radius)
{
    if (radius == m_cornerRadius)
        return;
    m_cornerRadius = radius;
    // Only a repaint: the radius is applied by the clip at paint time, so the rendered picture
    // stays valid.
    update();
    Q_EMIT changed();
}

void BackdropItem::invalidate()
{
    // A null image marks the picture stale; the next paint renders a new one.
    m_picture = QImage();
    update();
}

void BackdropItem::paint(QPainter* painter)
{
    // With no presenter or an empty size nothing is drawn and the picture stays null.
    if (!m_presenter || width() <= 0 || height() <= 0)
        return;
    if (m_picture.isNull()) {
        const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
        // The size is rounded up to whole points, so 100.3 by 40 asks for 101 by 40; without a
        // window the ratio is 1.
        m_picture = m_presenter->render(QSize(int(std::ceil(width())), int(std::ceil(height()))), ratio);
    }
    const QRectF rect(0, 0, width(), height());
    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(rect, m_cornerRadius, m_cornerRadius);
    painter->setClipPath(clip);
    // The picture is drawn at its size in points from the top left, so the part rounded up past
    // the item falls outside the clip.
    painter->drawImage(QRectF(QPointF(0, 0), m_picture.deviceIndependentSize()), m_picture);
}
