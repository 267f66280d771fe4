pragma ComponentBehavior: Bound
import QtQuick
import Mivaro
import Mivaro.Presenters

// Shortcuts & Siri: what to say, with one of the user's stations, and the
// command line that does the same from a terminal or a script.
SettingsPageView {
    id: root
    readonly property ShortcutsPagePresenter shortcuts: root.scene.shortcuts
    title: "Shortcuts & Siri"

    SettingsCard {
        scene: root.scene
        title: "Ask Siri"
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
        title: "In the Shortcuts App"
        footnote: "Automations in Shortcuts can run them too, for example to tune to a station when your Work Focus turns on."
        SettingRow {
            scene: root.scene
            symbol: "square.stack.3d.up"
            title: "Mivaro's Actions"
            detail: "Tune to Station (pick one from your list), Play the Radio, Stop the Radio, Next Station, Previous Station, Random Station and Start Sleep Timer."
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
