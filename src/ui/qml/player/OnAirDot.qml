import QtQuick
import Mivaro.Presenters

// The blinking on-air dot. Its phase comes from absolute time, so every dot on
// screen blinks together.
Item {
    id: dot
    required property StationStripPresenter strip
    implicitWidth: strip.onAirDotSize
    implicitHeight: strip.onAirDotSize

    Item {
        id: pair
        anchors.fill: parent
        opacity: dot.strip.onAirOpacityNow()
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: dot.strip.onAirColor
            opacity: dot.strip.onAirHaloOpacity
        }
        Rectangle {
            width: dot.strip.onAirCoreSize; height: width; radius: width / 2
            anchors.centerIn: parent
            color: dot.strip.onAirColor
        }
    }
    Timer {
        interval: dot.strip.onAirMilliseconds
        repeat: true
        running: dot.visible
        onTriggered: pair.opacity = dot.strip.onAirOpacityNow()
    }
}
