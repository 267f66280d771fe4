#pragma once

#include "radio/Speakers.h"

#include <QPoint>

class QMenu;
class QWidget;

// The speaker menu: a "Play On" header, then each device with its symbol and a
// check mark when Music plays to it. Choosing a device plays only there; while
// Alt is held each device shows its alternate in its place, which adds the
// device to the selection or takes it out. A footnote says so.
//
// The menu's actions, in order: the header (a section), then either one
// disabled note ("Music didn't answer" for no list, "No speakers found" for an
// empty one) or, per device, the plain item and its alternate (only one of the
// two visible at a time), a separator and the footnote (a QWidgetAction whose
// widget is a QLabel).
QMenu* makeSpeakerMenu(Speakers& speakers, const Speakers::SpeakerList& devices, QWidget* parent = nullptr);

// Refreshes the speakers and pops a fresh menu up at globalPos, with no item
// under the pointer. Nothing shows when the speakers are gone by then. The menu
// deletes itself when it closes.
void popUpSpeakerMenu(Speakers& speakers, const QPoint& globalPos);
