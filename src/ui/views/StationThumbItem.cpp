/*
 * Paints a rounded thumbnail square: the set image filled into it through
 * PictureItem::paintFilled, or, with no image, the panel gradient clipped to the rounded shape
 * with the initials centred in the theme's ink. Either way a thin outline is drawn last. Each
 * setter ignores an equal value, else schedules a repaint and emits changed. The shared
 * Appearance's change signals also schedule a repaint, so the fallback colours follow the theme.
 */
#include "StationThumbItem.h"

#include "PictureItem.h"

#include "look/Appearance.h"
#include "look/ImageEffects.h"
#include "look/ThemePalette.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace {
// Used for the fill, the clip and the outline alike so their corners match, in item units.
constexpr double cornerRadius = 6;
}

StationThumbItem::StationThumbItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    Appearance& look = Appearance::shared();
    // All three signals only need a repaint, since paint reads the palette afresh each time; with
    // this as context the connections end with the item.
    for (auto signal : {&Appearance::changed, &Appearance::glassIsLightChanged, &Appearance::systemDarkChanged})
        connect(&look, signal, this, [this] { update(); });
}

void StationThumbItem::setImage(const QImage& image)
{
    // Equal values return early, so a binding does not retrigger the shared changed signal.
    if (image == m_image)
        return;
    m_image = image;
    update();
    Q_EMIT changed();
}

void StationThumbItem::setInitials(const QString& initials)
{
    if (initials == m_initials)
        return;
    m_initials = initials;
    update();
    Q_EMIT changed();
}

void StationThumbItem::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area(0, 0, width(), height());
    // A null image, including one after resetImage, picks the initials branch; empty initials then
    // leave just the gradient.
    if (!m_image.isNull()) {
        PictureItem::paintFilled(*painter, area, m_image, cornerRadius);
    } else {
        const Appearance& look = Appearance::shared();
        QPainterPath clip;
        clip.addRoundedRect(area, cornerRadius, cornerRadius);
        painter->fillPath(clip, ImageEffects::linearGradient(Palette::panelGradient(look), size()));
        QFont font = painter->font();
        font.setPixelSize(11);
        font.setWeight(QFont::Bold);
        painter->setFont(font);
        painter->setPen(Palette::themeInk(look));
        painter->drawText(area, Qt::AlignCenter, m_initials);
    }
    // Outlined on the edge with black at 10 %.
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(QColor(0, 0, 0, 26), 0.5));
    // Inset by half the 0.5 pen width, so the stroke, centred on the path, lies wholly inside the
    // item instead of being cut at its edges.
    painter->drawRoundedRect(area.adjusted(0.25, 0.25, -0.25, -0.25), cornerRadius, cornerRadius);
}
