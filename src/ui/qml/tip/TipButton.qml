import QtQuick
import Mivaro

// A tip's button: its title on a capsule, pink and white when prominent, else
// faint in the text's colour; it shrinks a little and dims while pressed.
Item {
    id: button
    property string text
    property bool prominent: false
    property color primary
    property color accent
    signal clicked()

    implicitWidth: label.implicitWidth + 26
    implicitHeight: label.implicitHeight + 12
    scale: area.pressed ? 0.94 : 1
    opacity: area.pressed ? 0.8 : 1
    Behavior on scale { NumberAnimation { duration: area.pressed ? 40 : 140; easing.type: Easing.OutCubic } }
    Behavior on opacity { NumberAnimation { duration: area.pressed ? 40 : 140; easing.type: Easing.OutCubic } }

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: button.prominent ? button.accent
                                : Qt.rgba(button.primary.r, button.primary.g, button.primary.b, 0.1)
    }
    Text {
        id: label
        anchors.centerIn: parent
        text: button.text
        textFormat: Text.PlainText
        font: Fonts.system(12.5, SystemFont.Semibold)
        color: button.prominent ? "white" : button.primary
    }
    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: button.clicked()
    }
}
