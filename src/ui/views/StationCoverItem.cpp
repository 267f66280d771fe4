#include "StationCoverItem.h"

#include "look/Appearance.h"
#include "look/ImageEffects.h"
#include "look/SystemFont.h"
#include "look/SystemSymbols.h"
#include "look/ThemePalette.h"
#include "presenters/player/StationStripPresenter.h"
#include "ui/views/PictureItem.h"

#include <QCache>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

StationCoverItem::StationCoverItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    // The look also changes how a cover draws (its colours), not only what it shows.
    connect(&Appearance::shared(), &Appearance::changed, this, [this] {
        refresh();
        redraw();
    });
}

void StationCoverItem::setPresenter(StationCoverPresenter* presenter)
{
    if (presenter == m_presenter)
        return;
    if (m_presenter)
        disconnect(m_presenter, nullptr, this, nullptr);
    m_presenter = presenter;
    if (presenter)
        connect(presenter, &StationCoverPresenter::changed, this, &StationCoverItem::refresh);
    refresh();
}

void StationCoverItem::setStationId(const QString& id)
{
    if (id == m_stationId)
        return;
    m_stationId = id;
    refresh();
}

void StationCoverItem::setSaturation(double saturation)
{
    if (saturation == m_saturation)
        return;
    const int drawnBefore = saturationStep(m_saturation);
    m_saturation = saturation;
    // The strip moves the saturation on every frame of a turn; a picture is drawn
    // anew only when its step changes, and nothing else depends on it.
    if (m_content == QLatin1String("picture") && saturationStep(saturation) != drawnBefore)
        redraw();
    Q_EMIT changed();
}

int StationCoverItem::saturationStep(double saturation)
{
    return int(std::lround(std::clamp(saturation, 0.0, 1.0) * saturationSteps));
}

void StationCoverItem::setCornerRadius(double radius)
{
    if (radius == m_cornerRadius)
        return;
    m_cornerRadius = radius;
    redraw();
    Q_EMIT changed();
}

void StationCoverItem::setInk(const QColor& ink)
{
    if (ink == m_ink)
        return;
    m_ink = ink;
    redraw();
    Q_EMIT changed();
}

void StationCoverItem::setFullScreen(bool fullScreen)
{
    if (fullScreen == m_fullScreen)
        return;
    m_fullScreen = fullScreen;
    redraw();
    Q_EMIT changed();
}

void StationCoverItem::redraw()
{
    // Anything but the item's size changed what the cover shows.
    m_layoutCard = QImage();
    update();
}

template <typename T>
void StationCoverItem::assign(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    redraw();
    Q_EMIT changed();
}

void StationCoverItem::setEdgeColor(const QColor& color) { assign(m_edge.color, color); }
void StationCoverItem::setEdgeWidth(double width) { assign(m_edge.width, width); }
void StationCoverItem::setShadowColor(const QColor& color) { assign(m_shadow.color, color); }
void StationCoverItem::setShadowOpacity(double opacity) { assign(m_shadow.opacity, opacity); }
void StationCoverItem::setShadowOffset(double offset) { assign(m_shadow.offset, offset); }
void StationCoverItem::setFullSize(const QSizeF& size) { assign(m_fullSize, size); }

QSizeF StationCoverItem::layoutSize() const
{
    return m_fullSize.isEmpty() ? size() : m_fullSize;
}

QRectF StationCoverItem::coverRect() const
{
    const double offset = std::max(0.0, m_shadow.offset);
    const QSizeF layout = layoutSize();
    return QRectF(0, 0, std::max(0.0, layout.width() - offset), std::max(0.0, layout.height() - offset));
}

void StationCoverItem::paintShadow(QPainter& painter, const QRectF& cover) const
{
    if (m_shadow.opacity <= 0 || m_shadow.color.alpha() == 0)
        return;
    painter.save();
    painter.setOpacity(painter.opacity() * m_shadow.opacity);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_shadow.color);
    painter.drawRoundedRect(cover.translated(m_shadow.offset, m_shadow.offset), m_cornerRadius, m_cornerRadius);
    painter.restore();
}

void StationCoverItem::paintEdge(QPainter& painter, const QRectF& cover) const
{
    if (m_edge.width <= 0 || m_edge.color.alpha() == 0)
        return;
    // Inside the cover's edge, as a border is drawn.
    const double w = std::min(m_edge.width, std::min(cover.width(), cover.height()) / 2);
    QPainterPath outer;
    outer.addRoundedRect(cover, m_cornerRadius, m_cornerRadius);
    const double inner = std::max(0.0, m_cornerRadius - w);
    QPainterPath hole;
    hole.addRoundedRect(cover.adjusted(w, w, -w, -w), inner, inner);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_edge.color);
    painter.drawPath(outer.subtracted(hole));
    painter.restore();
}

void StationCoverItem::refresh()
{
    const StationCoverPresenter::Cover cover = m_presenter ? m_presenter->cover(m_stationId)
                                                           : StationCoverPresenter::Cover{};
    const QString content = StationCoverPresenter::contentName(cover.content);
    // The stations change by the dozen while a library arrives, most of them not this
    // one: a cover that shows what it showed is not drawn again.
    if (content == m_content && cover.picture.cacheKey() == m_picture.cacheKey() && cover.initials == m_initials)
        return;
    m_content = content;
    m_picture = cover.picture;
    m_initials = cover.initials;
    redraw();
    Q_EMIT changed();
}

namespace {

// One picture as a cover draws it: at a size in pixels and a saturation step.
struct ShownKey {
    qint64 picture = 0;
    QSize pixels;
    int step = 0;
    // The card's corner radius in points; below zero: the picture, not yet cut.
    double cornerRadius = -1;
    // The card's edge and shadow (colours as ARGB, the shadow's at its opacity).
    double edgeWidth = 0;
    QRgb edgeColor = 0;
    QRgb shadowColor = 0;
    double shadowOffset = 0;
    // The card scaled to these pixels; empty: at its own size.
    QSize drawn;
    bool operator==(const ShownKey&) const = default;
};

size_t qHash(const ShownKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.picture, key.pixels.width(), key.pixels.height(), key.step, key.cornerRadius,
                      key.edgeWidth, key.edgeColor, key.shadowColor, key.shadowOffset, key.drawn.width(),
                      key.drawn.height());
}

// The pictures covers drew lately, shared by all of them: the strip's slots trade
// stations as the dial turns, and a side cover passes through the saturation steps.
// Costs are in kilobytes. Main thread only, as painting is with this renderer.
QCache<ShownKey, QImage>& shownPictures()
{
    static QCache<ShownKey, QImage> cache(4 * 1024);
    return cache;
}

QImage keep(const ShownKey& key, QImage image)
{
    shownPictures().insert(key, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
    return image;
}

} // namespace

QImage StationCoverItem::shownPicture()
{
    // The picture is scaled once per size and made at each saturation step once.
    const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels = (coverRect().size() * ratio).toSize().expandedTo(QSize(1, 1));
    const int step = saturationStep(m_saturation);
    const ShownKey key{m_picture.cacheKey(), pixels, step};
    if (const QImage* kept = shownPictures().object(key))
        return *kept;
    const ShownKey scaledKey{m_picture.cacheKey(), pixels, saturationSteps};
    const QImage* keptScaled = shownPictures().object(scaledKey);
    // Filling the square: a picture of another shape comes out larger than it.
    const QImage scaled = keptScaled ? *keptScaled
                                     : keep(scaledKey, m_picture.scaled(pixels, Qt::KeepAspectRatioByExpanding,
                                                                        Qt::SmoothTransformation));
    if (step == saturationSteps)
        return scaled;
    return keep(key, ImageEffects::saturated(scaled, double(step) / saturationSteps));
}

QImage StationCoverItem::shownCard()
{
    // The picture as the cover shows it whole: filled and cut to the rounded corners,
    // over its shadow and under its edge, once per size, saturation step, radius, edge
    // and shadow, so a repaint (the strip's lean, a turn passing through the saturation
    // steps) copies it rather than clipping and scaling again.
    const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels = (layoutSize() * ratio).toSize().expandedTo(QSize(1, 1));
    QColor shadow = m_shadow.color;
    shadow.setAlphaF(float(shadow.alphaF() * std::clamp(m_shadow.opacity, 0.0, 1.0)));
    const ShownKey key{m_picture.cacheKey(), pixels, saturationStep(m_saturation), m_cornerRadius,
                       m_edge.width, m_edge.color.rgba(), shadow.rgba(), m_shadow.offset};
    if (const QImage* kept = shownPictures().object(key))
        return *kept;
    const QImage picture = shownPicture();
    QImage card(pixels, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull() || card.isNull())
        return {};
    card.setDevicePixelRatio(ratio);
    card.fill(Qt::transparent);
    const QRectF cover = coverRect();
    QPainter painter(&card);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    paintShadow(painter, cover);
    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(cover, m_cornerRadius, m_cornerRadius);
    painter.setClipPath(clip);
    PictureItem::paintFilled(painter, cover, picture, 0);
    painter.restore();
    paintEdge(painter, cover);
    painter.end();
    return keep(key, card);
}

QImage StationCoverItem::layoutCard()
{
    // The power cover and the initials, drawn once at the layout's size until what they
    // show changes: the strip's side covers change their size on every frame of a turn
    // or of the swipe tip's lean, and a scaled copy of this is all such a frame draws.
    // An item laid out without a full size draws it again at each new size of its own.
    const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels = (layoutSize() * ratio).toSize().expandedTo(QSize(1, 1));
    if (!m_layoutCard.isNull() && m_layoutCard.devicePixelRatio() == ratio && m_layoutCard.size() == pixels)
        return m_layoutCard;
    QImage card(pixels, QImage::Format_ARGB32_Premultiplied);
    if (card.isNull())
        return {};
    card.setDevicePixelRatio(ratio);
    card.fill(Qt::transparent);
    QPainter painter(&card);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    paintLayout(painter);
    painter.end();
    m_layoutCard = card;
    return card;
}

QImage StationCoverItem::scaledToItem(const QImage& card)
{
    const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize drawn = (size() * ratio).toSize().expandedTo(QSize(1, 1));
    if (card.isNull() || drawn == card.size())
        return card;
    // Scaled once per size and kept: the strip's side covers pass through the same
    // sizes at every turn and every loop of the swipe tip.
    const ShownKey key{card.cacheKey(), card.size(), 0, -1, 0, 0, 0, 0, drawn};
    if (const QImage* kept = shownPictures().object(key))
        return *kept;
    QImage scaled = card.scaled(drawn, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(ratio);
    return keep(key, scaled);
}

void StationCoverItem::setWindowRect(const QRectF& rect)
{
    if (rect == m_windowRect)
        return;
    m_windowRect = rect;
    redraw();
    Q_EMIT changed();
}

void StationCoverItem::paint(QPainter* painter)
{
    if (coverRect().isEmpty() || width() <= 0 || height() <= 0)
        return;
    if (m_windowRect.isEmpty()) {
        const QImage card = scaledToItem(m_content == QLatin1String("picture") ? shownCard() : layoutCard());
        if (!card.isNull())
            painter->drawImage(QRectF(0, 0, width(), height()), card);
        return;
    }
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // Laid out at its full size, shown at the item's.
    const QSizeF layout = layoutSize();
    painter->scale(width() / layout.width(), height() / layout.height());
    paintLayout(*painter);
    painter->restore();
}

void StationCoverItem::paintLayout(QPainter& painter)
{
    const QRectF rect = coverRect();
    paintShadow(painter, rect);
    painter.save();
    QPainterPath clip;
    const QRectF shownArea = m_windowRect.isEmpty() ? rect : m_windowRect;
    clip.addRoundedRect(shownArea, m_cornerRadius, m_cornerRadius);
    painter.setClipPath(clip);
    if (m_content == QLatin1String("picture")) {
        PictureItem::paintFilled(painter, rect, shownPicture(), 0);
    } else if (m_content == QLatin1String("initials")) {
        painter.fillRect(rect, ImageEffects::linearGradient(
                                    m_fullScreen ? Palette::paperGradient() : Palette::panelGradient(), rect.size()));
        painter.setPen(m_fullScreen ? Palette::classicInk().color() : m_ink);
        painter.setFont(SystemFont::font(
            m_fullScreen ? rect.width() * fullScreenLetterShare : StationStripSizes::initialsFontSize,
            SystemFont::Weight::Black));
        painter.drawText(rect, Qt::AlignCenter, m_initials);
    } else {
        painter.fillRect(rect, m_fullScreen ? Palette::classicInk().color() : Palette::themeOffCover());
        const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
        const int side = int(std::ceil(systemSymbolSide(
            m_fullScreen ? rect.width() * fullScreenLetterShare : StationStripSizes::powerSymbolSize)));
        QColor white(Qt::white);
        white.setAlphaF(float(StationStripSizes::powerSymbolOpacity));
        const QImage symbol = systemSymbolImage(StripCovers::powerSymbol(), QSize(side, side), white, ratio,
                                                SymbolWeight::Semibold);
        painter.drawImage(QRectF(rect.center().x() - side / 2.0, rect.center().y() - side / 2.0, side, side), symbol);
    }
    painter.restore();
    paintEdge(painter, rect);
}
