import QtQuick
import QtQuick.Controls
import Mivaro
import Mivaro.Presenters

// Full Screen: open it now, its screen, the cover swap, opening when the user
// steps away, and the corner widgets. The desktop's idle times are read again
// each time the page comes on screen.
SettingsPageView {
    id: root
    readonly property FullScreenPagePresenter fullScreen: root.scene.fullScreen
    title: "Full Screen"
    Component.onCompleted: root.fullScreen.appeared()

    SettingsCard {
        scene: root.scene
        footnote: "The background takes its colors from the album that's playing."
        SettingRow {
            scene: root.scene
            symbol: "arrow.up.left.and.arrow.down.right"
            title: "Open Full Screen"
            detail: "Or click the green dot on the player, or press Ctrl+Meta+F while the player is active. Esc or the green dot at the top left leaves."
            Button {
                objectName: "openNow"
                text: "Open Now"
                onClicked: root.fullScreen.openNow()
            }
        }
        SettingDivider { scene: root.scene }
        SettingRow {
            id: screenRow
            scene: root.scene
            symbol: "display"
            title: "Screen"
            detail: "A TV or a second display works too."
            SettingsPicker {
                objectName: "screenPicker"
                maximumWidth: screenRow.trailingRoom
                model: root.fullScreen.screenOptions
                currentIndex: root.fullScreen.screenIndex
                onActivated: (index) => root.fullScreen.chooseScreen(index)
            }
        }
    }
    SettingsCard {
        scene: root.scene
        title: "Covers"
        footnote: "Click the big station cover, or the album cover by the song, and they swap places, the station's name and the song's title with them."
        SettingRow {
            scene: root.scene
            symbol: "rectangle.2.swap"
            title: "Swap Covers on Their Own"
            detail: "Fades between the station's cover and the album's now and then."
            SettingsPicker {
                objectName: "swapPicker"
                model: root.fullScreen.swapOptions
                currentIndex: root.fullScreen.swapIndex
                onActivated: (index) => root.fullScreen.chooseSwap(index)
            }
        }
    }
    SettingsCard {
        scene: root.scene
        title: "Start on Its Own"
        footnote: root.fullScreen.stepAwayFootnote
        SettingRow {
            scene: root.scene
            symbol: "figure.walk"
            title: "When You Step Away"
            detail: "Opens when nobody has touched the mouse or keyboard for a while."
            Switch {
                objectName: "autoStart"
                checked: root.fullScreen.autoStart
                onToggled: root.fullScreen.setAutoStart(checked)
            }
        }
        SettingDivider { scene: root.scene }
        SettingRow {
            scene: root.scene
            objectName: "afterRow"
            enabled: root.fullScreen.autoStart
            opacity: enabled ? 1 : 0.5
            symbol: "timer"
            title: "After"
            SettingsPicker {
                objectName: "afterPicker"
                model: root.fullScreen.afterOptions
                currentIndex: root.fullScreen.afterIndex
                onActivated: (index) => root.fullScreen.chooseAfter(index)
            }
        }
    }
    SettingsCard {
        scene: root.scene
        title: "Widgets"
        footnote: "Full screen needs none. Add one only if you want it, one per corner. The sleep timer, alarm, speakers and stats widgets can be clicked."
        SettingRow {
            scene: root.scene
            symbol: "square.grid.2x2"
            anchor: "widgets"
            title: root.fullScreen.widgetCountTitle
            detail: root.fullScreen.placedWidgetsDetail
            Button {
                objectName: "editWidgets"
                text: "Edit in Full Screen"
                onClicked: root.fullScreen.editWidgets()
            }
        }
    }
}
