pragma ComponentBehavior: Bound
import QtQuick
import Mivaro
import Mivaro.Presenters

// Launcher & Commands: Mivaro's actions as commands for a terminal, a script or a
// key of the user's own, with one of the user's stations, and the launcher's actions.
SettingsPageView {
    id: root
    readonly property ShortcutsPagePresenter shortcuts: root.scene.shortcuts
    title: "Launcher & Commands"

    SettingsCard {
        scene: root.scene
        title: "Run a Command"
        footnote: root.shortcuts.footnote
        Repeater {
            model: root.shortcuts.examples
            Column {
                id: example
                required property var modelData
                required property int index
                width: parent ? parent.width : 0
                SettingDivider { visible: example.index > 0; scene: root.scene }
                SettingRow {
                    scene: root.scene
                    symbol: example.modelData.symbol
                    title: example.modelData.title
                }
                TextEdit {
                    objectName: "command"
                    visible: text !== ""
                    x: 58
                    bottomPadding: 10
                    readOnly: true
                    selectByMouse: true
                    text: example.modelData.command
                    font.family: "monospace"
                    font.pixelSize: 12
                    color: root.scene.secondaryTextColor
                }
            }
        }
    }
    SettingsCard {
        scene: root.scene
        title: "In the Launcher"
        footnote: "These actions and the commands start Mivaro when it isn't running, and act once your library is read."
        SettingRow {
            scene: root.scene
            symbol: "square.stack.3d.up"
            title: "Mivaro's Actions"
            detail: "Right-click Mivaro in the launcher or the taskbar: Play, Stop, Random Station and Settings."
        }
        SettingDivider { scene: root.scene }
        SettingRow {
            scene: root.scene
            symbol: "list.bullet"
            title: "Every Command"
            detail: "With what each exit status means."
            TextEdit {
                objectName: "helpCommand"
                readOnly: true
                selectByMouse: true
                text: root.shortcuts.helpCommand
                font.family: "monospace"
                font.pixelSize: 12
                color: root.scene.textColor
            }
        }
    }
}
