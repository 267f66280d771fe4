/*
 * Builds the yearly recap card. The Recap functions make its texts, and Card stacks a header, a
 * title, up to four sticker boxes and a footer fixed to the bottom edge. Each part measures itself
 * and draws only when given a painter, so a pass with a null painter gives the layout and a pass
 * with a painter gives the picture, both from the same code. Card::run first lays out without
 * painting, tightening its Fit until the boxes clear the footer, then paints once with that fit.
 * Recap::layout returns geometry alone; renderRecapCard paints into an image at a scale.
 */
#include "RecapCard.h"

#include "look/ImageEffects.h"
#include "look/SystemFont.h"
#include "look/SystemSymbols.h"
#include "look/ThemePalette.h"
#include "radio/CoversStore.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace Recap {

QString titleText(int year)
{
    return QStringLiteral("My %1 on the radio").arg(year);
}

QString badgeText(int year)
{
    return QStringLiteral("RECAP %1").arg(year);
}

// Decided by the printed text, not by the seconds, so whatever rounding Stats::hoursText does also
// decides the word.
QString hoursWord(double seconds)
{
    // Follows the number as printed, so "1.0 hour" but "0.0 hours" and "1.1 hours".
    return Stats::hoursText(seconds) == QLatin1String("1.0") ? QStringLiteral("hour") : QStringLiteral("hours");
}

// Example: 1234 plays over 3 days with a favourite time of "Evening" gives "1,234 songs on 3 days,
// mostly evening". The count is grouped by the current locale, the days are printed plainly, and a
// day count of 1 takes the singular.
QString playsLine(const StatsSummary& summary)
{
    QString line = QLocale().toString(qlonglong(summary.plays)) + QLatin1String(" songs on ")
        + QString::number(summary.days) + (summary.days == 1 ? QLatin1String(" day") : QLatin1String(" days"));
    if (summary.favoriteTime)
        line += QLatin1String(", mostly ") + summary.favoriteTime->toLower();
    return line;
}

// At most maxArtists names, joined by a no-break space, a middle dot and two spaces. Since no line
// breaks at the no-break space, a wrap never starts a line with the dot.
QString artistsLine(const StatsSummary& summary)
{
    QStringList names;
    for (const StatsSummary::Row& row : summary.artists.mid(0, maxArtists))
        names << row.name;
    return names.join(QStringLiteral(u"\u00A0\u00B7  "));
}

int songRowCount(const StatsSummary& summary)
{
    return int(std::min<qsizetype>(summary.songs.size(), maxSongs));
}

} // namespace Recap

namespace {

using SystemFont::Weight;

constexpr double cardPadding = 22;
constexpr double blockSpacing = 10;
// The width between the side paddings, which the header, the title, the footer and full-scale
// boxes span.
constexpr double contentWidth = Recap::cardSize.width() - 2 * cardPadding;
// Inside a sticker box.
constexpr double boxPaddingX = 12;
constexpr double boxPaddingY = 10;
constexpr double boxRadius = 8;
constexpr double boxLine = 1.5;
constexpr double shadowOffset = 3;
using Recap::coverSide;

QColor pink()
{
    // The card always draws the light scheme.
    return Palette::adaptivePink(false).color();
}

// Letter spacing is set only when positive, as an absolute amount added after each letter; 0 keeps
// the font's own.
QFont cardFont(double points, Weight weight, bool condensed = false, double letterSpacing = 0)
{
    QFont f = SystemFont::font(points, weight, condensed);
    if (letterSpacing > 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return f;
}

// A text broken at word boundaries into lines of a width, at most maxLines of
// them (0: no limit), the last cut with an ellipsis when text is left over.
struct Lines {
    QFont font;
    QStringList lines;
    double ascent = 0;
    double descent = 0;
    double lineSpacing = 0;

    // Measured from the first line's top to the last line's bottom: 3 lines with ascent 10,
    // descent 3 and spacing 15 give 10 + 3 + 2 × 15 = 43. No lines give 0.
    double height() const { return lines.isEmpty() ? 0 : ascent + descent + (lines.size() - 1) * lineSpacing; }
};

// Lines come from QTextLayout at the given width, breaking at word boundaries and inside a word
// only when that word alone is too wide. Each line is trimmed, so a space at a break is not drawn.
// With maxLines 0 the test below never holds and every line is kept.
Lines wrapped(const QString& text, const QFont& font, double width, int maxLines = 0)
{
    const QFontMetricsF metrics(font);
    Lines result{font, {}, metrics.ascent(), metrics.descent(), metrics.lineSpacing()};
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // Once maxLines − 1 lines are kept, this line takes all the remaining text, elided to the
        // width. With maxLines 2, the second line ends in an ellipsis if more than fits was left;
        // with maxLines 1, the whole text is elided on one line.
        if (maxLines > 0 && result.lines.size() == maxLines - 1) {
            // The last line allowed takes the rest, cut to fit.
            QString last = metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
            // "Station…", not "Station …".
            if (last.endsWith(QChar(0x2026)))
                last = last.chopped(1).trimmed() + QChar(0x2026);
            result.lines << last;
            break;
        }
        result.lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return result;
}

Lines oneLine(const QString& text, const QFont& font, double width)
{
    return wrapped(text, font, width, 1);
}

// Example: text measuring 100 in a font with 1.5 spacing gives 98.5, so the badge's padding comes
// out even on both sides.
double advance(const QFont& font, const QString& text)
{
    // Letter spacing adds space after the last letter too; it is not part of the text.
    return QFontMetricsF(font).horizontalAdvance(text) - std::max(0.0, font.letterSpacing());
}

// With no painter nothing is drawn, so layout passes can call this freely. The first baseline is
// one ascent below the top and each next one a lineSpacing lower. Save and restore keep the font,
// pen and opacity from reaching later drawing.
void drawLines(QPainter* p, const Lines& lines, QPointF topLeft, const QColor& colour, double opacity = 1)
{
    if (!p)
        return;
    p->save();
    p->setFont(lines.font);
    p->setPen(colour);
    p->setOpacity(opacity);
    double baseline = topLeft.y() + lines.ascent;
    for (const QString& line : lines.lines) {
        p->drawText(QPointF(topLeft.x(), baseline), line);
        baseline += lines.lineSpacing;
    }
    p->restore();
}

QPainterPath rounded(const QRectF& rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// Lays out (and, given a painter, draws) a block's content from a top-left
// corner; returns its height.
using Content = std::function<double(QPainter* p, QPointF topLeft)>;

// Only what the card shows, each text cut to what it can show: laying out a title of
// a megabyte would take seconds, to draw the few words that fit.
StatsSummary shownOnCard(const StatsSummary& summary)
{
    // Keeps one station, maxSongs songs and maxArtists artists, and passes each name and detail
    // through Stats::shownText before any layout sees them.
    StatsSummary shown = summary;
    const auto cut = [](QList<StatsSummary::Row>& rows, qsizetype keep) {
        if (rows.size() > keep)
            rows.resize(keep);
        for (StatsSummary::Row& row : rows) {
            row.name = Stats::shownText(row.name);
            row.detail = Stats::shownText(row.detail);
        }
    };
    cut(shown.stations, 1);
    cut(shown.songs, Recap::maxSongs);
    cut(shown.artists, Recap::maxArtists);
    return shown;
}

// Every layout and drawing method reads m_fit, so run must settle the fit before its painting
// pass.
class Card {
public:
    // m_cover is held by reference, so the image must outlive the Card. It does in both callers,
    // where the Card lasts only for the statement that makes it.
    Card(int year, const StatsSummary& summary, const QImage& cover, const QColor& ink)
        : m_year(year)
        , m_summary(shownOnCard(summary))
        , m_cover(cover)
        , m_ink(ink)
    {
    }

    // Lays the card out; with a painter, draws it too.
    Recap::Layout run(QPainter* p)
    {
        // A busy year may not fit above the footer: the texts of two lines give up
        // their second line, then the boxes shrink together.
        m_fit = Fit{};
        Recap::Layout layout = stack(nullptr);
        if (overflow(layout) > 0) {
            m_fit.artistLines = 1;
            layout = stack(nullptr);
        }
        if (overflow(layout) > 0) {
            m_fit.stationLines = 1;
            layout = stack(nullptr);
        }
        // Laid out wider by as much as they shrink, they still span the card; the
        // wider lines may wrap differently, so the scale is found in a few rounds.
        for (int round = 0; round < 4; ++round) {
            const double over = overflow(layout);
            if (over <= 0)
                break;
            // Example: boxes spanning 400 that overflow by 40 scale by 360/400 = 0.9. At that
            // scale they are laid out at contentWidth/0.9, so lines may rewrap, and the next round
            // corrects what remains. After four rounds any leftover overflow stays.
            const double boxes = lastBox(layout).bottom() - layout.listening.top();
            m_fit.boxScale *= (boxes - over) / boxes;
            layout = stack(nullptr);
        }
        // Only this pass paints: the paper gradient over the whole card, then the stack again with
        // the settled fit, so the drawing matches the returned layout.
        if (p) {
            p->fillRect(QRectF(QPointF(0, 0), Recap::cardSize),
                        ImageEffects::linearGradient(Palette::paperGradient(), Recap::cardSize));
            stack(p);
        }
        return layout;
    }

private:
    // The defaults are the unshrunk card: two lines each for the station name and the artists, and
    // boxes at full scale.
    struct Fit {
        int stationLines = 2;
        int artistLines = 2;
        double boxScale = 1;
    };

    // stack places the boxes in the order listening, station, songs, artists and leaves absent
    // ones as null rects. The first non-null of artists, songs and station is therefore the lowest
    // box; listening is always placed.
    static QRectF lastBox(const Recap::Layout& layout)
    {
        for (const QRectF& box : {layout.artists, layout.songs, layout.station}) {
            if (!box.isNull())
                return box;
        }
        return layout.listening;
    }

    // How far the boxes reach into the space the footer keeps.
    static double overflow(const Recap::Layout& layout)
    {
        // Positive when the blockSpacing gap above the footer is not kept: a last box ending at
        // 500 with the footer at 505 gives 500 + 10 − 505 = 5.
        return lastBox(layout).bottom() + blockSpacing - layout.footer.top();
    }

    Recap::Layout stack(QPainter* p) const
    {
        Recap::Layout layout;
        double y = cardPadding;
        // place puts a block at the running y on the left padding, then moves y past it plus
        // blockSpacing.
        const auto place = [&](QRectF& rect, double height, double width = contentWidth) {
            rect = QRectF(cardPadding, y, width, height);
            y += height + blockSpacing;
        };
        place(layout.header, header(p, QPointF(cardPadding, y)));
        place(layout.title, title(p, QPointF(cardPadding, y)));

        // The boxes, scaled from their top-left corner when they have to shrink.
        QTransform shrink;
        // Scaling about the first box's top-left corner keeps that corner still: at 0.9, a box
        // placed 100 below it ends up 90 below, and heights shrink the same way. Boxes are placed
        // in unscaled units and their rects are mapped afterwards. The painter gets the same
        // transform, combined with any it already has.
        shrink.translate(cardPadding, y);
        shrink.scale(m_fit.boxScale, m_fit.boxScale);
        shrink.translate(-cardPadding, -y);
        if (p) {
            p->save();
            p->setTransform(shrink, true);
        }
        place(layout.listening, box(p, y, [this](QPainter* p, QPointF at) { return listening(p, at); }),
                  boxOuterWidth());
        if (!m_summary.stations.isEmpty())
            place(layout.station, box(p, y, [this](QPainter* p, QPointF at) { return station(p, at); }),
                  boxOuterWidth());
        if (!m_summary.songs.isEmpty())
            place(layout.songs, box(p, y, [this](QPainter* p, QPointF at) { return songs(p, at); }),
                  boxOuterWidth());
        if (!m_summary.artists.isEmpty())
            place(layout.artists, box(p, y, [this](QPainter* p, QPointF at) { return artists(p, at); }),
                  boxOuterWidth());
        if (p)
            p->restore();
        for (QRectF* box : {&layout.listening, &layout.station, &layout.songs, &layout.artists}) {
            if (!box->isNull())
                *box = shrink.mapRect(*box);
        }

        // The footer stands at the bottom, whatever height is left above it.
        const double footerHeight = footer(nullptr, QPointF());
        const double footerTop = Recap::cardSize.height() - cardPadding - footerHeight;
        footer(p, QPointF(cardPadding, footerTop));
        layout.footer = QRectF(cardPadding, footerTop, contentWidth, footerHeight);
        return layout;
    }

    // The baseline is the largest ascent of the three texts, with the badge's top padding counted
    // in, so all three sit on it and none pokes above the top. The height adds the largest descent
    // in the same way.
    double header(QPainter* p, QPointF at) const
    {
        const QFont miva = cardFont(22, Weight::Black, true);
        const QFont ro = SystemFont::logoScript(28);
        const QFont badge = cardFont(11, Weight::Heavy, false, 1.5);
        const QFontMetricsF mivaMetrics(miva), roMetrics(ro), badgeMetrics(badge);
        constexpr double badgePaddingX = 8, badgePaddingY = 4;
        // On one baseline, the last text's.
        const double baseline = std::max({mivaMetrics.ascent(), roMetrics.ascent(),
                                          badgeMetrics.ascent() + badgePaddingY});
        const double below = std::max({mivaMetrics.descent(), roMetrics.descent(),
                                       badgeMetrics.descent() + badgePaddingY});
        if (p) {
            const QString mivaText = QStringLiteral("MIVA");
            const double base = at.y() + baseline;
            p->save();
            p->setFont(miva);
            p->setPen(m_ink);
            p->drawText(QPointF(at.x(), base), mivaText);
            p->setFont(ro);
            p->setPen(pink());
            p->drawText(QPointF(at.x() + mivaMetrics.horizontalAdvance(mivaText) + 1, base), QStringLiteral("ro"));

            const QString badgeText = Recap::badgeText(m_year);
            const double textWidth = advance(badge, badgeText);
            // The capsule ends at the content's right edge and is as wide as the text plus padding
            // on each side. A corner radius of half its height makes its ends round.
            const QRectF capsule(at.x() + contentWidth - textWidth - 2 * badgePaddingX,
                                 base - badgeMetrics.ascent() - badgePaddingY, textWidth + 2 * badgePaddingX,
                                 badgeMetrics.ascent() + badgeMetrics.descent() + 2 * badgePaddingY);
            p->setRenderHint(QPainter::Antialiasing);
            p->setPen(Qt::NoPen);
            p->setBrush(m_ink);
            p->drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
            p->setFont(badge);
            p->setPen(Qt::white);
            p->drawText(QPointF(capsule.left() + badgePaddingX, base), badgeText);
            p->restore();
        }
        return baseline + below;
    }

    double title(QPainter* p, QPointF at) const
    {
        // One line, shrinking to 0.7 of its size before it is cut.
        const QFont titleFont = cardFont(31, Weight::Black, true);
        const QFontMetricsF metrics(titleFont);
        const QString text = Recap::titleText(m_year);
        const double width = metrics.horizontalAdvance(text);
        // Example: a title 10% wider than contentWidth gets a factor of about 0.91 and fits; one
        // twice as wide stops at 0.7 and is elided. The text is laid out at contentWidth/factor
        // because it is drawn in the scaled space. The height is the scaled line plus 2.
        const double factor = width > contentWidth ? std::max(0.7, contentWidth / width) : 1.0;
        if (p) {
            p->save();
            p->translate(at);
            p->scale(factor, factor);
            drawLines(p, oneLine(text, titleFont, contentWidth / factor), QPointF(0, 0), m_ink);
            p->restore();
        }
        return factor * (metrics.ascent() + metrics.descent()) + 2;
    }

    // A sticker box at y holding the content; returns its height.
    double box(QPainter* p, double y, const Content& content) const
    {
        // The content is first measured without painting to find the box's height. The painted
        // pass then draws the shadow shifted by shadowOffset, the white face and the outline, and
        // only then the content on top.
        const QPointF inside(cardPadding + boxPaddingX, y + boxPaddingY);
        const double height = content(nullptr, inside) + 2 * boxPaddingY;
        if (p) {
            const QPainterPath shape = rounded(QRectF(cardPadding, y, boxOuterWidth(), height), boxRadius);
            p->save();
            p->setRenderHint(QPainter::Antialiasing);
            p->fillPath(shape.translated(shadowOffset, shadowOffset), m_ink);
            p->fillPath(shape, Qt::white);
            QPen outline(m_ink, boxLine, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
            outline.setMiterLimit(10);
            p->strokePath(shape, outline);
            p->restore();
            content(p, inside);
        }
        return height;
    }

    double listening(QPainter* p, QPointF at) const
    {
        // The hours and their word share the first baseline, with the word 6 units right of the
        // number. The plays line is wrapped to the box's content width with no line limit and
        // starts 5 below that row, at 0.75 opacity.
        const QFont hoursFont = cardFont(50, Weight::Black, true);
        const QFont wordFont = cardFont(20, Weight::Bold);
        const QFontMetricsF hoursMetrics(hoursFont), wordMetrics(wordFont);
        const QString hours = Stats::hoursText(m_summary.seconds);
        // The number and its word on the first baseline.
        const double baseline = std::max(hoursMetrics.ascent(), wordMetrics.ascent());
        const double rowHeight = baseline + std::max(hoursMetrics.descent(), wordMetrics.descent());
        const Lines plays = wrapped(Recap::playsLine(m_summary), cardFont(12.5, Weight::Semibold), boxWidth());
        if (p) {
            p->save();
            p->setPen(m_ink);
            p->setFont(hoursFont);
            p->drawText(QPointF(at.x(), at.y() + baseline), hours);
            p->setFont(wordFont);
            p->drawText(QPointF(at.x() + hoursMetrics.horizontalAdvance(hours) + 6, at.y() + baseline),
                        Recap::hoursWord(m_summary.seconds));
            p->restore();
        }
        drawLines(p, plays, QPointF(at.x(), at.y() + rowHeight + 5), m_ink, 0.75);
        return rowHeight + 5 + plays.height();
    }

    Lines heading(const QString& text) const
    {
        return oneLine(text, cardFont(10, Weight::Heavy, false, 1.2), boxWidth());
    }

    // A box's width before it shrinks, and its content's.
    double boxOuterWidth() const { return contentWidth / m_fit.boxScale; }
    // Both widths are in the box's unscaled space. At a scale of 0.8, a contentWidth of 300 gives
    // an outer width of 375, which the transform brings back to 300, so a shrunk box still spans
    // the card.
    double boxWidth() const { return boxOuterWidth() - 2 * boxPaddingX; }

    double station(QPainter* p, QPointF at) const
    {
        // stations is not empty here, since stack builds this box only when it has a row.
        const StatsSummary::Row& top = m_summary.stations.first();
        constexpr double gap = 12;
        const double textWidth = boxWidth() - coverSide - gap;
        const Lines label = heading(QStringLiteral("TOP STATION"));
        const Lines name = wrapped(top.name, cardFont(20, Weight::Black, true), textWidth, m_fit.stationLines);
        const Lines time = oneLine(Stats::durationText(top.seconds), cardFont(12, Weight::Semibold), textWidth);
        // The box is as tall as the larger of the cover and the text column, and the smaller one
        // is centred within that height.
        const double textHeight = label.height() + 3 + name.height() + 3 + time.height();
        // Centred on each other.
        const double height = std::max(coverSide, textHeight);
        if (p) {
            drawCover(*p, QRectF(at.x(), at.y() + (height - coverSide) / 2, coverSide, coverSide));
            QPointF line(at.x() + coverSide + gap, at.y() + (height - textHeight) / 2);
            drawLines(p, label, line, pink());
            line.ry() += label.height() + 3;
            drawLines(p, name, line, m_ink);
            line.ry() += name.height() + 3;
            drawLines(p, time, line, m_ink, 0.7);
        }
        return height;
    }

    // Clipped to a rounded square. A cover is scaled by the larger ratio so it fills the square:
    // 200 × 100 into 60 × 60 scales by 0.6 to 120 × 60, centred, with 30 cut on each side. Without
    // a cover, a paper gradient with a radio symbol in the middle is drawn instead. Clipping ends
    // before the outline so its full width is drawn.
    void drawCover(QPainter& p, const QRectF& rect) const
    {
        constexpr double radius = 6;
        const QPainterPath shape = rounded(rect, radius);
        p.save();
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        p.setClipPath(shape, Qt::IntersectClip);
        if (!m_cover.isNull()) {
            // Filled: the aspect kept, the overflow cut.
            const QSizeF source = m_cover.deviceIndependentSize();
            const double scale = std::max(rect.width() / source.width(), rect.height() / source.height());
            const QSizeF drawn = source * scale;
            p.drawImage(QRectF(rect.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn), m_cover);
        } else {
            p.fillRect(rect, placeholderBrush(rect));
            const double side = systemSymbolSide(24);
            const int pixels = int(std::ceil(side));
            const QImage symbol = systemSymbolImage(QStringLiteral("radio"), QSize(pixels, pixels), m_ink,
                                                    p.device()->devicePixelRatioF(), Weight::Semibold);
            p.drawImage(QRectF(rect.center() - QPointF(pixels / 2.0, pixels / 2.0), QSizeF(pixels, pixels)),
                        symbol);
        }
        p.setClipping(false);
        p.strokePath(shape, QPen(m_ink, boxLine));
        p.restore();
    }

    // The gradient is made for the rect's size at the origin, then its ends are moved by the
    // rect's top-left, so it runs across the cover and not from the card's corner.
    static QBrush placeholderBrush(const QRectF& rect)
    {
        QLinearGradient gradient = ImageEffects::linearGradient(Palette::paperGradient(), rect.size());
        gradient.setStart(gradient.start() + rect.topLeft());
        gradient.setFinalStop(gradient.finalStop() + rect.topLeft());
        return gradient;
    }

    // After the label, each row moves down by rowSpacing. The rank number sits on the title's
    // baseline in a column rankWidth wide, with the title and the optional detail line (at 0.65
    // opacity) to its right. A row is as tall as the taller of the rank and the text; a missing
    // detail is an empty Lines, which has no height.
    double songs(QPainter* p, QPointF at) const
    {
        constexpr double rankWidth = 12, gap = 8, rowSpacing = 5;
        const Lines label = heading(QStringLiteral("TOP SONGS"));
        drawLines(p, label, at, pink());
        double y = at.y() + label.height();
        const QFont rankFont = cardFont(12.5, Weight::Black);
        const QFont nameFont = cardFont(12.5, Weight::Bold);
        const QFont detailFont = cardFont(10.5, Weight::Regular);
        const double textWidth = boxWidth() - rankWidth - gap;
        const QFontMetricsF rankMetrics(rankFont), nameMetrics(nameFont);
        for (int i = 0; i < Recap::songRowCount(m_summary); ++i) {
            const StatsSummary::Row& song = m_summary.songs.at(i);
            y += rowSpacing;
            const Lines name = oneLine(song.name, nameFont, textWidth);
            const Lines detail = song.detail.isEmpty() ? Lines{} : oneLine(song.detail, detailFont, textWidth);
            // The rank on the title's baseline.
            const double baseline = std::max(rankMetrics.ascent(), nameMetrics.ascent());
            const double nameTop = baseline - nameMetrics.ascent();
            if (p) {
                p->save();
                p->setFont(rankFont);
                p->setPen(m_ink);
                p->drawText(QPointF(at.x(), y + baseline), QString::number(i + 1));
                p->restore();
            }
            const double textX = at.x() + rankWidth + gap;
            drawLines(p, name, QPointF(textX, y + nameTop), m_ink);
            drawLines(p, detail, QPointF(textX, y + nameTop + name.height()), m_ink, 0.65);
            y += std::max(baseline + rankMetrics.descent(), nameTop + name.height() + detail.height());
        }
        return y - at.y();
    }

    double artists(QPainter* p, QPointF at) const
    {
        // The label, then 5 below it the names wrapped to artistLines lines, which stays two
        // unless run gives up the second.
        const Lines label = heading(QStringLiteral("TOP ARTISTS"));
        const Lines names = wrapped(Recap::artistsLine(m_summary), cardFont(12.5, Weight::Bold), boxWidth(),
                                    m_fit.artistLines);
        drawLines(p, label, at, pink());
        drawLines(p, names, QPointF(at.x(), at.y() + label.height() + 5), m_ink);
        return label.height() + 5 + names.height();
    }

    double footer(QPainter* p, QPointF at) const
    {
        // The tagline stands at the left and the name at the right edge, placed by its measured
        // advance. Both are centred in the taller of the two line heights, at 0.7 opacity.
        // value(0) gives an empty string if the name has no line.
        const Lines line = oneLine(QStringLiteral("Your playlists as radio stations"), cardFont(11, Weight::Semibold),
                                   contentWidth);
        const QFont nameFont = cardFont(11, Weight::Heavy);
        const Lines name = oneLine(QStringLiteral("Mivaro"), nameFont, contentWidth);
        const double height = std::max(line.height(), name.height());
        drawLines(p, line, QPointF(at.x(), at.y() + (height - line.height()) / 2), m_ink, 0.7);
        drawLines(p, name,
                  QPointF(at.x() + contentWidth - QFontMetricsF(nameFont).horizontalAdvance(name.lines.value(0)),
                          at.y() + (height - name.height()) / 2),
                  m_ink, 0.7);
        return height;
    }

    int m_year;
    const StatsSummary m_summary;  // only what the card shows
    const QImage& m_cover;
    QColor m_ink;
    Fit m_fit;
};

} // namespace

// Geometry only: no painter, no cover and the classic ink. Neither the cover nor the colour
// changes a size, because the station box always reserves coverSide.
Recap::Layout Recap::layout(int year, const StatsSummary& summary)
{
    return Card(year, summary, QImage(), Palette::classicInk().color()).run(nullptr);
}

QImage renderRecapCard(int year, const StatsSummary& summary, const QImage& topCover, const QColor& ink, double scale)
{
    // A scale of zero, below zero, NaN or infinity gives a null image; NaN fails the scale > 0
    // test.
    if (!(scale > 0) || !std::isfinite(scale))
        return QImage();
    // The card's size in units times the scale, rounded to whole pixels. The device pixel ratio
    // set below lets the painter work in card units.
    const QSize pixels(int(std::lround(Recap::cardSize.width() * scale)),
                       int(std::lround(Recap::cardSize.height() * scale)));
    QImage image(pixels, QImage::Format_RGB32);
    // An image that could not be allocated is null, and that is passed on as a null result.
    if (image.isNull())
        return QImage();
    image.setDevicePixelRatio(scale);
    // The RGB32 buffer is filled before painting, because a new QImage holds no defined pixels.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    Card(year, summary, topCover, ink).run(&painter);
    painter.end();
    return image;
}

std::optional<QByteArray> recapPNGData(const QImage& picture)
{
    // Returns CoversStore::pngData's result unchanged.
    return CoversStore::pngData(picture);
}
