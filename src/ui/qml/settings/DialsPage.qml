pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivaro
import Mivaro.Presenters

// Dials: every dial as a row to switch to, rename in place, edit or delete, and
// a last row that adds one. The rows are the dial list's, kept by dial id, so
// a name being typed keeps its field.
SettingsPageView {
    id: root
    readonly property DialsPagePresenter dials: root.scene.dials
    title: "Dials"

    SettingsCard {
        scene: root.scene
        title: "Your Dials"
        footnote: "Each dial is its own set of stations, in its own order. Switch dials in the right-click menu. A station keeps its cover and its place in the music on every dial."
        Repeater {
            model: root.dials.dials
            Column {
                id: entry
                required property int index
                required property string dialId
                required property string name
                required property string summary
                required property bool current
                objectName: "dial-" + entry.dialId
                width: parent ? parent.width : 0
                SettingDivider { visible: entry.index > 0; scene: root.scene }
                Item {
                    width: parent.width
                    implicitHeight: line.implicitHeight + 24
                RowLayout {
                    id: line
                    anchors.fill: parent
                    anchors.leftMargin: 16; anchors.rightMargin: 16
                    anchors.topMargin: 12; anchors.bottomMargin: 12
                    spacing: 12
                    Button {
                        objectName: "dialButton"
                        flat: true
                        padding: 0
                        implicitWidth: 30; implicitHeight: 30
                        ToolTip.visible: hovered
                        ToolTip.delay: 600
                        ToolTip.text: entry.current ? "The dial you're on" : "Switch to this dial"
                        Accessible.name: entry.current ? entry.name + ", the dial you're on" : "Switch to " + entry.name
                        background: Rectangle {
                            radius: 8
                            color: Qt.rgba(root.scene.accentPink.r, root.scene.accentPink.g, root.scene.accentPink.b,
                                           entry.current ? 1 : 0.13)
                        }
                        contentItem: Item {
                            Symbol {
                                anchors.centerIn: parent
                                name: entry.current ? "dial.medium.fill" : "dial.medium"
                                size: 14
                                weight: SystemFont.Medium
                                color: entry.current ? "white" : root.scene.adaptivePink
                            }
                        }
                        onClicked: root.dials.switchDial(entry.dialId)
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        TextField {
                            id: nameField
                            objectName: "dialName"
                            Layout.fillWidth: true
                            padding: 0
                            background: null
                            placeholderText: "Name"
                            font: Fonts.system(13.5, SystemFont.Medium)
                            // The field scrolls to its cursor, at the end of a long name:
                            // until it is edited, the name shows from its start, ending
                            // in "…" as the summary does.
                            color: nameField.activeFocus ? root.scene.textColor : "transparent"
                            text: entry.name
                            onTextEdited: root.dials.rename(entry.dialId, text)
                            onAccepted: root.dials.submitName(entry.dialId, text)
                            Text {
                                objectName: "dialNameShown"
                                anchors.fill: parent
                                visible: !nameField.activeFocus
                                text: nameField.text
                                textFormat: Text.PlainText
                                maximumLineCount: 1
                                elide: Text.ElideRight
                                verticalAlignment: Text.AlignVCenter
                                font: nameField.font
                                color: root.scene.textColor
                            }
                        }
                        Text {
                            objectName: "dialSummary"
                            Layout.fillWidth: true
                            text: entry.summary
                            textFormat: Text.PlainText
                            maximumLineCount: 1
                            elide: Text.ElideRight
                            font: Fonts.system(12)
                            color: root.scene.secondaryTextColor
                        }
                    }
                    Button {
                        objectName: "dialAction"
                        Layout.leftMargin: 12
                        text: entry.current ? "Edit Stations" : "Switch"
                        onClicked: entry.current ? root.dials.editStations() : root.dials.switchDial(entry.dialId)
                    }
                    Button {
                        objectName: "deleteDial"
                        visible: root.dials.canDelete
                        flat: true
                        ToolTip.visible: hovered
                        ToolTip.delay: 600
                        ToolTip.text: "Delete this dial"
                        Accessible.name: "Delete this dial"
                        contentItem: Symbol {
                            name: "trash"
                            size: 14
                            color: root.scene.secondaryTextColor
                        }
                        background: null
                        onClicked: root.dials.askToDelete(entry.dialId)
                    }
                }
                }
            }
        }
        SettingDivider { scene: root.scene; inset: 16 }
        Item {
            readonly property string anchorId: "New Dial"
            width: parent ? parent.width : 0
            implicitHeight: newDial.implicitHeight + 24
            SettingsAnchorFrame {
                radius: 10
                anchorId: parent.anchorId
                highlight: root.scene.model.highlight
                scene: root.scene
            }
            Button {
                id: newDial
                objectName: "newDial"
                x: 16; y: 12
                text: "New Dial"
                icon.width: 0
                leftPadding: 30
                Symbol {
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    name: "plus"
                    size: 12
                    color: root.scene.textColor
                }
                onClicked: root.dials.addDial()
            }
        }
    }
}
