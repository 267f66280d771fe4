#pragma once

#include <QPoint>

#include <optional>

class QMenu;

// Pops a corner widget's menu up where the click that asked for it was (its point on
// the screen); without one, at the pointer while a Mivaro window has the focus; else
// it shows nothing. Returns at once; the menu deletes itself when it closes, and at
// once when it is not shown. Its header is MenuParts::addHeader's, its items
// ActionItems. True when it showed.
bool popUpWidgetMenu(QMenu* menu, const std::optional<QPoint>& clickAt);
