import QtQuick
import Mivaro

// One coloured window dot; its symbol shows while the pointer is over the dots.
Item {
    id: dot
    property color fill
    property string symbol
    property string help
    property bool showsSymbol: false
    property bool onArt: false
    property color outline
    property real outlineWidth: 1
    property real symbolSize: 6.5
    property color symbolColor
    readonly property size hit: HitAreas.windowDot(onArt)
    signal activated()

    implicitWidth: 12
    implicitHeight: 12

    // A soft shadow under a dot drawn over a picture.
    Rectangle {
        visible: dot.onArt
        x: -0.75; y: -0.25
        width: 13.5; height: 13.5; radius: width / 2
        color: Qt.rgba(0, 0, 0, 0.18)
    }
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: dot.fill
        border.color: dot.outline
        border.width: dot.outlineWidth
    }
    Symbol {
        anchors.centerIn: parent
        name: dot.symbol
        size: dot.symbolSize
        weight: SystemFont.Black
        color: dot.symbolColor
        opacity: dot.showsSymbol ? 1 : 0
    }
    MouseArea {
        objectName: "hit"
        anchors.fill: parent
        anchors.leftMargin: -dot.hit.width; anchors.rightMargin: -dot.hit.width
        anchors.topMargin: -dot.hit.height; anchors.bottomMargin: -dot.hit.height
        onClicked: dot.activated()
        Help { text: dot.help }
    }
}
