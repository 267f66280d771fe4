#pragma once

#include "platform/time/Clock.h"

#include <QString>

// What Music played at one moment.
struct PlayerSnapshot {
    int index = 0;        // Music's 1-based index of the current track, above 0
    double position = 0;  // player position, seconds
    QString name;
    QString trackID;      // persistent ID
    EpochSeconds date = 0; // when the reply was read

    bool operator==(const PlayerSnapshot&) const = default;
};
