/*
 * Renders a soft shadow as a CPU-made image shown through a scene-graph image node. Any change of
 * colour, blur, radius, text, font or size goes through remake, which drops the image, bumps the
 * m_made counter and schedules a repaint. The image is rebuilt in updatePaintNode, or earlier
 * through makeAhead. make draws the shape or text, then blurs it. The asynchronous makeAhead runs
 * only the blur on a worker, and m_made lets a late result be dropped. updatePaintNode uploads a
 * texture only when m_shadowChanged says the image was replaced.
 */
#include "SoftShadowItem.h"

#include "look/ImageEffects.h"
#include "platform/time/BackgroundWork.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

#include <cmath>

SoftShadowItem::SoftShadowItem(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
    // The image is drawn at the item's size, so any resize must rebuild it.
    connect(this, &QQuickItem::widthChanged, this, &SoftShadowItem::remake);
    connect(this, &QQuickItem::heightChanged, this, &SoftShadowItem::remake);
}

void SoftShadowItem::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    remake();
}

void SoftShadowItem::setBlur(double blur)
{
    if (blur == m_blur)
        return;
    m_blur = blur;
    remake();
    Q_EMIT spreadChanged();
}

void SoftShadowItem::setRadius(double radius)
{
    if (radius == m_radius)
        return;
    m_radius = radius;
    remake();
}

void SoftShadowItem::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    remake();
}

void SoftShadowItem::setFont(const QFont& font)
{
    if (font == m_font)
        return;
    m_font = font;
    remake();
}

void SoftShadowItem::remake()
{
    // A blur already running on a worker for the old inputs now carries a stale count, and its
    // result is dropped.
    ++m_made;
    m_shadow = QImage();
    m_shadowChanged = true;
    update();
    Q_EMIT changed();
}

QImage SoftShadowItem::make(QSizeF points, double ratio, const QColor& color, double blur, double radius,
                            const QString& text, const QFont& font)
{
    const QImage canvas = drawn(points, ratio, color, blur, radius, text, font);
    // With no blur or nothing drawn, the unblurred canvas, possibly null, is returned as it is.
    return blur > 0 && !canvas.isNull() ? blurred(canvas, blur, ratio) : canvas;
}

QImage SoftShadowItem::drawn(QSizeF points, double ratio, const QColor& color, double blur, double radius,
                             const QString& text, const QFont& font)
{
    // An empty or non-finite size, or a non-positive ratio, yields a null image, which later steps
    // treat as nothing to show.
    if (points.isEmpty() || !(ratio > 0) || !std::isfinite(points.width()) || !std::isfinite(points.height()))
        return {};
    QImage canvas = ImageEffects::newCanvas(points.toSize().expandedTo(QSize(1, 1)), ratio);
    if (canvas.isNull())
        return {};
    // Matches spread(): blur 5 in a 100-point item leaves a shape from 10 to 90, so the blur fades
    // out inside the canvas. A negative blur gives no margin.
    const double margin = std::max(0.0, 2 * blur);
    const QRectF shape = QRectF(QPointF(0, 0), points).adjusted(margin, margin, -margin, -margin);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    if (text.isEmpty()) {
        QPainterPath path;
        path.addRoundedRect(shape, radius, radius);
        painter.fillPath(path, color);
    } else {
        painter.setPen(color);
        painter.setFont(font);
        painter.drawText(shape, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
    painter.end();
    return canvas;
}

QImage SoftShadowItem::blurred(const QImage& drawn, double blur, double ratio)
{
    return ImageEffects::blurred(drawn, ImageEffects::blurSigma(blur, ratio), ImageEffects::Edge::Empty);
}

void SoftShadowItem::makeAhead()
{
    if (!m_shadow.isNull())
        return;
    const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    m_shadow = make(size(), ratio, m_color, m_blur, m_radius, m_text, m_font);
    m_shadowChanged = true;
}

void SoftShadowItem::makeAhead(std::function<void()> then)
{
    // The shape or text is drawn here (a font is for one thread at a time); its blur,
    // most of the cost, on a worker. What the item shows meanwhile makes its own
    // shadow as before, and a blur that comes back to a shadow made or changed since
    // is dropped. Made here whole when there is nothing to blur.
    const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    QImage canvas;
    // Only an unmade shadow with a blur is split. Otherwise canvas stays null and the synchronous
    // path below handles it.
    if (m_shadow.isNull() && m_blur > 0)
        canvas = drawn(size(), ratio, m_color, m_blur, m_radius, m_text, m_font);
    if (canvas.isNull()) {
        makeAhead();
        then();
        return;
    }
    const quint64 made = m_made;
    BackgroundWork::runOn(
        BackgroundWork::pool(), nullptr,
        [canvas = std::move(canvas), blur = m_blur, ratio] { return blurred(canvas, blur, ratio); },
        [self = QPointer<SoftShadowItem>(this), made, then = std::move(then)](QImage shadow) {
            // Kept only if nothing changed since and no shadow was made meanwhile on this thread.
            // then() runs either way.
            if (self && self->m_made == made && self->m_shadow.isNull()) {
                self->m_shadow = std::move(shadow);
                self->m_shadowChanged = true;
            }
            then();
        });
}

QSGNode* SoftShadowItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    auto* node = static_cast<QSGImageNode*>(old);
    makeAhead();
    // Deleting the old node and returning null removes the shadow from the scene until an image
    // exists.
    if (m_shadow.isNull() || !window()) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = window()->createImageNode();
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        // A new node has no texture, so it takes the current image even if the flag was cleared
        // for an earlier node.
        m_shadowChanged = true;
    }
    // The renderer's picture shares the image's pixels: nothing is copied.
    if (m_shadowChanged) {
        node->setTexture(window()->createTextureFromImage(m_shadow));
        m_shadowChanged = false;
    }
    node->setRect(boundingRect());
    return node;
}
