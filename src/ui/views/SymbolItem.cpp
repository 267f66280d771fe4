/*
 * Draws a named symbol, taken as an image from systemSymbolImage, centred in the item. Every
 * setter skips an equal value and otherwise calls refresh, which recomputes the implicit square
 * side from the size, schedules a repaint and emits the one changed signal. paint then fetches the
 * image at the window's device pixel ratio.
 */
#include "SymbolItem.h"

#include "look/SystemSymbols.h"

#include <QPainter>
#include <QQuickWindow>

#include <cmath>

SymbolItem::SymbolItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    // Sets the implicit size from the default size before any property is set.
    refresh();
}

void SymbolItem::setName(const QString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    refresh();
}

void SymbolItem::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    refresh();
}

void SymbolItem::setSize(double size)
{
    if (size == m_size)
        return;
    m_size = size;
    refresh();
}

void SymbolItem::setWeight(SystemFont::Weight weight)
{
    if (weight == m_weight)
        return;
    m_weight = weight;
    refresh();
}

void SymbolItem::refresh()
{
    const double side = systemSymbolSide(m_size);
    setImplicitSize(side, side);
    update();
    Q_EMIT changed();
}

void SymbolItem::paint(QPainter* painter)
{
    // Clamped to the item, so a layout smaller than the symbol shrinks it instead of overflowing.
    const double side = std::min({systemSymbolSide(m_size), width(), height()});
    // Written as a negated comparison, so a NaN side also returns.
    if (!(side > 0))
        return;
    const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Rounded up to whole pixels: a side of 13.2 asks for a 14 by 14 image.
    const int pixels = int(std::ceil(side));
    const QImage image = systemSymbolImage(m_name, QSize(pixels, pixels), m_color, ratio, m_weight);
    if (image.isNull())
        return;
    // Centred: in a 20 by 20 item a 14 pixel symbol starts at 3, 3.
    const QRectF target((width() - pixels) / 2, (height() - pixels) / 2, pixels, pixels);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, image);
}
