/*
 * Every tile number is derived from h, the station's distance from the needle, so the tiles glide
 * as the dial moves. tiles applies these curves to each station near the needle and scales the
 * lengths by k.
 */
#include "presenters/fullscreen/FullScreenDialLayout.h"

#include "radio/Station.h"

#include <algorithm>
#include <cmath>

namespace FullScreenDialLayout {

double sideShare(double h)
{
    // Shrinks 33% over the first step, then 23% per step, down to 0.2. For example, h=1 gives
    // 0.67, h=2 gives 0.44, and h=3 is floored to 0.2.
    return h <= 1 ? 1 - 0.33 * h : std::max(0.67 - 0.23 * (h - 1), 0.2);
}

double distance(double h)
{
    // At k=1, h=1 gives 328 and h=2 gives 561.
    return h <= 1 ? firstStep * h : firstStep + nextStep * (h - 1);
}

double opacity(double h)
{
    // h=1 gives 0.62 and h=2 gives 0.30; from about h=2.94 it is 0.
    return h <= 1 ? 1 - 0.38 * h : std::max(0.62 - 0.32 * (h - 1), 0.0);
}

double artOverlayOpacity(double h, bool swapped)
{
    // h=0 gives 1, h=0.25 gives 0.5, and anything from 0.5 up gives 0; unswapped, it is always 0.
    const double fade = 1 - 2 * h;
    return swapped && fade >= 0 ? fade : 0;
}

QList<Tile> tiles(const QList<Station>& stations, const std::function<double(int)>& offsetOf, double k, QSizeF area,
                  double big)
{
    QList<Tile> result;
    // Written as !(k > 0), this also rejects NaN.
    if (!(k > 0) || !std::isfinite(k))
        return result;
    for (int i = 0; i < stations.size(); ++i) {
        const double g = offsetOf(i);
        const double h = std::abs(g);
        // A NaN distance fails h < drawnLimit too, so it gets no tile.
        if (!(h < drawnLimit))
            continue;
        Tile tile;
        tile.index = i;
        tile.id = stations[i].id;
        tile.g = g;
        tile.h = h;
        tile.side = k * big * sideShare(h);
        const double d = k * distance(h);
        // Every tile sits on the area's vertical middle; a negative g puts it left of centre.
        tile.centre = QPointF(area.width() / 2 + (g >= 0 ? d : -d), area.height() / 2);
        tile.opacity = opacity(h);
        tile.z = -h;
        tile.cornerRadius = tile.side * cornerRatio;
        tile.isMiddle = h < middleLimit;
        tile.borderWidth = (tile.isMiddle ? 3 : 2) * k;
        tile.borderOpacity = tile.isMiddle ? 1 : 0.55;
        tile.shadowOpacity = tile.isMiddle ? FullScreenDialLayout::shadowOpacity : 0;
        result.append(std::move(tile));
    }
    return result;
}

} // namespace FullScreenDialLayout
