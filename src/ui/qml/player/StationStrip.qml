pragma ComponentBehavior: Bound

import QtQuick
import Mivaro
import Mivaro.Presenters

// The middle of the player: the dial's stations as covers sliding past the needle,
// and the name of the station under it.
Item {
    id: row
    required property PlayerScene scene
    readonly property StationStripPresenter strip: row.scene.strip
    objectName: "stationRow"
    implicitHeight: strip.sizes.rowHeight

    // The swipe tip's frames run while the strip is on screen.
    Binding {
        target: row.scene.swipeTip
        property: "stripShown"
        value: row.visible && row.Window.visibility !== Window.Hidden
    }

    Item {
        id: area
        objectName: "coverArea"
        width: parent.width
        height: row.strip.sizes.coverAreaHeight
        onWidthChanged: row.strip.width = area.width
        Component.onCompleted: row.strip.width = area.width

        // At most six covers show at once; each slot shows one of them.
        Repeater {
            model: 6
            Item {
                id: slot
                required property int index
                readonly property StripCoverSlot cover: row.strip.coverSlot(index)
                // The cover's side as it shows. The slot is not scaled: its cover draws
                // its picture at that size, on whole points, and a frame copies it.
                readonly property real side: row.strip.sizes.coverSize * cover.scale
                objectName: cover.shown ? "cover" + cover.index : ""
                visible: cover.shown
                width: side; height: side
                x: Math.round(cover.x - side / 2)
                y: Math.round(cover.y - side / 2)
                // The centre cover, while it tells why a drop was refused, stands above
                // the swipe tip's fingertips: they would cover its text.
                z: slot.cover.isCentre && row.strip.refusal !== "" ? fingertips.z + 1 : cover.z
                opacity: cover.opacity

                // The cover, its edge and the centre cover's shadow, drawn as one picture.
                StationCover {
                    id: picture
                    readonly property real fullSide: row.strip.sizes.coverSize + row.strip.sizes.shadowOffset
                    width: Math.round(picture.fullSide * slot.cover.scale); height: picture.width
                    fullSize: Qt.size(picture.fullSide, picture.fullSide)
                    presenter: row.scene.covers
                    stationId: slot.cover.stationId
                    saturation: slot.cover.saturation
                    cornerRadius: row.strip.sizes.coverCornerRadius
                    ink: row.scene.card.ink
                    edgeColor: row.strip.edgeColor
                    edgeWidth: slot.cover.outlineWidth
                    shadowColor: row.strip.keyShadowColor
                    shadowOpacity: slot.cover.shadowOpacity
                    shadowOffset: row.strip.sizes.shadowOffset
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: row.strip.tapCover(slot.cover.index)
                    Help { text: slot.cover.isCentre ? row.strip.dropHelp : "" }
                }
                CoverDropArea {
                    anchors.fill: parent
                    strip: row.strip
                    enabled: slot.cover.isCentre
                }
                // Why a picture dropped here did not become the cover, for a few seconds.
                Rectangle {
                    objectName: "coverRefusal"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: refusalText.implicitHeight + 12
                    visible: slot.cover.isCentre && row.strip.refusal !== ""
                    color: "#cc000000"
                    Text {
                        id: refusalText
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.margins: 6
                        text: row.strip.refusal
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        horizontalAlignment: Text.AlignHCenter
                        font: Fonts.system(11)
                        color: "white"
                    }
                }
            }
        }

        RollMarker {
            id: marker
            objectName: "rollMarker"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.verticalCenter: parent.verticalCenter
            presenter: row.scene.rollMarker
            width: marker.presenter.width
            height: marker.presenter.height
            z: marker.presenter.z
            opacity: marker.presenter.shown ? 1 : 0
            visible: opacity > 0
            Behavior on opacity {
                NumberAnimation { duration: marker.presenter.fadeMilliseconds; easing.type: Easing.OutCubic }
            }
        }

        Fingertips {
            id: fingertips
            objectName: "fingertips"
            anchors.centerIn: parent
            z: marker.z + 1
            visible: row.strip.swipeTipPlays
            dx: row.scene.swipeTip.fingertipsX
            dy: row.scene.swipeTip.fingertipsY
            tipScale: row.scene.swipeTip.fingertipsScale
            opacity: row.scene.swipeTip.fingertipsOpacity
        }
    }

    Row {
        objectName: "nameLine"
        anchors.horizontalCenter: parent.horizontalCenter
        y: area.height + row.strip.sizes.rowSpacing
        height: row.strip.sizes.nameLineHeight
        spacing: 5
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, row.width - 20)
            text: row.strip.focusedName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: Fonts.system(row.strip.sizes.nameFontSize, SystemFont.Bold)
            color: row.scene.card.ink
        }
        OnAirDot {
            anchors.verticalCenter: parent.verticalCenter
            visible: row.strip.showsOnAirDot
            presenter: row.strip.onAirDot
        }
    }
}
