#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QSizeF>

#include <tuple>

// The pictures full screen's backdrop draws: a picture enlarged to cover the
// screen, blurred (radius 140k, its edges kept opaque) and more saturated, or,
// without a picture, the paper gradient, faint and blurred; laid on the base colour
// under the dark shade, then stretched over the screen with the grain over it.
// Blurred this much a picture holds no detail, so it is blurred small, on a copy
// scaled down to where the blur is a few pixels wide, and only then stretched.
namespace BackdropPicture {

inline constexpr double blurRadius = 140;   // points at k = 1
inline constexpr double saturation = 1.35;
inline constexpr double paperOpacity = 0.35;
// The blur's sigma in the small picture's pixels.
inline constexpr double workingSigma = 6;

// The colour under the pictures, and the dark shade over them.
QColor base();
QColor shade();

// The size of the small picture for an area of `pixels` blurred with `sigma` pixels.
QSize workingSize(QSize pixels, double sigma);
// The picture for an area of `pixels`, blurred with `sigma` (in the area's pixels):
// `image` covering the area (aspect kept, the overflow cut off evenly) or the paper
// when it is null. At workingSize; null for an empty area or a sigma that is not a
// positive number. Any thread.
QImage make(const QImage& image, QSize pixels, double sigma);
// `picture` laid on the base with the shade over both, as one opaque image (no alpha
// channel): the view draws it alone instead of three layers over the whole screen,
// two of them blended, in every frame that repaints the screen (the opening's first
// among them), and covers what lies under it. The same as the layers, a cross-fade
// of two pictures included (the shade blends the same over each). Null for null.
QImage shaded(const QImage& picture);
// The base with the shade over it: what the view shows where no picture is yet.
QColor shadedBase();
// `shaded` stretched smoothly over an area of `pixels` at pixel ratio `ratio`, with
// the grain over it as the Grain item lays it (tiled from the top left corner), as
// one opaque picture of `pixels`: the view copies it as it is. Stretched by the
// view and under the grain's layer, every repaint of the whole screen (the opening's
// first frame among them) was a smooth scale, which the painter splits over its
// threads and waits for, and a blend over the whole screen. Null for null or an
// empty area. Any thread.
QImage finished(const QImage& shaded, QSize pixels, double ratio);

} // namespace BackdropPicture

// Makes backdrop pictures off the main thread and keeps the last few, by the
// image's identity (its cacheKey: pictures are made afresh for another image
// object) and the area's size and blur: the small blurred ones of the last `kept`,
// and the finished ones (the size of the screen) of the last `keptFinished` only,
// what shows and what fades out under it; another is finished again from its small
// one. Main thread only.
class BackdropPictures : public QObject {
    Q_OBJECT

public:
    static constexpr int kept = 6;
    static constexpr int keptFinished = 2;

    explicit BackdropPictures(QObject* parent = nullptr);

    // The finished picture of `image` (null: the paper) for an area of `points` at
    // this pixel ratio and full-screen scale k, when it is made; else a null image,
    // and it is being made: `pictureReady` tells when. A null image also for an
    // empty area.
    QImage picture(const QImage& image, QSizeF points, double ratio, double k);

Q_SIGNALS:
    void pictureReady();

private:
    using Key = std::tuple<qint64, int, int, double>;
    struct Entry {
        Key key;
        QImage small;     // blurred and shaded, at `BackdropPicture::workingSize`
        QImage finished;  // null past the first `keptFinished`
    };
    // Drops the least recently used past `kept`, and the finished pictures past
    // `keptFinished`.
    void trim();

    QList<Entry> m_kept;  // the most recently used first
    QList<Key> m_making;  // being made
};
