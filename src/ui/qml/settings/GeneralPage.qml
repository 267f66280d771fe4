import QtQuick
import QtQuick.Controls
import Mivaro
import Mivaro.Presenters

// General: login, pinning, where Mivaro shows, the tips and feedback. The
// mirrors are read again each time the page comes on screen.
SettingsPageView {
    id: root
    readonly property GeneralPagePresenter general: root.scene.general
    readonly property SettingsModel model: root.scene.model
    title: "General"
    Component.onCompleted: root.general.appeared()

    SettingsCard {
        scene: root.scene
        SettingRow {
            scene: root.scene
            symbol: "power"
            title: "Open at Login"
            detail: "Starts Mivaro when you log in to your computer."
            Switch {
                objectName: "openAtLogin"
                checked: root.model.presence.openAtLogin
                onToggled: root.general.setOpenAtLogin(checked)
            }
        }
        SettingDivider { scene: root.scene }
        SettingRow {
            scene: root.scene
            symbol: "pin"
            title: "Keep Player on Top"
            detail: "The player floats above your other windows."
            Switch {
                objectName: "pinned"
                checked: root.general.pinned
                onToggled: root.general.setPinned(checked)
            }
        }
    }
    SettingsCard {
        scene: root.scene
        title: "Where Mivaro Lives"
        SettingRow {
            scene: root.scene
            symbol: "dock.rectangle"
            title: "Show in Taskbar"
            detail: "Adds Mivaro to the taskbar and Alt+Tab."
            Switch {
                objectName: "showInDock"
                checked: root.model.presence.showInTaskbar
                onToggled: root.general.setShowInTaskbar(checked)
            }
        }
        SettingDivider { scene: root.scene }
        SettingRow {
            scene: root.scene
            symbol: "menubar.arrow.up.rectangle"
            title: "Show in Tray"
            detail: root.general.trayIconDetail
            Switch {
                objectName: "menuBarIcon"
                id: trayIconSwitch
                enabled: root.general.trayIconEnabled
                checked: root.general.trayIcon
                onToggled: {
                    root.general.setTrayIcon(trayIconSwitch.checked);
                    // The click flipped it: the model's value shows again, whatever came of the click.
                    trayIconSwitch.checked = Qt.binding(() => root.general.trayIcon);
                }
            }
        }
    }
    SettingsCard {
        scene: root.scene
        title: "Tips"
        SettingRow {
            scene: root.scene
            symbol: "hand.draw"
            title: "Show the Tips Again"
            detail: "How to swipe between stations, and where Mivaro goes when you hide the player."
            Button {
                objectName: "showTips"
                text: "Show"
                enabled: root.general.tipsEnabled
                onClicked: root.general.replayTips()
            }
        }
    }
    SettingsCard {
        scene: root.scene
        title: "Feedback"
        SettingRow {
            scene: root.scene
            symbol: "bubble.left.and.text.bubble.right"
            title: "Report a Bug or Share an Idea"
            detail: "Opens a short form on Mivaro's website, with your Mivaro and system version filled in."
            anchor: "Feedback"
            Button {
                text: "Give Feedback"
                onClicked: root.general.giveFeedback()
            }
        }
        SettingDivider { scene: root.scene }
        SettingRow {
            scene: root.scene
            symbol: "envelope"
            title: "Send an Email"
            detail: "Good for screenshots. Both go straight to the person who makes Mivaro."
            Button {
                text: "Write Email"
                onClicked: root.general.writeEmail()
            }
        }
    }
}
