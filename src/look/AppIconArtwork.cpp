/*
 * Draws the application icon's artwork. Each shipped picture is a transparent bitmap painted in
 * three steps: the tile's blurred shadow, a background cut to the rounded tile, then a radio. The
 * radio is drawn in icon units, which enterIconSpace maps to pixels (offset 100 px, two pixels a
 * unit); the shadow and the background cut work in plain pixels. That is why drawTileShadow must
 * run before enterIconSpace, as it does here and in the custom picture's drawing. The shadow and
 * each shipped image are made once, on first use, in function-local statics and returned again on
 * later calls.
 */
#include "AppIconArtwork.h"

#include "ImageEffects.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace {

using AppIconArtwork::tileSize;
// The tile's corner radius in icon units; the shadow mask doubles it to get pixels.
constexpr double tileRadius = 92;
// Where icon units start, in pixels, and how many pixels a unit is.
constexpr double originPixels = 100;
// An icon-space point (x, y) lands on pixel (100 + 2x, 100 + 2y), so icon unit 0 is pixel 100.
constexpr double pixelsPerUnit = 2;

const QColor cream(0xFF, 0xF4, 0xE0);
const QColor plum(0x2B, 0x23, 0x47);
const QColor lampRed(0xFF, 0x4F, 0x78);
const QColor dialPeach(0xFF, 0xC2, 0x9B);
const QColor knobLilac(0xC3, 0xA6, 0xE6);

// Works on a copy, so the shared colour constants stay opaque.
QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

// ---- drawing helpers ----

void fillCircle(QPainter& painter, const QRectF& square, const QColor& colour)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(square);
}

// The dial's two rings of dots around (160, 243): 6 dots at radius 33, then 12 at
// radius 64, the first straight above the centre, going clockwise.
void drawDialDots(QPainter& painter, const QColor& colour)
{
    constexpr double centreX = 160;
    constexpr double centreY = 243;
    constexpr double diameter = 17;
    // Example: dot 3 of the first ring has angle -π/2 + 3·2π/6 = π/2, which puts it straight below
    // the centre at (160, 276). The order is clockwise because y grows downward.
    for (const auto& [radius, count] : {std::pair{33.0, 6}, std::pair{64.0, 12}}) {
        for (int i = 0; i < count; ++i) {
            const double angle = -std::numbers::pi / 2 + i * 2 * std::numbers::pi / count;
            const QPointF centre(centreX + radius * std::cos(angle), centreY + radius * std::sin(angle));
            fillCircle(painter, QRectF(centre.x() - diameter / 2, centre.y() - diameter / 2, diameter, diameter),
                       colour);
        }
    }
}

void drawAntenna(QPainter& painter, const QColor& colour)
{
    painter.setPen(QPen(colour, 15, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(QPointF(134, 133), QPointF(292, 74));
}

// The radio with a filled body, the colours its own.
struct FilledRadio {
    QColor body;
    QColor dial;
    QColor smallKnob;
    QColor largeKnob;
    QColor lamp;
};

void drawFilledRadio(QPainter& painter, const FilledRadio& colours)
{
    // The antenna goes first so that the body, filled after it, covers its foot at (134, 133).
    drawAntenna(painter, colours.body);
    QPainterPath body;
    body.addRoundedRect(QRectF(56, 126, 300, 234), 56, 56);
    painter.fillPath(body, colours.body);
    // The dial's centre dot sits at (151.5 + 8.5, 234.5 + 8.5) = (160, 243), the centre of the
    // rings of dots.
    fillCircle(painter, QRectF(151.5, 234.5, 17, 17), colours.dial);
    drawDialDots(painter, colours.dial);
    fillCircle(painter, QRectF(275, 179, 34, 34), colours.smallKnob);
    fillCircle(painter, QRectF(263, 247, 58, 58), colours.largeKnob);
    // The rim (43 wide) and the lamp (33 wide) share the centre (292, 74), the antenna's top end,
    // which leaves a 5-unit rim.
    fillCircle(painter, QRectF(270.5, 52.5, 43, 43), colours.body);  // the lamp's rim
    fillCircle(painter, QRectF(275.5, 57.5, 33, 33), colours.lamp);
}

// Paints a background in icon units, cut to the tile with smooth edges (a clip
// path would leave them jagged). The painter is in pixels.
void drawTileBackground(QPainter& painter, const std::function<void(QPainter&)>& paint)
{
    // Without a bitmap nothing is drawn, and only the shadow is left where the tile would be.
    QImage layer = AppIconArtwork::newBitmap();
    if (layer.isNull())
        return;
    {
        // This painter lives in its own block so that it has finished before the layer is used as
        // a brush.
        QPainter layerPainter(&layer);
        layerPainter.setRenderHint(QPainter::Antialiasing);
        AppIconArtwork::enterIconSpace(layerPainter);
        paint(layerPainter);
    }
    // The layer as the brush of the tile: pixel for pixel, since both are in pixels.
    QTransform iconSpace;
    // Mirrors enterIconSpace, so the tile path lands on the same pixels the layer was painted on.
    // The caller's painter is still untransformed here, so the brush's pixel origin matches the
    // layer's own.
    iconSpace.translate(originPixels, originPixels);
    iconSpace.scale(pixelsPerUnit, pixelsPerUnit);
    painter.fillPath(iconSpace.map(AppIconArtwork::tilePath()), QBrush(layer));
}

// A small, fixed pseudo-random sequence, so the wood grain is the same every time.
class Grain {
public:
    double next()
    {
        // The state wraps modulo 2^64 through unsigned overflow, and the fixed start state gives
        // the same sequence on every run.
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The top 53 bits divided by 2^53 give a value in [0, 1).
        return double(m_state >> 11) / double(1ULL << 53);
    }
    double between(double low, double high) { return low + (high - low) * next(); }

private:
    quint64 m_state = 0x5EED;
};

// The tile's shadow depends on nothing but the tile: made once, in pixels.
struct TileShadow {
    QImage image;
    QPointF topLeft;
};

TileShadow makeTileShadow()
{
    // In the bitmap's own pixels, which the icon's scale does not touch.
    constexpr double blur = 24;
    const double sigma = ImageEffects::blurSigma(blur);
    constexpr double offsetDown = 10;
    constexpr double opacity = 0.32;
    // Room around the tile for the blur to spread into.
    constexpr int margin = 64;
    const double tilePixels = tileSize * pixelsPerUnit;
    // The tile's size in pixels plus a margin on each side.
    const int side = int(tilePixels) + 2 * margin;

    QImage mask(side, side, QImage::Format_ARGB32_Premultiplied);
    if (mask.isNull())
        return {};
    mask.fill(Qt::transparent);
    {
        QPainter maskPainter(&mask);
        maskPainter.setRenderHint(QPainter::Antialiasing);
        QPainterPath tile;
        tile.addRoundedRect(QRectF(margin, margin, tilePixels, tilePixels), tileRadius * pixelsPerUnit,
                            tileRadius * pixelsPerUnit);
        maskPainter.fillPath(tile, Qt::black);
    }
    // The mask's coverage is copied out as floats from 0 to 1, the form the blur works on.
    std::vector<float> alpha(size_t(side) * size_t(side));
    for (int y = 0; y < side; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < side; ++x)
            alpha[size_t(y) * size_t(side) + size_t(x)] = float(qAlpha(line[x])) / 255.0f;
    }
    ImageEffects::gaussianBlur(alpha, side, side, sigma);
    for (int y = 0; y < side; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(mask.scanLine(y));
        for (int x = 0; x < side; ++x) {
            // Clamped and then scaled by the opacity. For example, a fully covered pixel gets
            // lround(1 × 0.32 × 255) = lround(81.6) = 82.
            const int a = int(std::lround(std::clamp(alpha[size_t(y) * size_t(side) + size_t(x)], 0.0f, 1.0f)
                                          * opacity * 255));
            // With black colour channels, premultiplying by any alpha leaves them at 0, so writing
            // them directly is exact.
            line[x] = qRgba(0, 0, 0, a);  // black: the premultiplied form is the same
        }
    }
    // The margin is subtracted so that the tile inside the mask lands on pixel 100, and the whole
    // shadow is moved 10 px down, giving (36, 46).
    return {mask, QPointF(originPixels - margin, originPixels - margin + offsetDown)};
}

const TileShadow& tileShadow()
{
    // Built on the first call only; C++ guarantees that the initialisation runs once even if
    // several threads arrive at the same time.
    static const TileShadow shadow = makeTileShadow();
    return shadow;
}

QImage finish(QImage bitmap)
{
    // A device pixel ratio of 2 makes the image count as half its pixel size in points.
    bitmap.setDevicePixelRatio(2);
    return bitmap;
}

// A shipped picture: the tile's shadow, its background, then the radio drawn
// in icon space.
template <typename Background, typename Radio>
QImage drawShipped(Background background, Radio radio)
{
    // If the bitmap cannot be made, the result is a null image.
    QImage bitmap = AppIconArtwork::newBitmap();
    if (bitmap.isNull())
        return {};
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::Antialiasing);
    AppIconArtwork::drawTileShadow(painter);
    drawTileBackground(painter, background);
    // Only now does the painter switch to icon units; the shadow and the background above depend
    // on pixel coordinates.
    AppIconArtwork::enterIconSpace(painter);
    radio(painter);
    painter.end();
    return finish(bitmap);
}

QImage drawSky()
{
    return drawShipped([](QPainter& p) {
        // A vertical gradient, from the top of the tile to its bottom.
        QLinearGradient sky(0, 0, 0, tileSize);
        sky.setColorAt(0, QColor(0x7F, 0x91, 0xBC));
        sky.setColorAt(1, QColor(0xFF, 0xCF, 0x9A));
        p.fillRect(QRectF(0, 0, tileSize, tileSize), sky);
        // The sun low behind the radio, and two wisps of cloud.
        QRadialGradient sun(QPointF(206, 330), 230);
        sun.setColorAt(0, withAlpha(QColor(0xFF, 0xE7, 0xC2), 0.75));
        sun.setColorAt(1, withAlpha(QColor(0xFF, 0xE7, 0xC2), 0));
        p.fillRect(QRectF(0, 0, tileSize, tileSize), sun);
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(Qt::white, 0.35));
        p.drawRoundedRect(QRectF(26, 52, 92, 22), 11, 11);
        p.drawRoundedRect(QRectF(52, 36, 50, 26), 13, 13);
        p.drawRoundedRect(QRectF(330, 140, 64, 16), 8, 8);
    }, [](QPainter& painter) {
        AppIconArtwork::drawRadio(painter, false);
    });
}

QImage drawOnAir()
{
    return drawShipped([](QPainter& p) {
        QLinearGradient night(0, 0, tileSize, tileSize);
        night.setColorAt(0, QColor(0x3D, 0x31, 0x66));
        night.setColorAt(1, QColor(0x1C, 0x16, 0x31));
        p.fillRect(QRectF(0, 0, tileSize, tileSize), night);
        // The lamp lights up the tile around it.
        QRadialGradient glow(QPointF(292, 74), 150);
        glow.setColorAt(0, withAlpha(lampRed, 0.55));
        glow.setColorAt(0.35, withAlpha(lampRed, 0.18));
        glow.setColorAt(1, withAlpha(lampRed, 0));
        p.fillRect(QRectF(0, 0, tileSize, tileSize), glow);
    }, [](QPainter& painter) {
        AppIconArtwork::drawRadio(painter, true);
        // On the air: waves going out from the lamp.
        painter.setBrush(Qt::NoBrush);
        // Two arcs around the lamp's centre (292, 74), the outer one fainter.
        for (const auto& [radius, alpha] : {std::pair{46.0, 0.85}, std::pair{68.0, 0.5}}) {
            painter.setPen(QPen(withAlpha(lampRed, alpha), 9, Qt::SolidLine, Qt::RoundCap));
            const QRectF square(292 - radius, 74 - radius, 2 * radius, 2 * radius);
            // Qt measures these angles in sixteenths of a degree. The first arc runs from -38°
            // through 76° on the lamp's right side; the second runs from 142° to 180° on its left.
            painter.drawArc(square, -38 * 16, 76 * 16);
            painter.drawArc(square, 142 * 16, 38 * 16);
        }
    });
}

QImage drawWood()
{
    return drawShipped([](QPainter& p) {
        QLinearGradient wood(0, 0, tileSize * 0.3, tileSize);
        wood.setColorAt(0, QColor(0xD0, 0x93, 0x55));
        wood.setColorAt(0.55, QColor(0xB0, 0x6D, 0x38));
        wood.setColorAt(1, QColor(0x86, 0x4E, 0x26));
        p.fillRect(QRectF(0, 0, tileSize, tileSize), wood);
        // The grain: long, gently wavy stripes, darker and lighter.
        Grain grain;
        p.setBrush(Qt::NoBrush);
        // Each stripe moves down a random 6 to 15 units. The loop starts above the tile and ends
        // below it, so that wavy stripes also cover both edges.
        for (double y = -6; y < tileSize + 12; y += grain.between(6, 15)) {
            // About seven stripes in ten are dark, and the dark ones may also be more opaque (up
            // to 0.3 against 0.18).
            const bool dark = grain.next() < 0.7;
            const QColor colour = dark ? QColor(0x5A, 0x30, 0x14) : QColor(0xF2, 0xC8, 0x8C);
            p.setPen(QPen(withAlpha(colour, grain.between(0.08, dark ? 0.3 : 0.18)), grain.between(1.2, 4.5)));
            const double wave = grain.between(-7, 7);
            const double tilt = grain.between(-6, 6);
            QPainterPath stripe(QPointF(-10, y));
            // The two control points are offset by +wave and -wave, so the stripe bends one way
            // and then the other, while tilt raises or lowers its right end.
            stripe.cubicTo(QPointF(120, y + wave), QPointF(280, y - wave + tilt), QPointF(tileSize + 10, y + tilt));
            p.drawPath(stripe);
        }
        // A knot low on the left, its rings bending the grain.
        p.setPen(QPen(withAlpha(QColor(0x5A, 0x30, 0x14), 0.35), 2.5));
        // Rings with r = 5, 11, 17 and 23, each 2.2 times as wide as it is tall.
        for (double r = 5; r < 26; r += 6)
            p.drawEllipse(QPointF(96, 384), r * 2.2, r);
    }, [](QPainter& painter) {
        drawFilledRadio(painter, {QColor(0x3A, 0x23, 0x14), QColor(0xF3, 0xD9, 0xA4), QColor(0xD9, 0xA2, 0x5F), cream,
                                  lampRed});
    });
}

} // namespace

namespace AppIconArtwork {

QImage newBitmap()
{
    // The bitmap is filled only when it was allocated; on failure the null image is returned, and
    // every caller checks for it.
    QImage bitmap(pixelSize, pixelSize, QImage::Format_ARGB32_Premultiplied);
    if (!bitmap.isNull())
        bitmap.fill(Qt::transparent);
    return bitmap;
}

void enterIconSpace(QPainter& painter)
{
    painter.translate(originPixels, originPixels);
    painter.scale(pixelsPerUnit, pixelsPerUnit);
}

QPainterPath tilePath()
{
    QPainterPath tile;
    // The tile in icon units, with its top-left corner at the icon-space origin.
    tile.addRoundedRect(QRectF(0, 0, tileSize, tileSize), tileRadius, tileRadius);
    return tile;
}

void drawTileShadow(QPainter& painter)
{
    const TileShadow& shadow = tileShadow();
    // If the shadow mask could not be made, the picture is drawn without a shadow.
    if (shadow.image.isNull())
        return;
    painter.save();
    // Smooth filtering only has an effect when the painter has a scale at this point.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(shadow.topLeft, shadow.image);
    painter.restore();
}

void drawRadio(QPainter& painter, bool dark)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (dark) {
        // The glow is 68 wide and centred on the lamp at (258 + 34, 40 + 34) = (292, 74).
        fillCircle(painter, QRectF(258, 40, 68, 68), withAlpha(lampRed, 0.22));  // the lamp's glow
        drawAntenna(painter, cream);
        QPainterPath body;
        body.addRoundedRect(QRectF(66, 136, 280, 214), 46, 46);
        // The outline is inset 10 units from the filled body (56, 126, 300, 234) and is 20 wide,
        // so its outer edge traces the filled body's outline, corner radius 46 + 10 = 56 included.
        painter.strokePath(body, QPen(cream, 20));
        fillCircle(painter, QRectF(151.5, 234.5, 17, 17), cream);
        drawDialDots(painter, cream);
        fillCircle(painter, QRectF(275, 179, 34, 34), cream);
        fillCircle(painter, QRectF(263, 247, 58, 58), cream);
        // The lamp is 38 wide and centred at (273 + 19, 55 + 19) = (292, 74).
        fillCircle(painter, QRectF(273, 55, 38, 38), lampRed);
    } else {
        drawFilledRadio(painter, {plum, dialPeach, knobLilac, cream, lampRed});
    }
    painter.restore();
}

QImage sky()
{
    // Drawn on the first call; later calls return the kept image, which QImage shares implicitly
    // instead of copying its pixels.
    static const QImage image = drawSky();
    return image;
}

QImage onAir()
{
    static const QImage image = drawOnAir();
    return image;
}

QImage wood()
{
    static const QImage image = drawWood();
    return image;
}

} // namespace AppIconArtwork
