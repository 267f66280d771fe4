/*
 * Holds the measured one-line text and paints it either standing still or as two scrolling copies
 * masked by an edge fade. set() must run before paint() so that the line, width and static text
 * exist.
 */
#include "MarqueeLayout.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <cmath>

void MarqueeLayout::set(const QString& text, const QFont& font)
{
    // The first call always measures, because m_measured is still false.
    if (m_measured && text == m_text && font == m_font)
        return;
    m_measured = true;
    m_text = text;
    m_font = font;
    m_line = oneLine(text);
    m_width = m_line.isEmpty() ? 0 : QFontMetricsF(font).horizontalAdvance(m_line);
    m_laidOut = QStaticText(m_line);
    m_laidOut.setTextFormat(Qt::PlainText);
    // A negative text width lays the static text out on one line, without wrapping.
    m_laidOut.setTextWidth(-1);
    m_laidOut.prepare(QTransform(), font);
    ++m_measurements;
}

double MarqueeLayout::offset(double seconds, double width, double speed, double gap)
{
    const double period = width + gap;
    if (period <= 0)
        return 0;
    const double d = std::fmod(seconds * speed, period);
    // fmod keeps the dividend's sign, so negative time is shifted into range. For example, with
    // seconds -1, speed 24, width 100 and gap 30, fmod gives -24, which is returned as 106.
    return d < 0 ? d + period : d;
}

QString MarqueeLayout::oneLine(const QString& text)
{
    QString line = text;
    for (QChar& c : line) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph)
            c = QLatin1Char(' ');
    }
    return line;
}

void MarqueeLayout::paint(QPainter& painter, const QRectF& area, const QColor& color, bool scrolling, double offset,
                          double gap, double ratio) const
{
    if (area.isEmpty() || m_line.isEmpty())
        return;
    const Qt::Alignment vertical = Qt::AlignVCenter;
    if (!scrolling) {
        // Centred when it fits; under Reduce Motion cut at its end.
        painter.save();
        painter.setClipRect(area, Qt::IntersectClip);
        painter.setFont(m_font);
        painter.setPen(color);
        // A line wider than the area starts at its left edge, and the clip cuts its end.
        const double x = m_width <= area.width() ? (area.width() - m_width) / 2 : 0;
        painter.drawText(QRectF(area.x() + x, area.y(), m_width, area.height()),
                         vertical | Qt::AlignLeft | Qt::TextSingleLine, m_line);
        painter.restore();
        return;
    }
    // The copies and the fade on a layer of their own, so the fade takes only the text.
    QImage layer(QSize(int(std::ceil(area.width() * ratio)), int(std::ceil(area.height() * ratio))),
                 QImage::Format_ARGB32_Premultiplied);
    // The layer is sized in device pixels, rounded up. If the allocation fails, nothing is drawn.
    if (layer.isNull())
        return;
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        QPainter copies(&layer);
        copies.setRenderHint(QPainter::TextAntialiasing);
        copies.setFont(m_font);
        copies.setPen(color);
        const double step = m_width + gap;
        const double y = (area.height() - m_laidOut.size().height()) / 2;
        // Scrolling means the line is wider than the area, and the offset stays below one step, so
        // these two copies always cover the whole width.
        for (const double x : {-offset, step - offset})
            copies.drawStaticText(QPointF(x, y), m_laidOut);
        QLinearGradient fade(0, 0, area.width(), 0);
        fade.setColorAt(0, Qt::transparent);
        fade.setColorAt(fadeShare, Qt::black);
        fade.setColorAt(1 - fadeShare, Qt::black);
        fade.setColorAt(1, Qt::transparent);
        // DestinationIn keeps the text only where the gradient is opaque, so it fades out over the
        // first and last 12 % of the width.
        copies.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        copies.fillRect(QRectF(QPointF(0, 0), area.size()), fade);
    }
    painter.drawImage(area, layer);
}
