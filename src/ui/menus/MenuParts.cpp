/*
 * Helpers every menu uses to turn outside names into menu titles, add headers and check marks, and
 * draw rounded cover icons. `title` and `titleWithKey` build on `shownText`, and `insertHeader`
 * builds on `title`. `roundedPicture` wraps an image, or a function that makes one, in an icon
 * engine that draws it only when painted. The engine draws through `roundedPictureImage` and keeps
 * each drawing in one cache shared by all pictures. `outline` reads a built menu back as a single
 * line.
 */
#include "MenuParts.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QCache>
#include <QIconEngine>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStringList>
#include <QStyle>

#include <algorithm>
#include <utility>

namespace MenuParts {

QString shownText(const QString& text, const QFont& font)
{
    QString line = text;
    // A tab would open the key column, a line break a second line.
    for (QChar& c : line) {
        if (c == u'\t' || c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    // Only a text wider than textWidth (320 pixels) loses its end, and it ends in an ellipsis.
    return QFontMetrics(font).elidedText(line, Qt::ElideRight, textWidth);
}

QString title(const QString& text)
{
    QString shown = shownText(text, QApplication::font("QMenu"));
    // Doubled after cutting: the menu draws "&&" as one "&", so the width measured is the width
    // drawn.
    return shown.replace(QLatin1Char('&'), QLatin1String("&&"));
}

QString titleWithKey(const QString& text, const QKeySequence& key)
{
    // The tab starts the menu's key column; only the part before it is cut.
    return title(text) + QLatin1Char('\t') + key.toString(QKeySequence::NativeText);
}

void addHeader(QMenu& menu, const QString& text)
{
    insertHeader(menu, nullptr, text);
}

QAction* insertHeader(QMenu& menu, QAction* before, const QString& text)
{
    // Either way the returned action is the header, so callers can put items before it.
    if (menu.style()->styleHint(QStyle::SH_Menu_SupportsSections, nullptr, &menu))
        return menu.insertSection(before, title(text));
    auto* line = new QAction(title(text), &menu);
    line->setEnabled(false);
    menu.insertAction(before, line);
    return line;
}

void setChecked(QAction& action, bool checked)
{
    // An unchecked action is made uncheckable, so it shows no empty box.
    action.setCheckable(checked);
    action.setChecked(checked);
}

QImage roundedPictureImage(const QImage& source, int side, double radius, qreal devicePixelRatio)
{
    if (source.isNull() || side <= 0)
        return {};
    // Side 32 at ratio 2 gives a 64 by 64 image, and the corner radius scales by the same ratio.
    const int pixels = qRound(side * devicePixelRatio);
    QImage picture(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    const int square = std::min(source.width(), source.height());
    // A 400 by 300 source gives a 300 pixel square starting at x 50, y 0.
    const QRect crop((source.width() - square) / 2, (source.height() - square) / 2, square, square);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, pixels, pixels), radius * devicePixelRatio, radius * devicePixelRatio);
    painter.setClipPath(clip);
    // The image's pixels, alpha included, replace the transparent fill inside the clip rather than
    // blending over it.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRectF(0, 0, pixels, pixels), source, crop);
    painter.end();
    // The image then measures `side` logical pixels.
    picture.setDevicePixelRatio(devicePixelRatio);
    return picture;
}

namespace {

// Drawn pictures, by the source image and the size in pixels; a changed cover is
// a new image with a new key.
QCache<QString, QPixmap>& drawnPictures()
{
    // At most 1024 × 1024 pixels in all, about sixteen 256 by 256 pictures; the least recently
    // used go first.
    static QCache<QString, QPixmap> cache(1024 * 1024);  // costs in pixels
    return cache;
}

class RoundedPictureEngine final : public QIconEngine {
public:
    RoundedPictureEngine(QImage source, int side, double radius)
        : m_source(std::move(source))
        , m_side(side)
        , m_radius(radius)
    {
    }
    RoundedPictureEngine(std::function<QImage()> draw, int side, double radius)
        : m_draw(std::move(draw))
        , m_side(side)
        , m_radius(radius)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        // A 24 by 24 rect on a ratio 2 device asks for a 48 pixel picture.
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        if (m_draw) {
            m_source = m_draw();
            // None yet (a cover still being decoded): asked again at the next paint.
            if (!m_source.isNull())
                m_draw = {};
        }
        if (m_source.isNull())
            return {};
        const int pixels = std::max(1, std::min(size.width(), size.height()));
        // The key holds only the image and the size, so engines over the same image share their
        // drawings.
        const QString key = QString::number(m_source.cacheKey()) + QLatin1Char('/') + QString::number(pixels);
        if (const QPixmap* kept = drawnPictures().object(key))
            return *kept;
        // The radius scales with the picture: it is given for the menu's side.
        auto* drawn = new QPixmap(QPixmap::fromImage(
            roundedPictureImage(m_source, pixels, m_radius * pixels / m_side)));
        // Copied before inserting: the cache owns `drawn` from then on and may delete it at once.
        const QPixmap result = *drawn;
        drawnPictures().insert(key, drawn, pixels * pixels);
        return result;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    // Copies the unfinished draw function too, so a copied icon can still draw its picture.
    QIconEngine* clone() const override { return new RoundedPictureEngine(*this); }
    QString key() const override { return QStringLiteral("MivaroRoundedPicture"); }

private:
    RoundedPictureEngine(const RoundedPictureEngine&) = default;

    // Drawn at the first showing that gives a picture, then kept as the source.
    std::function<QImage()> m_draw;
    QImage m_source;
    int m_side;
    double m_radius;
};

} // namespace

QIcon roundedPicture(const QImage& source, int side, double radius)
{
    if (source.isNull())
        return {};
    QIcon icon(new RoundedPictureEngine(source, side, radius));
    return icon;
}

QIcon roundedPicture(std::function<QImage()> source, int side, double radius)
{
    if (!source)
        return {};
    return QIcon(new RoundedPictureEngine(std::move(source), side, radius));
}

QString outline(const QMenu& menu)
{
    QStringList parts;
    for (const QAction* action : menu.actions()) {
        // Hidden items, such as alternates not shown, are left out.
        if (!action->isVisible())
            continue;
        // A section with a title is not a bare separator and shows its title.
        if (action->isSeparator() && action->text().isEmpty()) {
            parts << QStringLiteral("—");
            continue;
        }
        // The title as shown: without the key beside it, "&&" read as "&".
        QString shown = action->text().section(QLatin1Char('\t'), 0, 0);
        shown.replace(QLatin1String("&&"), QLatin1String("&"));
        parts << (action->isChecked() ? QStringLiteral("✓") + shown : shown);
    }
    return parts.join(QStringLiteral(" | "));
}

} // namespace MenuParts
