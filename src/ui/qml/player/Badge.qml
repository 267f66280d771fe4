import QtQuick
import Mivaro

// A small capsule label: "PREVIEW", "RADIO PAUSED".
Item {
    id: badge
    property string text
    property color ink
    property color edge
    implicitWidth: label.implicitWidth + 8
    implicitHeight: label.implicitHeight + 3

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: "transparent"
        border.color: badge.edge
        border.width: 1
    }
    Text {
        id: label
        anchors.centerIn: parent
        text: badge.text
        textFormat: Text.PlainText
        font: Fonts.system(7.5, SystemFont.Heavy)
        color: badge.ink
    }
}
