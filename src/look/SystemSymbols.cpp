#include "SystemSymbols.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPen>

#include <algorithm>
#include <iterator>

namespace {

// Each drawing strokes paths on a 24 × 24 grid with the painter's pen, which
// holds the symbol's colour; a filled detail takes its brush from the pen.
using Draw = void (*)(QPainter& p);

constexpr qreal grid = 24.0;
constexpr qreal stroke = 1.6;

void laptopComputer(QPainter& p)
{
    p.drawRoundedRect(QRectF(5, 5, 14, 10), 1.5, 1.5);
    QPainterPath base;
    base.moveTo(2, 18);
    base.lineTo(22, 18);
    base.lineTo(21, 19.5);
    base.lineTo(3, 19.5);
    base.closeSubpath();
    p.drawPath(base);
}

void desktopComputer(QPainter& p)
{
    p.drawRoundedRect(QRectF(3, 4, 18, 12), 1.5, 1.5);
    p.drawLine(QPointF(10.5, 16), QPointF(10, 20));
    p.drawLine(QPointF(13.5, 16), QPointF(14, 20));
    p.drawLine(QPointF(8, 20), QPointF(16, 20));
}

void homePod(QPainter& p)
{
    p.drawRoundedRect(QRectF(6.5, 3.5, 11, 17), 5, 5);
    // The touch surface on top.
    p.drawEllipse(QRectF(9.5, 5.5, 5, 2));
}

void appleTV(QPainter& p)
{
    // A flat box with its status light.
    p.drawRoundedRect(QRectF(3, 9, 18, 7), 2, 2);
    p.save();
    p.setBrush(p.pen().color());
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(17.5, 12.5), 1, 1);
    p.restore();
    p.drawLine(QPointF(5, 18.5), QPointF(19, 18.5));
}

void tv(QPainter& p)
{
    p.drawRoundedRect(QRectF(2, 4, 20, 13), 2, 2);
    p.drawLine(QPointF(8, 20), QPointF(16, 20));
}

void headphones(QPainter& p)
{
    QPainterPath band;
    band.moveTo(4.5, 15);
    band.arcTo(QRectF(4.5, 4, 15, 15), 180, -180);
    p.drawPath(band);
    p.drawRoundedRect(QRectF(3, 13.5, 4, 7), 1.5, 1.5);
    p.drawRoundedRect(QRectF(17, 13.5, 4, 7), 1.5, 1.5);
}

void hifiSpeaker(QPainter& p)
{
    p.drawRoundedRect(QRectF(5.5, 2.5, 13, 19), 2, 2);
    p.drawEllipse(QPointF(12, 7.5), 1.8, 1.8);
    p.drawEllipse(QPointF(12, 15.5), 3.8, 3.8);
}

struct Symbol {
    const char* name;
    Draw draw;
};

// The one table of symbols.
constexpr Symbol symbols[] = {
    {"laptopcomputer", laptopComputer},
    {"desktopcomputer", desktopComputer},
    {"homepod", homePod},
    {"appletv", appleTV},
    {"tv", tv},
    {"headphones", headphones},
    {"hifispeaker", hifiSpeaker},
};

Draw drawingOf(const QString& name)
{
    const auto found = std::find_if(std::begin(symbols), std::end(symbols),
                                    [&name](const Symbol& s) { return name == QLatin1String(s.name); });
    return found != std::end(symbols) ? found->draw : nullptr;
}

// Draws into rect, keeping the grid square and centred.
void paintSymbol(QPainter& painter, Draw draw, const QRectF& rect, const QColor& colour)
{
    const qreal side = std::min(rect.width(), rect.height());
    if (side <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(rect.center().x() - side / 2, rect.center().y() - side / 2);
    painter.scale(side / grid, side / grid);
    QPen pen(colour, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    draw(painter);
    painter.restore();
}

QColor paletteColour(QIcon::Mode mode)
{
    const QPalette palette = QGuiApplication::palette();
    switch (mode) {
    case QIcon::Disabled:
        return palette.color(QPalette::Disabled, QPalette::WindowText);
    case QIcon::Selected:
        return palette.color(QPalette::Active, QPalette::HighlightedText);
    default:
        return palette.color(QPalette::Active, QPalette::WindowText);
    }
}

class SymbolEngine final : public QIconEngine {
public:
    SymbolEngine(Draw draw, const QString& name, const QColor& colour)
        : m_draw(draw)
        , m_name(name)
        , m_colour(colour)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        paintSymbol(*painter, m_draw, rect, m_colour.isValid() ? m_colour : paletteColour(mode));
    }

    // QIcon asks for device pixels and sets the ratio itself.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        const QColor colour = m_colour.isValid() ? m_colour : paletteColour(mode);
        return QPixmap::fromImage(systemSymbolImage(m_name, size, colour));
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new SymbolEngine(m_draw, m_name, m_colour); }
    QString key() const override { return QStringLiteral("MivaroSystemSymbol"); }

private:
    Draw m_draw;
    QString m_name;
    QColor m_colour;  // invalid: the palette's, by mode
};

} // namespace

bool hasSystemSymbol(const QString& name)
{
    return drawingOf(name) != nullptr;
}

QStringList systemSymbolNames()
{
    QStringList names;
    for (const Symbol& symbol : symbols)
        names << QString::fromLatin1(symbol.name);
    return names;
}

QIcon systemSymbol(const QString& name, const QColor& colour)
{
    const Draw draw = drawingOf(name);
    if (!draw)
        return QIcon();
    return QIcon(new SymbolEngine(draw, name, colour));
}

QImage systemSymbolImage(const QString& name, const QSize& size, const QColor& colour, qreal devicePixelRatio)
{
    const Draw draw = drawingOf(name);
    if (!draw || size.isEmpty() || devicePixelRatio <= 0)
        return QImage();
    const QSize pixels = (QSizeF(size) * devicePixelRatio).toSize();
    if (pixels.isEmpty())
        return QImage();
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(devicePixelRatio);
    QPainter painter(&image);
    paintSymbol(painter, draw, QRectF(QPointF(0, 0), QSizeF(size)), colour);
    return image;
}
