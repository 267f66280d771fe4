#include "StationCoverItem.h"

#include "look/Appearance.h"
#include "look/ImageEffects.h"
#include "look/SystemFont.h"
#include "look/SystemSymbols.h"
#include "look/ThemePalette.h"
#include "presenters/player/StationStripPresenter.h"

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
    if (m_presenter) {
        disconnect(m_presenter, nullptr, this, nullptr);
        disconnect(&m_presenter->cards(), nullptr, this, nullptr);
    }
    m_presenter = presenter;
    if (presenter) {
        connect(presenter, &StationCoverPresenter::changed, this, &StationCoverItem::refresh);
        // A card made: drawn if this cover waits for one (any one may be its own).
        connect(&presenter->cards(), &CoverCards::cardMade, this, [this] {
            if (m_shown.waiting())
                update();
        });
    }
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
    const int drawnBefore = CoverCard::saturationStep(m_saturation);
    m_saturation = saturation;
    // The strip moves the saturation on every frame of a turn; a picture is drawn
    // anew only when its step changes, and nothing else depends on it.
    if (m_content == QLatin1String("picture") && CoverCard::saturationStep(saturation) != drawnBefore)
        update();
    Q_EMIT changed();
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
    return cardLook({}, 1, true).coverRect();
}

CoverCard StationCoverItem::cardLook(QSize drawn, double ratio, bool whole) const
{
    CoverCard card;
    card.layout = layoutSize();
    card.drawn = drawn;
    card.ratio = ratio;
    card.step = CoverCard::saturationStep(m_saturation);
    card.shadowOffset = m_shadow.offset;
    if (!whole)
        return card;
    card.cornerRadius = m_cornerRadius;
    card.edgeWidth = m_edge.width;
    card.edgeColor = m_edge.color.rgba();
    if (m_shadow.opacity > 0) {
        QColor shadow = m_shadow.color;
        shadow.setAlphaF(float(shadow.alphaF() * std::clamp(m_shadow.opacity, 0.0, 1.0)));
        card.shadowColor = shadow.rgba();
    }
    return card;
}

void StationCoverItem::refresh()
{
    const StationCoverPresenter::Cover cover = m_presenter ? m_presenter->cover(m_stationId)
                                                           : StationCoverPresenter::Cover{};
    // The stations change by the dozen while a library arrives, most of them not this
    // one: a cover that shows what it showed is not drawn again.
    if (!m_shown.want(m_stationId, cover))
        return;
    m_content = StationCoverPresenter::contentName(cover.content);
    update();
    Q_EMIT changed();
}

QImage StationCoverItem::layoutCard(const ShownCover::Shown& shown, QSize drawn, double ratio)
{
    // The power cover and the initials, drawn at the item's pixels until what they show
    // or the size changes: a frame that only moves the cover copies it.
    if (!m_layoutCard.isNull() && m_layoutCard.devicePixelRatio() == ratio && m_layoutCard.size() == drawn
        && m_layoutShown.content == shown.content && m_layoutShown.initials == shown.initials)
        return m_layoutCard;
    QImage card(drawn, QImage::Format_ARGB32_Premultiplied);
    if (card.isNull())
        return {};
    card.setDevicePixelRatio(ratio);
    card.fill(Qt::transparent);
    const QSizeF layout = layoutSize();
    // Drawn at the item's size, in the layout's coordinates.
    const double scale = drawn.width() / ratio / layout.width();
    QPainter painter(&card);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.scale(drawn.width() / ratio / layout.width(), drawn.height() / ratio / layout.height());
    paintLayout(painter, shown, ratio * scale);
    painter.end();
    m_layoutCard = card;
    m_layoutShown = shown;
    return card;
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
    const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize drawn = (size() * ratio).toSize().expandedTo(QSize(1, 1));
    const bool whole = m_windowRect.isEmpty();
    const ShownCover::Shown shown = m_presenter ? m_shown.shown(m_presenter->cards(), cardLook(drawn, ratio, whole))
                                                : ShownCover::Shown{};
    if (whole) {
        // A copy at the card's own pixels: a card of another size (the one drawn last,
        // while this size's is made) is not scaled.
        const QImage card = shown.content == ShownCover::Content::Picture ? shown.card : layoutCard(shown, drawn, ratio);
        if (!card.isNull())
            painter->drawImage(QPointF(0, 0), card);
        return;
    }
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // Laid out at its full size, shown at the item's.
    const QSizeF layout = layoutSize();
    const double scale = width() / layout.width();
    painter->scale(scale, height() / layout.height());
    paintLayout(*painter, shown, ratio * scale);
    painter->restore();
}

void StationCoverItem::paintLayout(QPainter& painter, const ShownCover::Shown& shown, double symbolRatio)
{
    const CoverCard look = cardLook({}, 1, true);
    const QRectF rect = look.coverRect();
    look.paintShadow(painter);
    painter.save();
    QPainterPath clip;
    const QRectF shownArea = m_windowRect.isEmpty() ? rect : m_windowRect;
    clip.addRoundedRect(shownArea, m_cornerRadius, m_cornerRadius);
    painter.setClipPath(clip);
    if (shown.content == ShownCover::Content::Picture) {
        // The card covers the layout at the item's pixels (a card drawn last at another
        // size, at its own): copied, not scaled.
        const QTransform mapping = painter.transform();
        painter.resetTransform();
        painter.drawImage(mapping.map(QPointF(0, 0)), shown.card);
        painter.setTransform(mapping);
    } else if (shown.content == ShownCover::Content::Initials) {
        painter.fillRect(rect, ImageEffects::linearGradient(
                                    m_fullScreen ? Palette::paperGradient() : Palette::panelGradient(), rect.size()));
        painter.setPen(m_fullScreen ? Palette::classicInk().color() : m_ink);
        painter.setFont(SystemFont::font(
            m_fullScreen ? rect.width() * fullScreenLetterShare : StationStripSizes::initialsFontSize,
            SystemFont::Weight::Black));
        painter.drawText(rect, Qt::AlignCenter, shown.initials);
    } else {
        painter.fillRect(rect, m_fullScreen ? Palette::classicInk().color() : Palette::themeOffCover());
        const int side = int(std::ceil(systemSymbolSide(
            m_fullScreen ? rect.width() * fullScreenLetterShare : StationStripSizes::powerSymbolSize)));
        QColor white(Qt::white);
        white.setAlphaF(float(StationStripSizes::powerSymbolOpacity));
        // Made at the pixels it covers.
        const QImage symbol = systemSymbolImage(StripCovers::powerSymbol(), QSize(side, side), white, symbolRatio,
                                                SymbolWeight::Semibold);
        painter.drawImage(QRectF(rect.center().x() - side / 2.0, rect.center().y() - side / 2.0, side, side), symbol);
    }
    painter.restore();
    look.paintEdge(painter);
}
