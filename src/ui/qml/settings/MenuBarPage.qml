import QtQuick
import QtQuick.Controls
import Mivaro
import Mivaro.Presenters

// Tray: whether the song and a stop button show beside the tray icon while a
// station plays.
SettingsPageView {
    id: root
    readonly property MenuBarPagePresenter menuBar: root.scene.menuBar
    title: "Tray"

    SettingsCard {
        scene: root.scene
        SettingRow {
            scene: root.scene
            symbol: "menubar.rectangle"
            title: "Live Player in Tray"
            detail: "While a station plays, the tray shows the song and a stop button. Off: the small radio icon with a red on-air dot."
            Switch {
                objectName: "menuBarPlayer"
                checked: root.menuBar.menuBarPlayer
                onToggled: root.menuBar.setMenuBarPlayer(checked)
            }
        }
    }
    Text {
        width: parent ? parent.width : 0
        leftPadding: 4; rightPadding: 4
        wrapMode: Text.Wrap
        text: "Click the tray icon to show or hide the player. Right-click it for stations and controls."
        font: Fonts.system(12)
        color: root.scene.secondaryTextColor
    }
}
