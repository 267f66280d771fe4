#pragma once

#include <QString>

// One of Music's AirPlay devices, as Music reports it. A device of kind
// "computer" is this computer itself.
struct AirPlayDevice {
    QString name;
    QString kind;  // "computer", "HomePod", "Apple TV", "TV", "Bluetooth device", …; "" when Music gave none
    bool selected = false;  // Music plays to it now

    bool isThisComputer() const { return kind == QLatin1String("computer"); }
    bool operator==(const AirPlayDevice&) const = default;
};
