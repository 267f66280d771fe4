import QtQuick
import Mivaro

// A small symbol key of the title bar, heavier while active.
Item {
    id: key
    property string symbol
    property string help
    property bool active: false
    property color color
    signal activated()

    implicitWidth: 14
    implicitHeight: 14

    Symbol {
        anchors.centerIn: parent
        name: key.symbol
        size: 10.5
        weight: key.active ? SystemFont.Bold : SystemFont.Medium
        color: key.color
    }
    readonly property size hit: HitAreas.titleIcon()
    MouseArea {
        objectName: "hit"
        anchors.fill: parent
        anchors.leftMargin: -key.hit.width; anchors.rightMargin: -key.hit.width
        anchors.topMargin: -key.hit.height; anchors.bottomMargin: -key.hit.height
        onClicked: key.activated()
        Help { text: key.help }
    }
}
