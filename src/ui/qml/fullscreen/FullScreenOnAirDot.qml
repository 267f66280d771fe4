import QtQuick
import Mivaro.Presenters

// Full screen's blinking on-air dot; its phase follows the clock.
Item {
    id: dot
    required property FullScreenSongPresenter song
    required property real k

    objectName: "fullScreenOnAirDot"
    implicitWidth: 24 * dot.k
    implicitHeight: 24 * dot.k

    Item {
        id: pair
        anchors.fill: parent
        opacity: dot.song.onAirOpacityNow()
        Behavior on opacity { NumberAnimation { duration: 600; easing.type: Easing.InOutQuad } }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: dot.song.onAirColor
            opacity: 0.25
        }
        Rectangle {
            width: 16 * dot.k
            height: width
            radius: width / 2
            anchors.centerIn: parent
            color: dot.song.onAirColor
        }
    }
    Timer {
        interval: dot.song.onAirMilliseconds
        repeat: true
        running: dot.visible
        onTriggered: pair.opacity = dot.song.onAirOpacityNow()
    }
}
