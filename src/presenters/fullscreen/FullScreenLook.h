#pragma once

#include "look/Appearance.h"
#include "look/RGB.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <optional>

class Lineup;
class StationArt;
class Tuner;

// What full screen and its corner widgets show of the look and the song, in one
// place. Nothing is kept: each answer reads the look model and the radio's parts afresh, so
// a view that asks redraws when they change.

// The accent on full screen's black: the Custom and Glass accents brightened for a
// dark background, FFB2C6 for Classic.
RGB fullScreenAccent(const Appearance& look = Appearance::shared());
// The dark ink drawn on the accent: 15121C.
RGB fullScreenInk();
// The thin dark material behind full screen's glass: one translucent fill, as
// nothing behind the window can be seen through here.
QColor fullScreenGlassMaterial();

// For the station under the needle: its cover while it is tuned, the preview's art
// while previewing, else the art of the song on the air. Null for the placeholder.
QImage fullScreenSongArt(const Lineup& lineup, const Tuner& tuner, const StationArt& art);
// The title the station plays now: none for the placeholder and while tuning.
std::optional<QString> fullScreenSongTitle(const Lineup& lineup, const Tuner& tuner);
// The title, and " – " with the artist when there is one.
QString fullScreenSongLine(const Lineup& lineup, const Tuner& tuner);
