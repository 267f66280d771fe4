import QtQuick
import Mivaro

// The middle of the player: the dial's stations as covers sliding past the needle,
// and the name of the station under it.
Item {
    id: row
    required property PlayerScene scene
    readonly property StationStrip strip: scene.strip
    objectName: "stationRow"
    implicitHeight: 110

    Item {
        id: area
        objectName: "coverArea"
        width: parent.width
        height: 88
        onWidthChanged: row.strip.width = width
        Component.onCompleted: row.strip.width = width

        // At most six covers show at once; each slot shows one of them.
        Repeater {
            model: 6
            Item {
                id: slot
                required property int index
                readonly property var cover: row.strip.covers[index]
                objectName: cover ? "cover" + cover.index : ""
                visible: cover !== undefined
                width: 84; height: 84
                x: cover ? cover.x - 42 : 0
                y: cover ? cover.y - 42 : 0
                z: cover ? cover.z : 0
                scale: cover ? cover.scale : 1
                opacity: cover ? cover.opacity : 0

                Rectangle {
                    x: 2; y: 2
                    width: 84; height: 84
                    radius: 5
                    color: row.strip.keyShadowColor
                    opacity: slot.cover ? slot.cover.shadowOpacity : 0
                }
                StationCover {
                    anchors.fill: parent
                    radio: row.scene.radio
                    stationId: slot.cover ? slot.cover.id : ""
                    saturation: slot.cover ? slot.cover.saturation : 1
                    cornerRadius: 5
                    ink: row.scene.ink
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 5
                    color: "transparent"
                    border.color: row.strip.edgeColor
                    border.width: slot.cover ? slot.cover.outlineWidth : 1.2
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: row.strip.tapCover(slot.cover.index)
                    Help { text: slot.cover && slot.cover.isCentre ? row.strip.dropHelp : "" }
                }
                CoverDropArea {
                    anchors.fill: parent
                    radio: row.scene.radio
                    enabled: slot.cover ? slot.cover.isCentre : false
                }
            }
        }

        RollMarker {
            objectName: "rollMarker"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.verticalCenter: parent.verticalCenter
            width: 13
            height: 104
            z: 100
            fill: row.strip.markerColor
            edge: row.strip.markerEdgeColor
            opacity: row.strip.showsRollMarker ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }
        }

        Fingertips {
            objectName: "fingertips"
            anchors.centerIn: parent
            z: 101
            visible: row.strip.swipeTipPlays
            dx: row.scene.fingertipsX
            dy: row.scene.fingertipsY
            tipScale: row.scene.fingertipsScale
            opacity: row.scene.fingertipsOpacity
        }
        Timer {
            interval: 16
            repeat: true
            running: row.strip.swipeTipPlays && row.visible
            onTriggered: row.scene.swipeFrame()
        }
    }

    Row {
        objectName: "nameLine"
        anchors.horizontalCenter: parent.horizontalCenter
        y: area.height + 5
        height: 15
        spacing: 5
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, row.width - 20)
            text: row.strip.focusedName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: Fonts.system(12, SystemFont.Bold)
            color: row.scene.ink
        }
        OnAirDot {
            anchors.verticalCenter: parent.verticalCenter
            visible: row.strip.showsOnAirDot
            strip: row.strip
        }
    }
}
