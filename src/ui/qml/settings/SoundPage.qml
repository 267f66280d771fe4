import QtQuick
import QtQuick.Controls
import Mivaro
import Mivaro.Presenters

// Sound: the switch sound (the clunk or a file of the user's own), its volume,
// how long a station fades in, and two player options. Its state is read again
// each time the page comes on screen.
SettingsPageView {
    id: root
    readonly property SoundPagePresenter sound: root.scene.sound
    title: "Sound"
    Component.onCompleted: root.sound.appeared()

    SettingsCard {
        scene: root.scene
        title: "Changing Stations"
        SettingRow {
            scene: root.scene
            symbol: "button.programmable"
            title: "Switch Sound"
            detail: root.sound.switchDetail
            Row {
                spacing: 8
                Button {
                    id: playKey
                    objectName: "playSwitchSound"
                    enabled: root.sound.volume > 0
                    ToolTip.visible: hovered
                    ToolTip.text: "Play the switch sound"
                    Accessible.name: "Play the switch sound"
                    contentItem: Symbol {
                        name: "play.fill"
                        size: 12
                        color: playKey.enabled ? root.scene.textColor : root.scene.disabledTextColor
                    }
                    onClicked: root.sound.play()
                }
                Button {
                    id: soundMenuButton
                    objectName: "soundMenu"
                    text: root.sound.menuLabel
                    enabled: !root.sound.importing
                    onClicked: soundMenu.popup(soundMenuButton, 0, soundMenuButton.height)
                    Menu {
                        id: soundMenu
                        objectName: "soundMenuItems"
                        MenuItem {
                            objectName: "clunkEntry"
                            text: "Car Radio Clunk"
                            checkable: true
                            checked: !root.sound.ownSound
                            onTriggered: root.sound.chooseOwnSound(false)
                        }
                        MenuItem {
                            objectName: "ownEntry"
                            visible: root.sound.hasOwnName
                            height: visible ? implicitHeight : 0
                            text: root.sound.ownName
                            checkable: true
                            checked: root.sound.ownSound
                            onTriggered: root.sound.chooseOwnSound(true)
                        }
                        MenuSeparator {}
                        MenuItem {
                            objectName: "chooseFile"
                            text: "Choose File…"
                            onTriggered: root.sound.chooseFile()
                        }
                    }
                }
            }
        }
        SettingDivider { scene: root.scene }
        SettingRow {
            scene: root.scene
            symbol: root.sound.volumeSymbol
            title: "Switch Volume"
            detail: "For the switch sound and the dice's ticks, down to mute. Your music keeps its own volume."
            Row {
                spacing: 8
                Slider {
                    objectName: "switchVolume"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 120
                    from: 0; to: 1
                    value: root.sound.volume
                    Accessible.name: "Switch Volume"
                    onMoved: root.sound.volume = value
                    onPressedChanged: if (!pressed) root.sound.volumeReleased()
                }
                Text {
                    objectName: "volumeText"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 42
                    horizontalAlignment: Text.AlignRight
                    text: root.sound.volumeText
                    textFormat: Text.PlainText
                    font: Fonts.system(12)
                    color: root.scene.secondaryTextColor
                }
            }
        }
        SettingDivider { scene: root.scene }
        SettingRow {
            scene: root.scene
            symbol: "speaker.wave.1"
            title: "Fade In"
            detail: "How long a station takes to fade in when you tune to it."
            SettingsPicker {
                objectName: "fadePicker"
                model: root.sound.fadeOptions
                currentIndex: root.sound.fadeIndex
                onActivated: (index) => root.sound.chooseFade(index)
            }
        }
    }
    SettingsCard {
        scene: root.scene
        title: "In the Player"
        SettingRow {
            scene: root.scene
            symbol: "speaker.wave.3"
            title: "Volume in the Player"
            detail: "A speaker in the player's title bar, shown while the pointer is over the player. Point at it for the bar, which moves Music's own volume."
            Switch {
                objectName: "playerVolume"
                checked: root.sound.playerVolume
                onToggled: root.sound.setPlayerVolume(checked)
            }
        }
        SettingDivider { scene: root.scene }
        SettingRow {
            scene: root.scene
            symbol: "playpause"
            title: "Separate Play and Stop"
            detail: "Two buttons, like before, instead of one Play button that turns into Stop while a station plays. Stations run on their own clock, like real radio, so there's no pause."
            Switch {
                objectName: "splitTransport"
                checked: root.sound.splitTransport
                onToggled: root.sound.setSplitTransport(checked)
            }
        }
    }
}
