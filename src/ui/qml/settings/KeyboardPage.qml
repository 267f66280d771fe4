pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Mivaro

// Keyboard: the player's keys with their caps. Each line is a search anchor.
SettingsPageView {
    id: root
    title: "Keyboard"

    SettingsCard {
        scene: root.scene
        title: "On the player"
        footnote: "These work while the player is active (click it once)."
        Repeater {
            model: root.scene.keys
            Column {
                id: key
                required property var modelData
                required property int index
                width: parent ? parent.width : 0
                SettingDivider { visible: key.index > 0; inset: 16; scene: root.scene }
                Item {
                    id: line
                    readonly property string anchorId: key.modelData.description
                    width: parent.width
                    implicitHeight: keys.implicitHeight + 20
                    SettingsAnchorFrame {
                        radius: 10
                        anchorId: line.anchorId
                        highlight: root.scene.model.highlight
                        scene: root.scene
                    }
                    RowLayout {
                        id: keys
                        anchors.fill: parent
                        anchors.leftMargin: 16; anchors.rightMargin: 16
                        anchors.topMargin: 10; anchors.bottomMargin: 10
                        Text {
                            Layout.fillWidth: true
                            text: key.modelData.description
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: Fonts.system(13)
                            color: root.scene.textColor
                        }
                        Repeater {
                            model: key.modelData.combinations
                            Row {
                                id: combination
                                required property var modelData
                                required property int index
                                spacing: 4
                                Text {
                                    visible: combination.index > 0
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: "or"
                                    font: Fonts.system(12)
                                    color: root.scene.secondaryTextColor
                                }
                                Repeater {
                                    model: combination.modelData
                                    KeyCap {
                                        required property string modelData
                                        scene: root.scene
                                        text: modelData
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
