#pragma once

#include "platform/time/Clock.h"

#include <QString>

// One listen of one song on one station, as the listening record keeps it.
struct ListenEntry {
    QString station;      // the station's id
    QString stationName;  // its name when the listen started
    QString title;
    QString artist;       // may be empty
    EpochSeconds start = 0;
    double seconds = 0;   // heard

    bool operator==(const ListenEntry&) const = default;
};
