#pragma once

#include "Dial.h"

#include <QList>
#include <QStringList>

// What the settings may hold of the dials and their stations: what a person could
// have, well beyond it, and no more. A file under its byte cap can name tens of
// thousands of dials or a million stations, each of which the radio keeps in memory
// and the views make rows for; past these bounds the excess is dropped at the start.
namespace DialBounds {

// A dial is picked from a menu: a hundred is more than a menu can show.
inline constexpr qsizetype dials = 100;
// A station is a playlist or an album: a dial of every album of a large library.
inline constexpr qsizetype stationsPerDial = 10'000;
// The station places on all dials together, and the station names remembered for them.
inline constexpr qsizetype stationPlaces = 20'000;

// What was dropped, counted per kind; all zero when the stored stations were within the bounds.
struct Dropped {
    qsizetype dials = 0;
    qsizetype stationsOfADial = 0;   // past stationsPerDial on one dial
    qsizetype stationsOfAll = 0;     // past stationPlaces on all dials together
    qsizetype stationList = 0;       // past stationsPerDial on the current dial's list
    qsizetype stationNames = 0;      // past stationPlaces names

    bool any() const { return dials || stationsOfADial || stationsOfAll || stationList || stationNames; }
    // "59900 dials past the first 100, 3 stations past …", for the line that tells it.
    QString described() const;
};

// The first `dials` dials, each with its first stations, until the places run out.
QList<Dial> within(QList<Dial> list, Dropped& dropped);

// Brings the stored station list, dials and station names within the bounds before
// the radio reads them, writing back only what was cut, with one line on standard
// error naming the settings file and what was dropped. The other settings stay.
void keepStoredWithin();

} // namespace DialBounds
