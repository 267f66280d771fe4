/*
 * Paints one of three pictures from the shared Appearance. Any change of the look, and any real
 * property change through assign(), queues a repaint and emits the single changed() signal, so QML
 * bindings on every property, showsPlaceholder included, are read again together. paint() chooses
 * the picture by kind: helpers draw the miniature and the icon, and the swatch is drawn inline.
 */
#include "LookPictureItem.h"

#include "look/AppIcon.h"
#include "look/Appearance.h"
#include "look/ImageEffects.h"
#include "presenters/settings/ThemeMiniature.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(float(colour.alphaF() * alpha));
    return colour;
}

// A rounded rectangle filled, and outlined on its edge when `outline` is given.
void roundedRect(QPainter& painter, const QRectF& rect, double radius, const QColor& fill,
                 const QColor& outline = Qt::transparent, double outlineWidth = 0)
{
    painter.setBrush(fill);
    painter.setPen(outlineWidth > 0 ? QPen(outline, outlineWidth) : QPen(Qt::NoPen));
    painter.drawRoundedRect(rect, radius, radius);
}

} // namespace

LookPictureItem::LookPictureItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    Appearance& look = Appearance::shared();
    // All three pictures read the Appearance at paint time, so any of these signals repaints.
    for (auto signal : {&Appearance::changed, &Appearance::glassIsLightChanged, &Appearance::systemDarkChanged})
        connect(&look, signal, this, [this] {
            update();
            Q_EMIT changed();
        });
}

// An equal value does nothing. Otherwise the value is stored, a repaint is queued and changed()
// fires; every property uses changed() as its notify signal.
template <typename T>
void LookPictureItem::assign(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    update();
    Q_EMIT changed();
}

void LookPictureItem::setKind(Kind kind) { assign(m_kind, kind); }
void LookPictureItem::setStyle(int style) { assign(m_style, style); }
void LookPictureItem::setCustom(bool custom) { assign(m_custom, custom); }
void LookPictureItem::setPlaceholder(const QColor& colour) { assign(m_placeholder, colour); }

QImage LookPictureItem::iconImage() const
{
    const Appearance& look = Appearance::shared();
    // The stored int is read as an AppIconStyle. Only Sky depends on the custom flag.
    switch (AppIconStyle(m_style)) {
    case AppIconStyle::Sky:
        return AppIcon::image(m_custom ? AppIcon::customPicture(look) : AppIcon::Picture::sky());
    case AppIconStyle::OnAir:
        return AppIcon::image(AppIcon::Picture::onAir());
    case AppIconStyle::Wood:
        return AppIcon::image(AppIcon::Picture::wood());
    }
    // A style outside the three cases yields a null image, so a placeholder is drawn instead.
    return {};
}

bool LookPictureItem::showsPlaceholder() const
{
    return m_kind == Kind::AppIcon && iconImage().isNull();
}

void LookPictureItem::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    switch (m_kind) {
    case Kind::ThemeMiniature:
        paintMiniature(*painter);
        return;
    case Kind::AppIcon:
        paintIcon(*painter);
        return;
    // The area is inset by 0.25 points on each side, half the 0.5 pen, so the stroke centred on
    // the edge stays inside the item. An alpha of 38 out of 255 is the 15 %.
    case Kind::CustomSwatch: {
        // Outlined on the shape's edge with black at 15 %.
        const QRectF area(0.25, 0.25, width() - 0.5, height() - 0.5);
        const Palette::Gradient gradient =
            Palette::customGradient(Palette::topCentre, Palette::bottomCentre, Appearance::shared());
        painter->setBrush(ImageEffects::linearGradient(gradient, size()));
        painter->setPen(QPen(QColor(0, 0, 0, 38), 0.5));
        painter->drawRoundedRect(area, 5, 5);
        return;
    }
    }
}

void LookPictureItem::paintMiniature(QPainter& painter) const
{
    // Everything is clipped to a 7-point rounded rectangle before the background gradient fills
    // the item.
    const ThemeMiniature look = ThemeMiniature::of(ThemeStyle(m_style), Appearance::shared());
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, width(), height()), 7, 7);
    painter.setClipPath(clip);
    painter.fillRect(QRectF(0, 0, width(), height()), ImageEffects::linearGradient(look.background, size()));

    // Three keys over the display bar, the whole centred.
    const double top = (height() - (28 + 7 + 10)) / 2;
    // The block is 45 points tall: a 28-point key, a 7-point gap and a 10-point bar. In a
    // 100-point-high item, top is 27.5. The 18-point side keys sit 5 points lower, which centres
    // them on the large key. The keys span middle ± 37, the bar's width.
    const double middle = width() / 2;
    const QColor smallFace = withAlpha(look.face, 0.6);
    roundedRect(painter, QRectF(middle - 14 - 5 - 18, top + 5, 18, 18), 3, smallFace);
    roundedRect(painter, QRectF(middle - 14, top, 28, 28), 4, look.face, withAlpha(look.ink, look.keyOutline), 1);
    roundedRect(painter, QRectF(middle + 14 + 5, top + 5, 18, 18), 3, smallFace);
    roundedRect(painter, QRectF(middle - 37, top + 28 + 7, 74, 10), 3, withAlpha(look.face, 0.85),
                withAlpha(look.ink, look.barOutline), 0.8);
}

void LookPictureItem::paintIcon(QPainter& painter) const
{
    const double side = 64;
    // The icon is a fixed 64-point square centred in the item, whatever the item's size.
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
    const QImage image = iconImage();
    if (!image.isNull()) {
        painter.drawImage(box, image);
        return;
    }
    // Without an image, a rounded square is drawn: 51.2 points wide with a 14.08-point corner, in
    // the placeholder colour at 30 % of its alpha.
    const double placeholder = 0.8 * side;
    roundedRect(painter, QRectF(box.center() - QPointF(placeholder, placeholder) / 2, QSizeF(placeholder, placeholder)),
                0.22 * side, withAlpha(m_placeholder, 0.3));
}
