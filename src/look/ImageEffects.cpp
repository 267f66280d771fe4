/*
 * Blurs, saturates and composites images. The blur approximates a gaussian with three box passes
 * over one float plane per channel. For large sigmas it blurs a shrunken copy and scales the
 * result back up. Saturation mixes each pixel with its luma. Canvases are transparent
 * premultiplied ARGB32 images sized in points times a pixel ratio; grainedGradient fills one with
 * a linear gradient and then blends a grain tile over it once per layer. The pixel loops cast scan
 * lines to QRgb, so every image they touch is first put in that 32-bit premultiplied format.
 */
#include "ImageEffects.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace ImageEffects {

namespace {

// The widths of three boxes in a row that come nearest a gaussian of this sigma
// (odd, so each box is centred), given as radii.
std::array<int, 3> boxRadiiFor(double sigma)
{
    constexpr int passes = 3;
    const double ideal = std::sqrt(12 * sigma * sigma / passes + 1);
    int lower = int(std::floor(ideal));
    // Box widths must be odd so each box has a whole radius around its centre pixel.
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    // m is how many of the three boxes take the narrower width so their summed variances come
    // nearest sigma squared. For sigma 2: ideal is sqrt(17) ≈ 4.12, lower drops from 4 to the odd
    // 3, upper is 5, m = (48 − 27 − 36 − 9) / −16 = 1.5, rounded to 2, giving radii {1, 1, 2}.
    const double m = (12 * sigma * sigma - passes * lower * lower - 4 * passes * lower - 3 * passes) / (-4.0 * lower - 4);
    const int lowerCount = int(std::lround(m));
    std::array<int, 3> radii{};
    for (int i = 0; i < passes; ++i)
        radii[size_t(i)] = ((i < lowerCount ? lower : upper) - 1) / 2;
    return radii;
}

// One box pass along rows or columns.
void boxPass(const std::vector<float>& source, std::vector<float>& target, int width, int height, int radius,
             bool alongRows, Edge edge)
{
    const int lines = alongRows ? height : width;
    const int length = alongRows ? width : height;
    const qsizetype step = alongRows ? 1 : width;
    // The window is 2 × radius + 1 wide, so radius 2 averages 5 values.
    const float scale = 1.0f / float(2 * radius + 1);
    // Each line keeps a running window sum. The first sum covers positions −radius to radius. Each
    // step then adds the value entering on the right and drops the one leaving on the left, so a
    // pass costs the same for any radius.
    for (int line = 0; line < lines; ++line) {
        const qsizetype first = alongRows ? qsizetype(line) * width : line;
        auto at = [&](int i) -> double {
            // Outside the line, Edge::Empty reads zero so the image fades toward transparency at
            // its border; any other edge repeats the nearest edge value.
            if (i < 0 || i >= length) {
                if (edge == Edge::Empty)
                    return 0;
                i = std::clamp(i, 0, length - 1);
            }
            return source[size_t(first + i * step)];
        };
        double sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += at(i);
        for (int i = 0; i < length; ++i) {
            target[size_t(first + i * step)] = float(sum) * scale;
            sum += at(i + radius + 1) - at(i - radius);
        }
    }
}

// Returns the image itself when already premultiplied ARGB32, else a converted image; the pixel
// loops rely on this 32-bit format.
QImage premultiplied(const QImage& image)
{
    return image.format() == QImage::Format_ARGB32_Premultiplied
               ? image
               : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Takes the image by value and writes its blurred pixels back into it; the image must already be
// premultiplied ARGB32.
QImage blurredInPlace(QImage image, double sigma, Edge edge)
{
    const int width = image.width();
    const int height = image.height();
    const size_t count = size_t(width) * size_t(height);
    // One float plane per channel (alpha, red, green, blue), so rounding happens once at the end
    // rather than after each of the six box passes.
    std::array<std::vector<float>, 4> planes;
    for (auto& plane : planes)
        plane.resize(count);
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const size_t i = size_t(y) * size_t(width) + size_t(x);
            planes[0][i] = float(qAlpha(line[x]));
            planes[1][i] = float(qRed(line[x]));
            planes[2][i] = float(qGreen(line[x]));
            planes[3][i] = float(qBlue(line[x]));
        }
    }
    for (auto& plane : planes)
        gaussianBlur(plane, width, height, sigma, edge);
    // Rounds and clamps to 0...ceiling, since a blurred value can fall slightly outside the
    // channel range.
    auto channel = [](float value, int ceiling) { return std::clamp(int(std::lround(value)), 0, ceiling); };
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const size_t i = size_t(y) * size_t(width) + size_t(x);
            const int a = channel(planes[0][i], 255);
            // Premultiplied channels never exceed alpha.
            line[x] = qRgba(channel(planes[1][i], a), channel(planes[2][i], a), channel(planes[3][i], a), a);
        }
    }
    return image;
}

// Above this sigma the blur runs on a smaller copy, at this sigma.
constexpr double directSigmaLimit = 6;
constexpr double reducedSigma = 3;

} // namespace

void gaussianBlur(std::vector<float>& values, int width, int height, double sigma, Edge edge)
{
    // Returns unchanged for an empty size, a sigma that is zero, negative or NaN, or too few
    // values; values past width × height are left as they are.
    if (width <= 0 || height <= 0 || !(sigma > 0) || values.size() < size_t(width) * size_t(height))
        return;
    std::vector<float> scratch(values.size());
    // Each round blurs rows into scratch and then columns back into values, so after all three
    // rounds the result is in values.
    for (int radius : boxRadiiFor(sigma)) {
        boxPass(values, scratch, width, height, radius, true, edge);
        boxPass(scratch, values, width, height, radius, false, edge);
    }
}

// The radius halves to a sigma in points and the device pixel ratio turns it into pixels: radius
// 10 at ratio 2 gives sigma 10. Zero, negative, NaN or an infinite product give 0, which blurred
// treats as no blur.
double blurSigma(double radius, double devicePixelRatio)
{
    if (!(radius > 0) || !(devicePixelRatio > 0) || !std::isfinite(radius * devicePixelRatio))
        return 0;
    return radius / 2 * devicePixelRatio;
}

QImage blurred(const QImage& image, double sigma, Edge edge)
{
    if (image.isNull())
        return {};
    QImage source = premultiplied(image);
    // With no positive sigma the premultiplied image comes back unblurred.
    if (!(sigma > 0))
        return source;
    const double ratio = image.devicePixelRatio();
    if (sigma <= directSigmaLimit) {
        // Small sigmas blur at full size; the result carries the input's device pixel ratio.
        QImage result = blurredInPlace(source.copy(), sigma, edge);
        result.setDevicePixelRatio(ratio);
        return result;
    }
    // Large sigmas blur a reduced copy: sigma 12 on a 400 × 200 image gives factor 4, a 100 × 50
    // copy blurred at 12 × 100 / 400 = 3, then scaled back to 400 × 200.
    const double factor = sigma / reducedSigma;
    // Each side keeps at least one pixel however large sigma is.
    const QSize smallSize(std::max(1, int(std::lround(source.width() / factor))),
                          std::max(1, int(std::lround(source.height() / factor))));
    QImage small = source.scaled(smallSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The sigma is scaled by the actual width ratio, which can differ from the factor after
    // rounding the small size.
    small = blurredInPlace(premultiplied(small), sigma * smallSize.width() / source.width(), edge);
    QImage result = small.scaled(source.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Puts the returned image in premultiplied ARGB32, as the direct path returns it.
    result = premultiplied(result);
    result.setDevicePixelRatio(ratio);
    return result;
}

double luma(int red, int green, int blue)
{
    // Rec. 709 luma weights; they sum to 1, so white gives 255 and the result stays within 0...255
    // for channel inputs.
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue;
}

QImage saturated(const QImage& image, double amount)
{
    if (image.isNull())
        return {};
    QImage result = premultiplied(image).copy();
    result.setDevicePixelRatio(image.devicePixelRatio());
    // A negative amount counts as 0 (all grey) and a NaN or infinite one as 1 (unchanged); amounts
    // above 1 push colours away from grey.
    const double s = std::isfinite(amount) ? std::max(amount, 0.0) : 1.0;
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const QRgb pixel = line[x];
            const int a = qAlpha(pixel);
            // Luma is linear, so it works on premultiplied channels as on plain ones.
            const double grey = luma(qRed(pixel), qGreen(pixel), qBlue(pixel));
            // Opaque (200, 100, 50) has luma ≈ 117.65; at amount 2 red becomes 117.65 + 2 × 82.35
            // ≈ 282, clamped to 255. Clamping to alpha keeps the pixel valid premultiplied.
            auto mix = [&](int c) { return std::clamp(int(std::lround(grey + s * (c - grey))), 0, a); };
            line[x] = qRgba(mix(qRed(pixel)), mix(qGreen(pixel)), mix(qBlue(pixel)), a);
        }
    }
    return result;
}

QImage newCanvas(QSize points, double devicePixelRatio)
{
    // A zero, negative or NaN ratio is taken as 1.
    const double ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
    // Pixel sizes round up so the canvas covers every point: 101 × 50 points at ratio 1.5 give 152
    // × 75 pixels.
    const QSize pixels(int(std::ceil(points.width() * ratio)), int(std::ceil(points.height() * ratio)));
    // An empty size, like a failed allocation below, gives a null canvas, which the painting
    // functions here leave alone.
    if (pixels.isEmpty())
        return {};
    QImage canvas(pixels, QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull())
        return {};
    canvas.fill(Qt::transparent);
    canvas.setDevicePixelRatio(ratio);
    return canvas;
}

void fill(QImage& canvas, const QColor& colour)
{
    if (canvas.isNull())
        return;
    QPainter painter(&canvas);
    // The painter works in device-independent points, so a rectangle of deviceIndependentSize
    // covers every pixel.
    painter.fillRect(QRectF(QPointF(0, 0), canvas.deviceIndependentSize()), colour);
}

QLinearGradient linearGradient(const Palette::Gradient& gradient, QSizeF size)
{
    // Start and end are fractions of the size: (0, 0) to (0, 1) runs top to bottom whatever the
    // canvas's dimensions.
    QLinearGradient linear(gradient.start.x() * size.width(), gradient.start.y() * size.height(),
                           gradient.end.x() * size.width(), gradient.end.y() * size.height());
    QList<Palette::GradientStop> stops = gradient.stops;
    for (auto& stop : stops)
        stop.position = std::isfinite(stop.position) ? std::clamp(stop.position, 0.0, 1.0) : 0.0;
    std::stable_sort(stops.begin(), stops.end(),
                     [](const auto& a, const auto& b) { return a.position < b.position; });
    QGradientStops qtStops;
    for (const auto& stop : stops)
        qtStops.append({stop.position, stop.colour});
    linear.setStops(qtStops);
    return linear;
}

void paintGradient(QImage& canvas, const Palette::Gradient& gradient, double opacity)
{
    // Nothing is drawn with no stops or an opacity that is zero, negative or NaN; opacity above 1
    // is capped.
    if (canvas.isNull() || gradient.stops.isEmpty() || !(opacity > 0))
        return;
    const QSizeF size = canvas.deviceIndependentSize();
    QPainter painter(&canvas);
    painter.setOpacity(std::min(opacity, 1.0));
    painter.fillRect(QRectF(QPointF(0, 0), size), linearGradient(gradient, size));
}

void tileGrain(QImage& canvas, const QImage& grain, const GrainLayer& layer)
{
    if (canvas.isNull() || grain.isNull() || !(layer.opacity > 0))
        return;
    QImage tile = premultiplied(grain);
    // The tile's size in the canvas's pixels: the same number of points.
    const double scale = canvas.devicePixelRatio() / grain.devicePixelRatio();
    if (std::abs(scale - 1) > 1e-9) {
        const QSize size(std::max(1, int(std::lround(tile.width() * scale))),
                         std::max(1, int(std::lround(tile.height() * scale))));
        tile = premultiplied(tile.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
    const int tw = tile.width();
    const int th = tile.height();
    const int width = canvas.width();
    const int height = canvas.height();
    const double opacity = std::min(layer.opacity, 1.0);
    for (int y = 0; y < height; ++y) {
        // The tile repeats by modulo; a mirrored layer counts from the canvas's far edge, so it
        // reads the tile flipped and aligned to the bottom-right corner.
        const int ty = (layer.mirrored ? height - 1 - y : y) % th;
        const auto* source = reinterpret_cast<const QRgb*>(tile.constScanLine(ty));
        auto* target = reinterpret_cast<QRgb*>(canvas.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb speck = source[(layer.mirrored ? width - 1 - x : x) % tw];
            // A clear speck leaves the pixel as it is.
            if (qAlpha(speck) == 0)
                continue;
            // Source-over with the speck's alpha scaled by the layer's opacity: an opaque speck at
            // opacity 0.5 keeps half of the pixel below and adds half of the speck.
            const double keep = 1 - qAlpha(speck) * opacity / 255.0;
            // Both terms are never negative: adding a half and truncating rounds as
            // lround does, without its cost in this hot loop.
            auto over = [&](int s, int d) { return std::min(int(s * opacity + d * keep + 0.5), 255); };
            const QRgb below = target[x];
            const int a = over(qAlpha(speck), qAlpha(below));
            // Colour channels are capped at the new alpha to keep the pixel valid premultiplied.
            target[x] = qRgba(std::min(over(qRed(speck), qRed(below)), a), std::min(over(qGreen(speck), qGreen(below)), a),
                              std::min(over(qBlue(speck), qBlue(below)), a), a);
        }
    }
}

QImage grainedGradient(QSize points, double devicePixelRatio, const Palette::Gradient& gradient,
                       const QList<GrainLayer>& layers, const QImage& grain)
{
    // The gradient goes down first at paintGradient's default opacity, then each layer in list
    // order over the result; on a null canvas every step does nothing and the null image is
    // returned.
    QImage canvas = newCanvas(points, devicePixelRatio);
    paintGradient(canvas, gradient);
    for (const GrainLayer& layer : layers)
        tileGrain(canvas, grain, layer);
    return canvas;
}

} // namespace ImageEffects
