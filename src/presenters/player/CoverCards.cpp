#include "presenters/player/CoverCards.h"

#include "look/ImageEffects.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

int CoverCard::saturationStep(double saturation)
{
    return int(std::lround(std::clamp(saturation, 0.0, 1.0) * saturationSteps));
}

QRectF CoverCard::coverRect() const
{
    const double offset = std::max(0.0, shadowOffset);
    return QRectF(0, 0, std::max(0.0, layout.width() - offset), std::max(0.0, layout.height() - offset));
}

void CoverCard::paintShadow(QPainter& painter) const
{
    if (qAlpha(shadowColor) == 0 || shadowOffset == 0)
        return;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(shadowColor));
    painter.drawRoundedRect(coverRect().translated(shadowOffset, shadowOffset), cornerRadius, cornerRadius);
    painter.restore();
}

void CoverCard::paintEdge(QPainter& painter) const
{
    const QRectF cover = coverRect();
    if (edgeWidth <= 0 || qAlpha(edgeColor) == 0 || cover.isEmpty())
        return;
    // Inside the cover's edge, as a border is drawn.
    const double w = std::min(edgeWidth, std::min(cover.width(), cover.height()) / 2);
    const double radius = std::max(0.0, cornerRadius);
    QPainterPath outer;
    outer.addRoundedRect(cover, radius, radius);
    const double inner = std::max(0.0, radius - w);
    QPainterPath hole;
    hole.addRoundedRect(cover.adjusted(w, w, -w, -w), inner, inner);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(edgeColor));
    painter.drawPath(outer.subtracted(hole));
    painter.restore();
}

QSize CoverCard::filledPixels() const
{
    const QRectF cover = coverRect();
    return {std::max(1, int(std::ceil(cover.width() * ratio))), std::max(1, int(std::ceil(cover.height() * ratio)))};
}

QImage CoverCard::make(const QImage& picture) const
{
    const QRectF cover = coverRect();
    if (picture.isNull() || drawn.isEmpty() || cover.isEmpty() || !(ratio > 0))
        return {};
    // Layout points to the card's pixels.
    const double sx = drawn.width() / layout.width();
    const double sy = drawn.height() / layout.height();
    const QRectF coverPixels(0, 0, cover.width() * sx, cover.height() * sy);
    // Filling the square: a picture of another shape comes out larger than it, and is
    // laid centred on it at its own pixels.
    const QSize fill(std::max(1, int(std::ceil(coverPixels.width()))), std::max(1, int(std::ceil(coverPixels.height()))));
    QImage filled = picture.scaled(fill, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    if (step < saturationSteps)
        filled = ImageEffects::saturated(filled, double(step) / saturationSteps);
    filled.setDevicePixelRatio(1);

    QImage card(drawn, QImage::Format_ARGB32_Premultiplied);
    if (card.isNull() || filled.isNull())
        return {};
    card.fill(Qt::transparent);
    {
        QPainter painter(&card);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        painter.scale(sx, sy);
        paintShadow(painter);
        painter.save();
        QPainterPath clip;
        const double radius = std::max(0.0, cornerRadius);
        clip.addRoundedRect(cover, radius, radius);
        painter.setClipPath(clip);
        // The clip stays where it was set; the picture is copied at its own pixels.
        painter.resetTransform();
        painter.drawImage(QPointF(std::round((coverPixels.width() - filled.width()) / 2),
                                  std::round((coverPixels.height() - filled.height()) / 2)),
                          filled);
        painter.restore();
        paintEdge(painter);
    }
    card.setDevicePixelRatio(ratio);
    return card;
}

size_t qHash(const CoverCard& card, size_t seed)
{
    return qHashMulti(seed, card.layout.width(), card.layout.height(), card.drawn.width(), card.drawn.height(),
                      card.ratio, card.step, card.cornerRadius, card.edgeWidth, card.edgeColor, card.shadowColor,
                      card.shadowOffset);
}

CoverCards::CoverCards(QObject* parent) : QObject(parent)
{
    // The worker's thread is made now, with the views, not as the first picture comes:
    // making a thread waits for the dynamic loader's lock, which a library loading
    // elsewhere may hold.
    m_worker.run(this, [] { return 0; }, [](int) {});
}

QImage CoverCards::card(const QImage& picture, const CoverCard& card)
{
    if (picture.isNull() || card.drawn.isEmpty() || card.coverRect().isEmpty())
        return {};
    const Key key{picture.cacheKey(), card};
    if (const QImage* kept = m_kept.object(key))
        return *kept;
    if (m_making.contains(key))
        return {};
    m_making.insert(key);
    const FilledKey filledKey{key.picture, card.filledPixels()};
    const QImage* keptFilled = m_filled.object(filledKey);
    struct Made {
        QImage card;
        QImage filled;
    };
    // A smooth scale on the main thread was split over Qt's global pool and waited for
    // its threads, busy decoding artwork; on the worker it waits instead.
    m_worker.run(
        this,
        [picture, card, filled = keptFilled ? *keptFilled : QImage(), pixels = filledKey.pixels]() mutable {
            if (filled.isNull())
                filled = picture.scaled(pixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            return Made{card.make(filled), filled};
        },
        [this, key, filledKey](Made made) {
            m_making.remove(key);
            const auto kilobytes = [](const QImage& image) { return std::max<qsizetype>(1, image.sizeInBytes() / 1024); };
            if (!made.card.isNull())
                m_kept.insert(key, new QImage(made.card), kilobytes(made.card));
            if (!made.filled.isNull() && !m_filled.contains(filledKey))
                m_filled.insert(filledKey, new QImage(made.filled), kilobytes(made.filled));
            Q_EMIT cardMade();
        });
    return {};
}
