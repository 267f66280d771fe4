import QtQuick
import Mivaro

// A small symbol key of the title bar, heavier while active. Its presenter gives its
// side, its symbol's size and how far beyond its edges it takes clicks.
Item {
    id: key
    required property real side
    required property real symbolSize
    required property size hitPadding
    property string symbol
    property string help
    property bool active: false
    property color color
    signal activated()

    implicitWidth: side
    implicitHeight: side

    Symbol {
        anchors.centerIn: parent
        name: key.symbol
        size: key.symbolSize
        weight: key.active ? SystemFont.Bold : SystemFont.Medium
        color: key.color
    }
    MouseArea {
        objectName: "hit"
        anchors.fill: parent
        anchors.leftMargin: -key.hitPadding.width; anchors.rightMargin: -key.hitPadding.width
        anchors.topMargin: -key.hitPadding.height; anchors.bottomMargin: -key.hitPadding.height
        onClicked: key.activated()
        Help { text: key.help }
    }
}
