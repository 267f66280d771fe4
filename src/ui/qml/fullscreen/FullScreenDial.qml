pragma ComponentBehavior: Bound
import QtQuick
import Mivaro
import Mivaro.Presenters

// Full screen's station tiles: one item per station nearer than three to the needle,
// kept by station id while the dial glides.
Item {
    id: area
    required property FullScreenDialPresenter dial
    required property StationCoverPresenter covers
    required property FullScreenCoverSwap swap
    required property real k

    objectName: "fullScreenDial"
    height: area.dial.height
    onWidthChanged: area.dial.width = area.width
    onKChanged: area.dial.k = area.k
    Component.onCompleted: {
        area.dial.width = area.width
        area.dial.k = area.k
    }

    Repeater {
        model: area.dial.tiles
        Item {
            id: tile
            required property int stationIndex
            required property string stationId
            required property real centreX
            required property real centreY
            required property real side
            required property real tileOpacity
            required property real stacking
            required property real radius
            required property real borderWidth
            required property real borderOpacity
            required property real shadowOpacity
            required property bool isMiddle
            required property real artOpacity

            objectName: "tile_" + tile.stationId
            x: tile.centreX - tile.side / 2
            y: tile.centreY - tile.side / 2
            width: tile.side
            height: tile.side
            z: tile.stacking
            opacity: tile.tileOpacity

            Rectangle {
                x: area.dial.shadowOffset * area.k
                y: area.dial.shadowOffset * area.k
                width: tile.side
                height: tile.side
                radius: tile.radius
                color: "black"
                opacity: tile.shadowOpacity
            }
            StationCover {
                anchors.fill: parent
                presenter: area.covers
                stationId: tile.stationId
                cornerRadius: tile.radius
                fullScreen: true
            }
            Picture {
                objectName: "artOverlay"
                anchors.fill: parent
                image: area.dial.songArt
                cornerRadius: tile.radius
                visible: opacity > 0
                opacity: tile.artOpacity
                Behavior on opacity { NumberAnimation { duration: area.swap.milliseconds; easing.type: Easing.InOutQuad } }
            }
            Rectangle {
                anchors.fill: parent
                radius: tile.radius
                color: "transparent"
                border.width: tile.borderWidth
                border.color: area.dial.ink
                opacity: tile.borderOpacity
            }
            MouseArea {
                anchors.fill: parent
                onClicked: area.dial.clickTile(tile.stationIndex)
            }
        }
    }
}
