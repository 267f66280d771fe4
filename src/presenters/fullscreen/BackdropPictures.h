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
// under the dark shade. Blurred this much a
// picture holds no detail, so it is made small, on a copy scaled down to where the
// blur is a few pixels wide, and the view stretches it over the screen with
// smooth filtering.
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

} // namespace BackdropPicture

// Makes backdrop pictures off the main thread and keeps the last few, by the
// image's identity (its cacheKey: pictures are made afresh for another image
// object) and the area's size and blur. Main thread only.
class BackdropPictures : public QObject {
    Q_OBJECT

public:
    static constexpr int kept = 6;

    explicit BackdropPictures(QObject* parent = nullptr);

    // The picture of `image` (null: the paper) for an area of `points` at this pixel
    // ratio and full-screen scale k, when it is made; else a null image, and it is
    // being made: `pictureReady` tells when. A null image also for an empty area.
    QImage picture(const QImage& image, QSizeF points, double ratio, double k);

Q_SIGNALS:
    void pictureReady();

private:
    using Key = std::tuple<qint64, int, int, double>;
    struct Entry {
        Key key;
        QImage picture;
    };
    QList<Entry> m_kept;  // the most recently used first
    QList<Key> m_making;  // being made
};
