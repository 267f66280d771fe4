#pragma once

#include <QString>

// What Music plays, as the radio's start reads it; state is Music's player state
// as text, "stopped" when nothing plays.
struct NowPlaying {
    QString title;
    QString artist;
    QString state;

    bool operator==(const NowPlaying&) const = default;
};
