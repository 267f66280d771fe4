/*
 * The device query answers an empty list, and setting devices ignores its argument.
 */
#include "MusicBridge.h"

// AirPlay: being built.
MusicResult<QList<AirPlayDevice>> MusicBridge::airPlayDevices() const { return QList<AirPlayDevice>(); }
MusicResult<void> MusicBridge::setAirPlayDevices(const QStringList&) const { return {}; }
