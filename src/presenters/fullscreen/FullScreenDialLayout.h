#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>

struct Station;

// Full screen's row of station tiles: the station under the needle big in the
// middle, its neighbours smaller and fainter to both sides. Every number is a
// function of h, a station's distance from the needle in stations (fractions while
// the dial moves), so the tiles glide with the dial; only stations nearer than three
// have a tile, so a dial of any length has six tiles at most. Lengths are points of
// full screen's window, the design numbers times k.
namespace FullScreenDialLayout {

inline constexpr double bigSide = 340;          // the middle tile's side at k = 1
inline constexpr double drawnLimit = 3;         // no tile this far from the needle or farther
inline constexpr double middleLimit = 0.5;      // nearer: the middle tile
inline constexpr double firstStep = 328;        // from the middle to a neighbour's centre
inline constexpr double nextStep = 233;         // from one farther tile to the next
inline constexpr double cornerRatio = 0.065;    // corner radius / side
inline constexpr double shadowOffset = 10;      // the middle tile's hard shadow, right and down
inline constexpr double shadowOpacity = 0.55;

// One tile, identified by its station's id.
struct Tile {
    int index = 0;  // in the radio's station list
    QString id;
    double g = 0;  // signed distance from the needle; negative to the left
    double h = 0;  // |g|
    double side = 0;
    QPointF centre;
    double opacity = 1;
    double z = 0;  // nearer tiles lie over farther ones
    double cornerRadius = 0;
    double borderWidth = 0;  // drawn inside, in full screen's ink
    double borderOpacity = 1;
    double shadowOpacity = 0;  // the hard shadow, only under the middle tile
    bool isMiddle = false;
    QRectF rect() const { return {centre.x() - side / 2, centre.y() - side / 2, side, side}; }
};

// The side of a tile at h, as a share of the middle tile's.
double sideShare(double h);
// Horizontal distance of a tile's centre from the middle at h, at k = 1.
double distance(double h);
double opacity(double h);
// The song's art over the middle tile while the covers are swapped: gone by h = 0.5.
double artOverlayOpacity(double h, bool swapped);

// The tiles of the stations on the dial, in list order, for a dial area of `area`
// (the middle at its centre). offsetOf(i) is the station's signed distance from the
// needle, wrapped around the dial (the radio's dialOffset). No tiles at k = 0 or
// below, nor for a station at a distance that is not a number.
QList<Tile> tiles(const QList<Station>& stations, const std::function<double(int)>& offsetOf, double k, QSizeF area,
                  double big = bigSide);

} // namespace FullScreenDialLayout
