#pragma once

#include "stats/StatsSummary.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

// The yearly recap: a portrait card in the look of a printed paper card, drawn
// off screen so it can be copied or saved as a picture.
namespace Recap {

// The card's size in points.
inline constexpr QSizeF cardSize{360, 640};
// The songs and artists the card names at most.
inline constexpr int maxSongs = 5;
inline constexpr int maxArtists = 5;
// The top station's cover is drawn this many points square.
inline constexpr double coverSide = 54;

// "My 2026 on the radio".
QString titleText(int year);
// "RECAP 2026".
QString badgeText(int year);
// "hour" when the printed hours read exactly 1.0, else "hours".
QString hoursWord(double seconds);
// "1,234 songs on 12 days, mostly late nights": plays in the default locale's
// grouping; the favourite time only when there is one.
QString playsLine(const StatsSummary& summary);
// The first artists' names, joined by a no-break space, a middle dot and two spaces.
QString artistsLine(const StatsSummary& summary);
// The numbered song rows the card shows.
int songRowCount(const StatsSummary& summary);

// Where the card's blocks stand, in points, from the card's top-left corner. A box
// the summary has nothing for is a null rectangle.
struct Layout {
    QRectF header;
    QRectF title;
    QRectF listening;
    QRectF station;
    QRectF songs;
    QRectF artists;
    QRectF footer;
};
Layout layout(int year, const StatsSummary& summary);

} // namespace Recap

// The card drawn at `scale` device pixels per point: 1080 × 1920 pixels at 3.
// `topCover` is the top station's cover (null draws a placeholder); `ink` colours
// the text, the outlines, the badge and the shadows. A null image for a scale
// that is not positive.
QImage renderRecapCard(int year, const StatsSummary& summary, const QImage& topCover, const QColor& ink,
                       double scale = 3);

// The picture as PNG bytes; none for a null picture or when encoding fails.
std::optional<QByteArray> recapPNGData(const QImage& picture);
