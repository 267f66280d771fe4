#pragma once

#include "look/ThemePalette.h"

#include <QImage>
#include <QLinearGradient>
#include <QList>
#include <QSize>

#include <vector>

// Effects computed on images, so that views can show blur, saturation and film
// grain without shaders. Every function works on 8-bit premultiplied ARGB; an input
// in another format is converted first. A null input gives a null result.
namespace ImageEffects {

// What lies outside a plane while it is blurred.
enum class Edge {
    Empty,   // nothing: the blur fades out at the edges (shadows)
    Extend,  // the edge pixels repeat: a picture keeps its edges (backdrops)
};

// Three box blurs in each direction, within a few percent of a gaussian of this
// sigma (in pixels), on one plane of width x height values.
void gaussianBlur(std::vector<float>& values, int width, int height, double sigma, Edge edge = Edge::Empty);

// The sigma, in pixels, of a blur given by its radius in points, as the views name
// blurs: half the radius, times the pixels in a point. 0 for a radius or ratio
// that is not a positive number.
double blurSigma(double radius, double devicePixelRatio = 1);

// The image blurred like a gaussian of this sigma (in the image's pixels). Beyond a
// few pixels of sigma the image is scaled down, blurred and scaled back up, which
// looks the same and costs far less. Keeps the device pixel ratio.
QImage blurred(const QImage& image, double sigma, Edge edge = Edge::Extend);

// The image's colours blended with a grey copy of itself (Rec. 709 luma): 0 gives
// the grey copy, 1 the image unchanged, above 1 stronger colours (channels clamped).
// Alpha is kept.
QImage saturated(const QImage& image, double amount);

// Rec. 709 luma of 8-bit channels.
double luma(int red, int green, int blue);

// One layer of grain tiled at its own size from the top-left corner; a mirrored
// layer is the same tiling turned half a turn about the area's centre (scale -1, -1),
// so that its specks fall elsewhere than the unmirrored layer's.
struct GrainLayer {
    double opacity = 1;
    bool mirrored = false;
    bool operator==(const GrainLayer&) const = default;
};

// A transparent image of size points at this device pixel ratio; null when it
// cannot be made.
QImage newCanvas(QSize points, double devicePixelRatio);
// Fills the canvas with a colour (source-over).
void fill(QImage& canvas, const QColor& colour);
// The gradient over an area of this size, as a painter's brush; stop positions are
// clamped to 0...1 and sorted.
QLinearGradient linearGradient(const Palette::Gradient& gradient, QSizeF size);
// Paints the gradient over the whole canvas at an opacity; stop positions are
// clamped to 0...1 and sorted, as the settings may hold them in any order.
void paintGradient(QImage& canvas, const Palette::Gradient& gradient, double opacity = 1);
// Lays the grain over the canvas. The grain's device pixel ratio gives its size
// in points; on a canvas of another ratio it is scaled with the nearest pixel, so
// the specks stay sharp. Nothing for a null grain or an opacity of 0 or less.
void tileGrain(QImage& canvas, const QImage& grain, const GrainLayer& layer);
// The gradient with the grain layers over it, in this order.
QImage grainedGradient(QSize points, double devicePixelRatio, const Palette::Gradient& gradient,
                       const QList<GrainLayer>& layers, const QImage& grain = Palette::makeGrainImage());

} // namespace ImageEffects
