pragma ComponentBehavior: Bound

import QtQuick
import Mivaro

// The swipe tip's two fingertips, placed and faded by the scene's current moment:
// one picture, painted once, that each frame only moves.
Item {
    id: tips
    property real dx: 0
    property real dy: 0
    property real tipScale: 1
    implicitWidth: 45
    implicitHeight: 26
    enabled: false
    transform: Translate { x: tips.dx; y: tips.dy }
    scale: tipScale

    FingertipsPicture {}
}
