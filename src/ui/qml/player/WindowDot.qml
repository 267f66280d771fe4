import QtQuick
import Mivaro

// One coloured window dot; its symbol shows while the pointer is over the dots.
// Its presenter gives its diameter and how far beyond its edges it takes clicks.
Item {
    id: dot
    required property real diameter
    required property size hitPadding
    required property real symbolSize
    property color fill
    property string symbol
    property string help
    property bool showsSymbol: false
    property bool overArt: false
    property color outline
    property real outlineWidth: 1
    property color symbolColor
    signal activated()

    implicitWidth: diameter
    implicitHeight: diameter

    // A soft shadow under a dot drawn over a picture.
    Rectangle {
        visible: dot.overArt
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
        anchors.leftMargin: -dot.hitPadding.width; anchors.rightMargin: -dot.hitPadding.width
        anchors.topMargin: -dot.hitPadding.height; anchors.bottomMargin: -dot.hitPadding.height
        onClicked: dot.activated()
        Help { text: dot.help }
    }
}
