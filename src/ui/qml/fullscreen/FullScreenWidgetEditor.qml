pragma ComponentBehavior: Bound
import QtQuick
import Mivaro
import Mivaro.Presenters

// The widget editor: a header pill with the corners in use and Done, and below it a
// panel of the six widgets to add, with a hint of what a click does next. Where it
// draws nothing, clicks reach the corners and the dimming below.
Item {
    id: editor
    required property FullScreenWidgetEditorPresenter presenter
    required property real k

    objectName: "widgetEditor"

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        y: editor.presenter.headerTop * editor.k

        Item {
            id: header
            anchors.horizontalCenter: parent.horizontalCenter
            width: headerRow.implicitWidth + (24 + 8) * editor.k
            height: headerRow.implicitHeight + 2 * 8 * editor.k

            GlassPill {
                anchors.fill: parent
                k: editor.k
                material: editor.presenter.material
            }
            MouseArea { anchors.fill: parent }
            Row {
                id: headerRow
                x: 24 * editor.k
                anchors.verticalCenter: parent.verticalCenter
                spacing: 16 * editor.k

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Widgets"
                    font: Fonts.system(19 * editor.k, SystemFont.Bold)
                    color: "white"
                }
                Text {
                    objectName: "count"
                    anchors.verticalCenter: parent.verticalCenter
                    text: editor.presenter.count
                    font: Fonts.system(17 * editor.k, SystemFont.Medium)
                    color: Qt.rgba(1, 1, 1, 0.7)
                }
                Item {
                    objectName: "done"
                    anchors.verticalCenter: parent.verticalCenter
                    width: doneLabel.implicitWidth + 2 * 24 * editor.k
                    height: editor.presenter.doneHeight * editor.k

                    // The key stands on a dark base to its lower right.
                    Rectangle {
                        x: editor.presenter.doneBaseShift * editor.k
                        y: editor.presenter.doneBaseShift * editor.k
                        width: parent.width
                        height: parent.height
                        radius: height / 2
                        color: editor.presenter.ink
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: height / 2
                        color: editor.presenter.accent
                        border.color: editor.presenter.ink
                        border.width: 2 * editor.k
                    }
                    Text {
                        id: doneLabel
                        anchors.centerIn: parent
                        text: "Done"
                        font: Fonts.system(17 * editor.k, SystemFont.Heavy)
                        color: editor.presenter.ink
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: editor.presenter.done()
                        Help { text: "Done (Esc)" }
                    }
                }
            }
        }

        Item {
            width: 1
            height: editor.presenter.panelGap * editor.k
        }

        Item {
            id: panel
            objectName: "widgetPanel"
            anchors.horizontalCenter: parent.horizontalCenter
            width: editor.presenter.panelWidth * editor.k
            height: panelColumn.implicitHeight + (22 + 26) * editor.k

            SoftShadow {
                id: panelShadow
                anchors.fill: parent
                anchors.margins: -panelShadow.spread
                anchors.topMargin: -panelShadow.spread + editor.presenter.panelShadowDrop * editor.k
                anchors.bottomMargin: -panelShadow.spread - editor.presenter.panelShadowDrop * editor.k
                radius: editor.presenter.panelRadius * editor.k
                blur: editor.presenter.panelShadowRadius * editor.k
                color: editor.presenter.panelShadow
            }
            Rectangle {
                anchors.fill: parent
                radius: editor.presenter.panelRadius * editor.k
                color: editor.presenter.panelTint
            }
            Rectangle {
                anchors.fill: parent
                radius: editor.presenter.panelRadius * editor.k
                color: editor.presenter.material
                border.color: Qt.rgba(1, 1, 1, 0.18)
                border.width: 1.5 * editor.k
            }
            // The panel keeps its clicks from the dimming below.
            MouseArea { anchors.fill: parent }

            Column {
                id: panelColumn
                x: 26 * editor.k
                y: 22 * editor.k
                width: panel.width - 2 * 26 * editor.k
                spacing: 18 * editor.k

                Row {
                    spacing: 14 * editor.k
                    Text {
                        id: addTitle
                        text: "Add a widget"
                        font: Fonts.system(22 * editor.k, SystemFont.Heavy)
                        color: "white"
                    }
                    Text {
                        objectName: "hint"
                        anchors.baseline: addTitle.baseline
                        text: editor.presenter.hint
                        textFormat: Text.PlainText
                        font: Fonts.system(16 * editor.k, SystemFont.Regular)
                        color: Qt.rgba(1, 1, 1, 0.66)
                    }
                }
                Row {
                    id: tiles
                    spacing: 14 * editor.k
                    Repeater {
                        model: editor.presenter.tiles
                        WidgetTile {
                            required property WidgetTilePresenter modelData
                            presenter: modelData
                            k: editor.k
                            radius: editor.presenter.tileRadius * editor.k
                            boxHeight: editor.presenter.tileBoxHeight * editor.k
                            width: (panelColumn.width - 5 * tiles.spacing) / 6
                        }
                    }
                }
            }
        }
    }
}
