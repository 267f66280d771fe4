import QtQuick
import Mivaro

// The blinking on-air dot. Its phase comes from absolute time, so every dot on
// screen blinks together.
Item {
    id: dot
    required property StationStrip strip
    implicitWidth: 11
    implicitHeight: 11

    Item {
        id: pair
        anchors.fill: parent
        opacity: dot.strip.onAirOpacityNow()
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: dot.strip.onAirColor
            opacity: 0.25
        }
        Rectangle {
            width: 6; height: 6; radius: 3
            anchors.centerIn: parent
            color: dot.strip.onAirColor
        }
    }
    Timer {
        interval: 700
        repeat: true
        running: dot.visible
        onTriggered: pair.opacity = dot.strip.onAirOpacityNow()
    }
}
