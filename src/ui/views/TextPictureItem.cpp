/*
 * Paints one line of text in its font and colour. setText and setFont re-measure through measure,
 * which sets the implicit size and baseline offset, then repaint; setColor only repaints, since
 * colour leaves the metrics unchanged.
 */
#include "TextPictureItem.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

TextPictureItem::TextPictureItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // Measures the empty default text, so the implicit height and baseline hold from the start.
    measure();
}

void TextPictureItem::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    measure();
    update();
    Q_EMIT textChanged();
}

void TextPictureItem::setFont(const QFont& font)
{
    if (font == m_font)
        return;
    m_font = font;
    measure();
    update();
    Q_EMIT fontChanged();
}

void TextPictureItem::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
    Q_EMIT colorChanged();
}

void TextPictureItem::measure()
{
    const QFontMetricsF metrics(m_font);
    // A Text's line is a whole number of pixels tall.
    setImplicitSize(metrics.horizontalAdvance(m_text), std::ceil(metrics.height()));
    // The same ascent paint draws at, so anchoring by baseline lines up with the drawn text.
    setBaselineOffset(metrics.ascent());
}

void TextPictureItem::paint(QPainter* painter)
{
    painter->setFont(m_font);
    painter->setPen(m_color);
    // As text, never markup.
    painter->drawText(QPointF(0, QFontMetricsF(m_font).ascent()), m_text);
}
