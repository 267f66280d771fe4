#pragma once

#include <QPoint>

class QMenu;
class QWidget;
class Radio;

// The dial menu: every dial in its stored order (the current one checked), a
// separator, "New Dial" and "Edit Dials…". Built fresh for every opening; its
// items do nothing once the radio is gone.
QMenu* makeDialMenu(Radio& radio, QWidget* parent = nullptr);

// Pops a fresh dial menu up at globalPos, with no item under the pointer. The
// menu deletes itself when it closes.
void popUpDialMenu(Radio& radio, const QPoint& globalPos);
