import QtQuick
import Mivaro
import Mivaro.Presenters

// The round play and stop key: the accent face with an ink outline over a hard ink
// shadow; pressed, the face sinks onto its shadow.
Item {
    id: key
    required property FullScreenBarPresenter bar
    required property real k
    signal clicked()

    objectName: "playKey"
    width: 68 * key.k
    height: 68 * key.k

    Rectangle {
        x: 4 * key.k
        y: 4 * key.k
        width: key.width
        height: key.height
        radius: width / 2
        color: key.bar.ink
    }
    Item {
        id: face
        width: key.width
        height: key.height
        x: press.pressed ? 4 * key.k : 0
        y: x
        Behavior on x { NumberAnimation { duration: press.pressed ? 40 : 140; easing.type: Easing.OutQuad } }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: key.bar.accent
            border.color: key.bar.ink
            border.width: 2 * key.k
        }
        Symbol {
            anchors.centerIn: parent
            name: key.bar.playSymbol
            size: 24 * key.k
            weight: SystemFont.Bold
            color: key.bar.ink
        }
    }
    MouseArea {
        id: press
        anchors.fill: parent
        // The click shape is the circle.
        onClicked: mouse => {
            if (key.bar.inCircle(mouse.x, mouse.y, key.width))
                key.clicked()
        }
        Help { text: key.bar.playHelp }
    }
}
