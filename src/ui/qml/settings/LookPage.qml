pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivaro
import Mivaro.Presenters

// Themes: the player theme and the app icon by day and, with the night switch,
// by night; light or dark Glass; the accent and the Custom colours. Everything
// is read from the look on every change, so choices made elsewhere show at once.
SettingsPageView {
    id: root
    readonly property LookPagePresenter look: root.scene.look
    title: "Themes"

    // A block of cards per slot: the slot's label (with the night switch) over a row of cards.
    component Slots: Column {
        id: slots
        required property int kind  // LookPicture.Kind
        width: parent ? parent.width : 0
        Repeater {
            model: root.look.slotList
            Column {
                id: block
                required property var modelData
                required property int index
                width: slots.width
                SettingDivider { visible: block.index > 0; scene: root.scene; inset: 16 }
                ColumnLayout {
                    x: 16
                    width: parent.width - 32
                    spacing: 10
                    Item { Layout.preferredHeight: 6 }
                    Row {
                        visible: block.modelData.label !== ""
                        spacing: 4
                        Symbol {
                            anchors.verticalCenter: parent.verticalCenter
                            name: block.modelData.symbol
                            size: 11.5
                            color: root.scene.secondaryTextColor
                        }
                        Text {
                            objectName: "slotLabel"
                            text: block.modelData.label
                            textFormat: Text.PlainText
                            font: Fonts.system(11.5, SystemFont.Semibold)
                            color: root.scene.secondaryTextColor
                        }
                    }
                    RowLayout {
                        objectName: block.modelData.night ? "nightCards" : "dayCards"
                        Layout.fillWidth: true
                        spacing: 14
                        Repeater {
                            model: slots.kind === LookPicture.ThemeMiniature
                                   ? (block.modelData.night ? root.look.nightThemeCards : root.look.dayThemeCards)
                                   : (block.modelData.night ? root.look.nightIconCards : root.look.dayIconCards)
                            LookCard {
                                required property var modelData
                                scene: root.scene
                                kind: slots.kind
                                style: modelData.style
                                name: modelData.name
                                caption: modelData.caption
                                custom: modelData.custom
                                selected: modelData.selected
                                onChosen: slots.kind === LookPicture.ThemeMiniature
                                          ? root.look.chooseTheme(block.modelData.night, modelData.style)
                                          : root.look.chooseIcon(block.modelData.night, modelData.style)
                            }
                        }
                    }
                    Item { Layout.preferredHeight: 6 }
                }
            }
        }
    }

    SettingsCard {
        scene: root.scene
        footnote: "Night is when your computer turns dark. With Appearance on Auto in the desktop's settings, that's from sunset to sunrise."
        SettingRow {
            scene: root.scene
            symbol: "moon.stars"
            title: "Switch at Night"
            detail: "Wear one theme and app icon by day and another at night."
            Switch {
                objectName: "nightSwitch"
                checked: root.look.nightSwitch
                onToggled: root.look.setNightSwitch(checked)
            }
        }
    }
    SettingsCard {
        scene: root.scene
        title: "Player theme"
        footnote: "Changes the floating player."
        Slots { kind: LookPicture.ThemeMiniature }
    }
    SettingsCard {
        scene: root.scene
        title: "App icon"
        footnote: "Shows in the taskbar and Alt+Tab while Mivaro runs. With the Custom theme, Sky takes on your colors."
        Slots { kind: LookPicture.AppIcon }
    }
    SettingsCard {
        scene: root.scene
        SettingRow {
            scene: root.scene
            symbol: "circle.lefthalf.filled"
            title: "Glass: Light or Dark"
            detail: "Automatic follows your computer. With Appearance on Auto in the desktop's settings, that means light by day and dark at night."
            SegmentedPicker {
                objectName: "glassMode"
                scene: root.scene
                labels: ["Automatic", "Light", "Dark"]
                current: root.look.glassMode
                segmentName: "glassMode"
                onChosen: (index) => root.look.setGlassMode(index)
            }
        }
        SettingDivider { scene: root.scene }
        SettingRow {
            scene: root.scene
            symbol: "paintbrush.pointed"
            title: "Glass Accent"
            detail: "The color of the \"ro\", the lit buttons and the song in the Glass theme. Pink to start."
            Row {
                spacing: 10
                Rectangle {
                    objectName: "accentSwatch"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 26; height: 18
                    radius: 5
                    color: root.look.glassAccent
                    border.width: 0.5
                    border.color: Qt.rgba(0, 0, 0, 0.15)
                }
                Button {
                    objectName: "editAccent"
                    text: "Edit…"
                    onClicked: root.look.editAccent()
                }
            }
        }
        SettingDivider { scene: root.scene }
        SettingRow {
            scene: root.scene
            symbol: "eyedropper"
            title: "Custom Color"
            detail: "Pick the colors, gradient and grain of the Custom theme."
            Row {
                spacing: 10
                LookPicture {
                    objectName: "customSwatch"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 26; height: 18
                    kind: LookPicture.CustomSwatch
                }
                Button {
                    objectName: "editCustom"
                    text: "Edit…"
                    onClicked: root.look.editCustomColors()
                }
            }
        }
    }
}
