#pragma once

#include "Descriptor.h"

#include <QList>
#include <QString>

// Reads Music's replies to the bridge's scripts: a list reply's items, and each
// item as text, an integer, seconds, a flag or a four-character code. An item
// without such a value reads as "", 0, 0, false, 0, so that a reply of another
// shape gives plain values, never a failure.
namespace MusicReply {

// A list reply's items in order; anything else has none.
QList<Descriptor> descriptorItems(const Descriptor& reply);
// The item at a 0-based index, or nothing past the end.
Descriptor itemAt(const QList<Descriptor>& items, qsizetype index);
QString textOf(const Descriptor& item);
qint64 integerOf(const Descriptor& item);
double secondsOf(const Descriptor& item);
bool flagOf(const Descriptor& item);
quint32 enumCodeOf(const Descriptor& item);

} // namespace MusicReply
