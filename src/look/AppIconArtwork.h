#pragma once

#include <QImage>
#include <QPainterPath>

class QPainter;

// The application icon's artwork: the tile and radio that every icon shares, and
// the three icons that ship with the application, drawn in code at 1024 pixels.
//
// Icon units: lengths are in a space whose unit is 2 pixels of the 1024-pixel
// bitmap and whose origin lies 100 pixels right of and below its top-left corner,
// y pointing down, so the 412-unit tile sits centred with room for its shadow.
namespace AppIconArtwork {

inline constexpr int pixelSize = 1024;
// The tile's side in icon units.
inline constexpr double tileSize = 412;

// A transparent 1024 x 1024 bitmap, four 8-bit channels with alpha; null when
// it cannot be made.
QImage newBitmap();
// Turns a painter on the bitmap's pixels into icon units.
void enterIconSpace(QPainter& painter);

// The tile: a rounded square (0, 0, 412, 412), corner radius 92, in icon units.
QPainterPath tilePath();
// The tile's soft shadow, 10 pixels below it, blur 24, black at opacity 0.32.
// The painter is in the bitmap's pixels.
void drawTileShadow(QPainter& painter);
// The radio in icon units: a light drawing for a dark tile (`dark`) or a dark one.
void drawRadio(QPainter& painter, bool dark);

// The shipped icons: made on first use and kept. 512 x 512 points, two pixels a point.
QImage sky();
QImage onAir();
QImage wood();

} // namespace AppIconArtwork
