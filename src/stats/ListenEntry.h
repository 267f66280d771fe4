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
// Moved in memory as bytes: a record of half a million listens grows by a realloc, not
// by moving each listen into a new block on the main thread as a listen is added.
Q_DECLARE_TYPEINFO(ListenEntry, Q_RELOCATABLE_TYPE);
