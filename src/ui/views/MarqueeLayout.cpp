#include "MarqueeLayout.h"

#include <QFontMetricsF>

#include <cmath>

void MarqueeLayout::set(const QString& text, const QFont& font)
{
    if (m_measured && text == m_text && font == m_font)
        return;
    m_measured = true;
    m_text = text;
    m_font = font;
    m_line = oneLine(text);
    m_width = m_line.isEmpty() ? 0 : QFontMetricsF(font).horizontalAdvance(m_line);
    ++m_measurements;
}

double MarqueeLayout::offset(double seconds, double width, double speed, double gap)
{
    const double period = width + gap;
    if (period <= 0)
        return 0;
    const double d = std::fmod(seconds * speed, period);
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
