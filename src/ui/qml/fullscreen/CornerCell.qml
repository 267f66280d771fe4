import QtQuick
import Mivaro
import Mivaro.Presenters

// One corner: its widget, lifted or faded over the controls bar; while widgets are
// edited, its edit cell: a click selects, fills or empties the corner.
Item {
    id: root
    required property CornerCellPresenter cell
    required property FullScreenCornersPresenter look
    required property real k
    property real lift: root.cell.lift

    objectName: "corner-" + root.cell.corner
    width: root.cell.boxWidth * root.k
    height: root.cell.boxHeight * root.k
    x: root.cell.trailing ? parent.width - width : 0
    y: (root.cell.top ? 0 : parent.height - height) - root.lift * root.k
    opacity: root.cell.opacity
    // Under Reduce Motion the lift jumps; the fade still runs.
    Behavior on lift {
        enabled: !root.look.reduceMotion
        NumberAnimation { duration: root.look.motionSeconds * 1000; easing.type: Easing.InOutQuad }
    }
    Behavior on opacity {
        NumberAnimation { duration: root.look.motionSeconds * 1000; easing.type: Easing.InOutQuad }
    }

    CornerWidget {
        objectName: "widget"
        anchors.fill: parent
        visible: !root.cell.editing && root.cell.widget !== ""
        // Hidden, it takes no clicks from what shows in its place.
        enabled: root.cell.opacity > 0
        kind: root.cell.widget
        corner: root.cell.corner
        k: root.k
        look: root.look
        editing: false
        live: root.cell.live
    }

    Item {
        id: editCell
        objectName: "editCell"
        anchors.fill: parent
        visible: root.cell.editing

        Rectangle {
            anchors.fill: parent
            radius: root.look.cellRadius * root.k
            color: root.cell.fill
            Behavior on color { ColorAnimation { duration: root.look.selectSeconds * 1000; easing.type: Easing.OutQuad } }
        }
        RoundedOutline {
            objectName: "outline"
            anchors.fill: parent
            radius: root.look.cellRadius * root.k
            color: root.cell.border
            lineWidth: root.cell.borderWidth * root.k
            dash: root.cell.dashed ? root.look.dash * root.k : 0
            gap: root.look.dashGap * root.k
            Behavior on color { ColorAnimation { duration: root.look.selectSeconds * 1000; easing.type: Easing.OutQuad } }
        }
        Item {
            anchors.fill: parent
            anchors.leftMargin: root.look.cellPaddingX * root.k
            anchors.rightMargin: root.look.cellPaddingX * root.k
            anchors.topMargin: root.look.cellPaddingY * root.k
            anchors.bottomMargin: root.look.cellPaddingY * root.k

            Column {
                anchors.centerIn: parent
                visible: root.cell.widget === ""
                spacing: root.look.captionSpacing * root.k

                Item {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: root.look.plusFrame * root.k
                    height: width
                    Rectangle {
                        anchors.fill: parent
                        radius: width / 2
                        color: "transparent"
                        border.color: root.look.plusRing
                        border.width: root.look.plusRingWidth * root.k
                    }
                    Symbol {
                        anchors.centerIn: parent
                        name: "plus"
                        size: root.look.plusSize * root.k
                        weight: SystemFont.Bold
                        color: root.look.emptyInk
                    }
                }
                Text {
                    objectName: "caption"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.cell.caption
                    textFormat: Text.PlainText
                    font: Fonts.tracked(root.look.captionSize * root.k, SystemFont.Bold, true,
                                        root.look.captionTracking * root.k)
                    color: root.look.emptyInk
                }
            }
            // A placed widget as the editor shows it; its clicks go to the cell.
            CornerWidget {
                objectName: "editedWidget"
                anchors.fill: parent
                visible: root.cell.widget !== ""
                enabled: false
                kind: root.cell.widget
                corner: root.cell.corner
                k: root.k
                look: root.look
                editing: true
                live: false
            }
        }
        MouseArea {
            objectName: "cellButton"
            anchors.fill: parent
            onClicked: root.cell.click()
            Help { text: root.cell.help }
        }
        Item {
            objectName: "removeButton"
            visible: root.cell.widget !== ""
            x: -root.look.removeOffset * root.k
            y: -root.look.removeOffset * root.k
            width: root.look.removeSide * root.k
            height: width

            SoftShadow {
                id: removeShadow
                anchors.fill: parent
                anchors.margins: -removeShadow.spread
                anchors.topMargin: -removeShadow.spread + root.look.removeShadowDrop * root.k
                anchors.bottomMargin: -removeShadow.spread - root.look.removeShadowDrop * root.k
                radius: root.look.removeSide * root.k / 2
                blur: root.look.removeShadowRadius * root.k
                color: root.look.removeShadow
            }
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: root.look.removeFill
            }
            Symbol {
                anchors.centerIn: parent
                name: "minus"
                size: root.look.removeSymbolSize * root.k
                weight: SystemFont.Black
                color: root.look.removeInk
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.cell.remove()
                Help { text: root.cell.removeHelp }
            }
        }
    }
}
