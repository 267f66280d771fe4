import QtQuick
import Mivaro

// The top row of the full player, and the panel's drag handle.
Item {
    id: bar
    required property PlayerScene scene
    readonly property TitleBarPresenter presenter: scene.titleBar
    objectName: "titleBar"
    implicitHeight: 20

    WindowDragArea { anchors.fill: parent }

    Row {
        id: controls
        x: 3
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12

        // The dots, 2 pt of extra room after them.
        Item {
            width: dots.width + 2
            height: dots.height
            anchors.verticalCenter: parent.verticalCenter
            Row {
                id: dots
                objectName: "dots"
                spacing: 7
                // Hovering counts as far out as the dots take clicks.
                HoverHandler { margin: HitAreas.windowDot(false).height; onHoveredChanged: bar.presenter.dotsHover = hovered }
                Repeater {
                    model: bar.presenter.dots
                    WindowDot {
                        required property var modelData
                        required property int index
                        objectName: "dot" + index
                        fill: modelData.colour
                        symbol: modelData.symbol
                        help: modelData.help
                        symbolSize: modelData.symbolSize
                        symbolColor: bar.presenter.dotSymbolColour
                        showsSymbol: bar.presenter.dotsHover
                        outline: bar.presenter.dotOutline
                        outlineWidth: bar.presenter.dotOutlineWidth
                        onActivated: bar.presenter.pressDot(index)
                    }
                }
            }
        }
        TitleIcon {
            objectName: "dice"
            anchors.verticalCenter: parent.verticalCenter
            symbol: bar.presenter.diceSymbol()
            help: bar.presenter.diceHelp()
            color: bar.presenter.ink
            onActivated: bar.presenter.rollDice()
        }
        TitleIcon {
            id: airPlay
            objectName: "airPlay"
            visible: bar.presenter.showsAirPlay
            anchors.verticalCenter: parent.verticalCenter
            symbol: bar.presenter.airPlaySymbol()
            help: bar.presenter.airPlayHelp()
            active: bar.presenter.airPlayActive
            color: bar.presenter.airPlayColour
            onActivated: bar.scene.openSpeakerMenu(airPlay.mapToGlobal(width / 2, height))
        }
        PlayerShuffle {
            anchors.verticalCenter: parent.verticalCenter
            presenter: bar.scene.shuffle
        }
        Loader {
            anchors.verticalCenter: parent.verticalCenter
            active: bar.presenter.showsVolume
            visible: active
            z: 1
            sourceComponent: PlayerVolume { presenter: bar.scene.volume }
        }
    }

    // The dial's name stands here, right before the logo.
    Item {
        objectName: "dialPlace"
        anchors.left: controls.right
        anchors.leftMargin: 12
        anchors.right: logo.left
        anchors.rightMargin: 12 + 4
        height: parent.height
    }

    Item {
        id: logo
        objectName: "logo"
        anchors.right: parent.right
        anchors.rightMargin: 3
        anchors.verticalCenter: parent.verticalCenter
        width: word.implicitWidth + 1 + script.implicitWidth
        height: parent.height
        Text {
            id: word
            anchors.verticalCenter: parent.verticalCenter
            text: "MIVA"
            font: Fonts.system(16, SystemFont.Black, true)
            color: bar.presenter.ink
        }
        Text {
            id: script
            anchors.left: word.right
            anchors.leftMargin: 1
            anchors.baseline: word.baseline
            text: "ro"
            font: Fonts.logoScript(20)
            color: bar.presenter.accent
        }
    }
}
