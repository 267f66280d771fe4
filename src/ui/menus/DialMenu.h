#pragma once

#include "presenters/SettingsPage.h"

#include <QPoint>

#include <functional>

class QMenu;
class QWidget;
class Radio;

// The dial menu: every dial in its stored order (the current one checked), a
// separator, "New Dial" and "Edit Dials…" (which opens the settings on the Dials
// page through openSettings). Built fresh for every opening; its items do nothing
// once the radio is gone.
using OpenSettings = std::function<void(SettingsPage)>;
QMenu* makeDialMenu(Radio& radio, OpenSettings openSettings, QWidget* parent = nullptr);

// Pops a fresh dial menu up at globalPos, with no item under the pointer. The
// menu deletes itself when it closes.
void popUpDialMenu(Radio& radio, OpenSettings openSettings, const QPoint& globalPos);
