#pragma once

#include "CornerWidgets.h"

#include <QString>

class FullScreenSettings;
class FullScreenState;

// What the widget editor's clicks do to the corner map (each change written to
// "fsWidgets" at once) and to the window's selected corner. A click that cannot
// apply changes and stores nothing.

// A placed widget's corner toggles its selection; an empty corner takes the selected
// corner's widget (a move: two changes, each saved and told), else toggles its own
// selection.
void editorCornerClicked(FullScreenCorner corner, FullScreenState& state, FullScreenSettings& settings);
// Empties the corner and clears any selection.
void removeCornerWidget(FullScreenCorner corner, FullScreenState& state, FullScreenSettings& settings);
// Puts a widget not yet on screen into the selected corner when that one is empty,
// else into the first free corner, and clears any selection.
void editorWidgetClicked(FullScreenWidget widget, FullScreenState& state, FullScreenSettings& settings);
// The line that says what a click does next.
QString editorHint(const FullScreenState& state, const FullScreenSettings& settings);

// Corners a map can hold.
inline constexpr int cornerCount = int(allCorners.size());
