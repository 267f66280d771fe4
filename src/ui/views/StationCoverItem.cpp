#include "StationCoverItem.h"

#include "look/Appearance.h"
#include "look/ImageEffects.h"
#include "look/SystemFont.h"
#include "look/SystemSymbols.h"
#include "look/ThemePalette.h"
#include "presenters/player/StationStripPresenter.h"
#include "ui/views/PictureItem.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

#include <cmath>

StationCoverItem::StationCoverItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    // The look also changes how a cover draws (its colours), not only what it shows.
    connect(&Appearance::shared(), &Appearance::changed, this, &StationCoverItem::refresh);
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
    m_saturation = saturation;
    update();
    Q_EMIT changed();
}

void StationCoverItem::setCornerRadius(double radius)
{
    if (radius == m_cornerRadius)
        return;
    m_cornerRadius = radius;
    update();
    Q_EMIT changed();
}

void StationCoverItem::setInk(const QColor& ink)
{
    if (ink == m_ink)
        return;
    m_ink = ink;
    update();
    Q_EMIT changed();
}

void StationCoverItem::refresh()
{
    const StationCoverPresenter::Cover cover = m_presenter ? m_presenter->cover(m_stationId)
                                                           : StationCoverPresenter::Cover{};
    m_content = StationCoverPresenter::contentName(cover.content);
    m_picture = cover.picture;
    m_initials = cover.initials;
    update();
    Q_EMIT changed();
}

QImage StationCoverItem::shownPicture()
{
    // The strip changes a side cover's saturation on every frame of a turn: work on
    // the picture at the size it is drawn, and only when the numbers change.
    const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels = (QSizeF(width(), height()) * ratio).toSize().expandedTo(QSize(1, 1));
    const double saturation = std::round(std::clamp(m_saturation, 0.0, 1.0) * 50) / 50;
    if (m_shown.isNull() || m_shownFrom != m_picture.cacheKey() || m_shownSize != pixels
        || m_shownSaturation != saturation) {
        const QImage small = m_picture.scaled(pixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        m_shown = saturation < 1 ? ImageEffects::saturated(small, saturation) : small;
        m_shownFrom = m_picture.cacheKey();
        m_shownSize = pixels;
        m_shownSaturation = saturation;
    }
    return m_shown;
}

void StationCoverItem::setWindowRect(const QRectF& rect)
{
    if (rect == m_windowRect)
        return;
    m_windowRect = rect;
    update();
    Q_EMIT changed();
}

void StationCoverItem::paint(QPainter* painter)
{
    const QRectF rect(0, 0, width(), height());
    if (rect.isEmpty())
        return;
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    const QRectF shownArea = m_windowRect.isEmpty() ? rect : m_windowRect;
    clip.addRoundedRect(shownArea, m_cornerRadius, m_cornerRadius);
    painter->setClipPath(clip);
    if (m_content == QLatin1String("picture")) {
        PictureItem::paintFilled(*painter, rect, shownPicture(), 0);
    } else if (m_content == QLatin1String("initials")) {
        painter->fillRect(rect, ImageEffects::linearGradient(Palette::panelGradient(), rect.size()));
        painter->setPen(m_ink);
        painter->setFont(SystemFont::font(StationStripPresenter::initialsFontSize, SystemFont::Weight::Black));
        painter->drawText(rect, Qt::AlignCenter, m_initials);
    } else {
        painter->fillRect(rect, Palette::themeOffCover());
        const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
        const int side = int(std::ceil(systemSymbolSide(StationStripPresenter::powerSymbolSize)));
        QColor white(Qt::white);
        white.setAlphaF(float(StationStripPresenter::powerSymbolOpacity));
        const QImage symbol = systemSymbolImage(StationStripPresenter::powerSymbol(), QSize(side, side), white, ratio,
                                                SymbolWeight::Semibold);
        painter->drawImage(QRectF(rect.center().x() - side / 2.0, rect.center().y() - side / 2.0, side, side), symbol);
    }
    painter->restore();
}
