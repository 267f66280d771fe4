pragma ComponentBehavior: Bound

import QtQuick

// The swipe tip's two fingertips, placed and faded by the scene's current moment.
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

    Repeater {
        model: 2
        Item {
            required property int index
            x: index * 25
            y: 3 + (index === 0 ? 3 : -3)
            width: 20; height: 20
            Rectangle {
                x: 0; y: 2
                width: 20; height: 20; radius: 10
                color: Qt.rgba(0, 0, 0, 0.2)
            }
            Rectangle {
                anchors.fill: parent
                radius: 10
                color: Qt.rgba(1, 1, 1, 0.88)
                border.color: Qt.rgba(0, 0, 0, 0.35)
                border.width: 1
            }
        }
    }
}
