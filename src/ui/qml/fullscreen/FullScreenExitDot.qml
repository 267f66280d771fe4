import QtQuick
import Mivaro
import Mivaro.Presenters

// The green dot in the top-left corner that leaves full screen; hovered, it grows
// (not under Reduce Motion) and the "ESC" hint fades in beside it. The whole 70k
// square takes the click.
Item {
    id: exit
    required property FullScreenBarPresenter bar
    required property bool reduceMotion
    required property real k
    signal clicked()

    objectName: "exitDot"
    width: 70 * exit.k
    height: 70 * exit.k

    Item {
        x: 26 * exit.k
        y: 20 * exit.k
        width: 24 * exit.k
        height: 24 * exit.k
        scale: mouse.containsMouse && !exit.reduceMotion ? 1.12 : 1
        Behavior on scale { NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }
        SoftShadow {
            x: -8 * exit.k
            y: -8 * exit.k + exit.k
            width: parent.width + 16 * exit.k
            height: parent.height + 16 * exit.k
            radius: 12 * exit.k
            color: Qt.rgba(0, 0, 0, 0.3)
            blur: 4 * exit.k
        }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: exit.bar.exitGreen
            border.color: Qt.rgba(0, 0, 0, 0.25)
            border.width: exit.k
        }
        Symbol {
            anchors.centerIn: parent
            name: "arrow.down.right.and.arrow.up.left"
            size: 11.5 * exit.k
            weight: SystemFont.Black
            color: Qt.rgba(0, 0, 0, 0.65)
        }
    }
    Rectangle {
        objectName: "escHint"
        x: 60 * exit.k
        y: 21 * exit.k
        width: esc.implicitWidth + 16 * exit.k
        height: 22 * exit.k
        radius: 6 * exit.k
        color: "transparent"
        border.color: Qt.rgba(1, 1, 1, 0.5)
        border.width: 1.5 * exit.k
        opacity: mouse.containsMouse ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }
        Text {
            id: esc
            anchors.centerIn: parent
            text: "ESC"
            font: {
                const condensed = Fonts.system(13 * exit.k, SystemFont.Bold, true)
                condensed.letterSpacing = 1.2 * exit.k
                return condensed
            }
            color: Qt.rgba(1, 1, 1, 0.85)
        }
    }
    MouseArea {
        id: mouse
        width: 70 * exit.k
        height: 70 * exit.k
        hoverEnabled: true
        onClicked: exit.clicked()
        Accessible.name: exit.bar.exitLabel
        Help { text: exit.bar.exitHelp }
    }
}
