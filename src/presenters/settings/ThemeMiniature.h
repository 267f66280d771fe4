#pragma once

#include "look/Appearance.h"
#include "look/ThemePalette.h"

#include <QColor>

// What a theme card's miniature of the player is drawn in: its background, the
// face of its keys and display bar, their ink, and how strongly the ink outlines
// them (glass outlines faintly).
struct ThemeMiniature {
    Palette::Gradient background;
    QColor face;
    QColor ink;
    double keyOutline = 1;  // the ink's opacity around the middle key
    double barOutline = 0.9;  // and around the display bar

    // Read from the look as it stands: the Glass miniature is light or dark as
    // the Glass theme is drawn, the Custom one in the Custom colours.
    static ThemeMiniature of(ThemeStyle style, const Appearance& look);
};
