/*
 * Builds backdrop pictures in three stages and keeps them. make blurs a small copy of the image or
 * the paper, shaded flattens it onto the base under the shade, and finished stretches that to full
 * size with grain over it. BackdropPictures::picture looks the key up in a most-recently-used
 * list, returns a kept finished picture at once, and otherwise starts one background job per key;
 * its result goes to the front of the list and raises pictureReady.
 */
#include "presenters/fullscreen/BackdropPictures.h"

#include "look/ImageEffects.h"
#include "look/ThemePalette.h"
#include "platform/process/MappedImage.h"
#include "platform/time/BackgroundWork.h"

#include <QPainter>
#include <QThreadPool>

#include <algorithm>
#include <cmath>

namespace BackdropPicture {

QColor base()
{
    return QColor::fromRgb(18, 16, 24);
}

QColor shade()
{
    return QColor::fromRgbF(12 / 255.0f, 10 / 255.0f, 18 / 255.0f, 0.32f);
}

QSize workingSize(QSize pixels, double sigma)
{
    if (pixels.isEmpty() || !(sigma > 0) || !std::isfinite(sigma))
        return {};
    // The copy shrinks by sigma / workingSigma but never grows: 1920×1080 with sigma 60 gives
    // 192×108; with sigma 3 it stays full size.
    const double factor = std::max(1.0, sigma / workingSigma);
    return {std::max(1, int(std::lround(pixels.width() / factor))), std::max(1, int(std::lround(pixels.height() / factor)))};
}

namespace {

// The middle of the image with the area's shape, scaled to size.
QImage covering(const QImage& image, QSize size)
{
    // The larger scale makes the image cover the area, and the crop is the area in image pixels: a
    // 1000×1000 image for 200×100 has scale 0.2 and crops 1000×500 from y = 250.
    const double scale = std::max(double(size.width()) / image.width(), double(size.height()) / image.height());
    const int width = std::clamp(int(std::lround(size.width() / scale)), 1, image.width());
    const int height = std::clamp(int(std::lround(size.height() / scale)), 1, image.height());
    const QRect middle((image.width() - width) / 2, (image.height() - height) / 2, width, height);
    return image.copy(middle).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QImage make(const QImage& image, QSize pixels, double sigma)
{
    const QSize size = workingSize(pixels, sigma);
    if (size.isEmpty())
        return {};
    // Sigma shrinks with the picture: 60 over 1920 pixels becomes 6 over 192.
    const double smallSigma = sigma * size.width() / pixels.width();
    if (image.isNull()) {
        QImage paper = ImageEffects::newCanvas(size, 1);
        ImageEffects::paintGradient(paper, Palette::paperGradient(), paperOpacity);
        return ImageEffects::blurred(paper, smallSigma, ImageEffects::Edge::Extend);
    }
    const QImage small = covering(image, size);
    return ImageEffects::saturated(ImageEffects::blurred(small, smallSigma, ImageEffects::Edge::Extend), saturation);
}

QImage shaded(const QImage& picture)
{
    if (picture.isNull())
        return {};
    QImage source = picture;
    // A ratio of 1 draws the copy pixel for pixel; the original ratio is put back on the result.
    source.setDevicePixelRatio(1);
    QImage layers(picture.size(), QImage::Format_RGB32);
    layers.fill(base());
    {
        QPainter painter(&layers);
        painter.drawImage(0, 0, source);
        painter.fillRect(layers.rect(), shade());
    }
    layers.setDevicePixelRatio(picture.devicePixelRatio());
    return layers;
}

QColor shadedBase()
{
    // A transparent pixel through shaded leaves the shade over the base alone.
    QImage nothing(1, 1, QImage::Format_ARGB32_Premultiplied);
    nothing.fill(Qt::transparent);
    return shaded(nothing).pixelColor(0, 0);
}

QImage finished(const QImage& shaded, QSize pixels, double ratio)
{
    if (shaded.isNull() || pixels.isEmpty() || !(ratio > 0))
        return {};
    QImage source = shaded;
    source.setDevicePixelRatio(1);
    // Screen-sized, one a song: pixels of its own, given back as the picture goes.
    QImage picture = MappedImage::make(pixels, QImage::Format_RGB32);
    if (picture.isNull())
        return {};
    {
        // As the view stretched it: smoothly, edge to edge.
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(), pixels), source);
    }
    // Set only after the stretch, so the grain below is laid in points over pixels / ratio.
    picture.setDevicePixelRatio(ratio);
    {
        // As `GrainItem::drawBlock` tiles it, over the whole area.
        QPainter painter(&picture);
        painter.fillRect(QRectF(QPointF(), QSizeF(pixels) / ratio), QBrush(Palette::makeGrainImage()));
    }
    return picture;
}

} // namespace BackdropPicture

BackdropPictures::BackdropPictures(QObject* parent) : QObject(parent) {}

QImage BackdropPictures::picture(const QImage& image, QSizeF points, double ratio, double k)
{
    const QSize pixels = (points * ratio).toSize();
    const double sigma = ImageEffects::blurSigma(BackdropPicture::blurRadius * k, ratio);
    if (BackdropPicture::workingSize(pixels, sigma).isEmpty())
        return {};
    // A null image keys as 0; sigma, which depends on k and ratio, is part of the key.
    const Key key{image.isNull() ? 0 : image.cacheKey(), pixels.width(), pixels.height(), sigma};
    const auto found = std::find_if(m_kept.begin(), m_kept.end(), [&](const Entry& entry) { return entry.key == key; });
    QImage small;
    // A hit moves to the front before trimming; with its finished picture dropped, the small one
    // is reused and only the stretch is redone.
    if (found != m_kept.end()) {
        small = found->small;
        const QImage finished = found->finished;
        m_kept.move(found - m_kept.begin(), 0);
        trim();
        if (!finished.isNull())
            return finished;
    }
    // One job per key: a repeated request returns null until pictureReady.
    if (m_making.contains(key))
        return {};
    m_making.append(key);
    BackgroundWork::runOn(
        BackgroundWork::pool(), this,
        [image, pixels, sigma, ratio, small] {
            Entry made{{}, small.isNull() ? BackdropPicture::shaded(BackdropPicture::make(image, pixels, sigma)) : small, {}};
            made.finished = BackdropPicture::finished(made.small, pixels, ratio);
            return made;
        },
        [this, key](Entry made) {
            m_making.removeOne(key);
            made.key = key;
            // An entry kept without its finished picture still has this key, so it is dropped
            // before the new one goes in front.
            m_kept.removeIf([&key](const Entry& entry) { return entry.key == key; });
            m_kept.prepend(std::move(made));
            trim();
            Q_EMIT pictureReady();
        });
    return {};
}

void BackdropPictures::trim()
{
    while (m_kept.size() > kept)
        m_kept.removeLast();
    // Later entries keep only their small picture, which is cheap to finish again.
    for (qsizetype i = keptFinished; i < m_kept.size(); ++i)
        m_kept[i].finished = QImage();
}
