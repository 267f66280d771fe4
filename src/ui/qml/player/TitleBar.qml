pragma ComponentBehavior: Bound

import QtQuick
import Mivaro
import Mivaro.Presenters

// The top row of the full player, and the panel's drag handle.
Item {
    id: bar
    required property PlayerScene scene
    readonly property TitleBarPresenter presenter: bar.scene.titleBar
    objectName: "titleBar"
    implicitHeight: presenter.height

    WindowDragArea { anchors.fill: parent }

    Row {
        id: controls
        x: bar.presenter.sidePadding
        anchors.verticalCenter: parent.verticalCenter
        spacing: bar.presenter.spacing

        // The dots, with a little extra room after them.
        Item {
            width: dots.width + bar.presenter.dotsTrailingPadding
            height: dots.height
            anchors.verticalCenter: parent.verticalCenter
            Row {
                id: dots
                objectName: "dots"
                spacing: bar.presenter.dotSpacing
                // Hovering counts as far out as the dots take clicks.
                HoverHandler { margin: bar.presenter.dotHitPadding.height; onHoveredChanged: bar.presenter.dotsHover = hovered }
                Repeater {
                    model: bar.presenter.dots
                    WindowDot {
                        required property var modelData
                        required property int index
                        objectName: "dot" + index
                        diameter: bar.presenter.dotSize
                        hitPadding: bar.presenter.dotHitPadding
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
            side: bar.presenter.iconSize
            symbolSize: bar.presenter.iconSymbolSize
            hitPadding: bar.presenter.iconHitPadding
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
            side: bar.presenter.iconSize
            symbolSize: bar.presenter.iconSymbolSize
            hitPadding: bar.presenter.iconHitPadding
            symbol: bar.presenter.airPlaySymbol()
            help: bar.presenter.airPlayHelp()
            active: bar.presenter.airPlayActive
            color: bar.presenter.airPlayColour
            onActivated: bar.scene.openSpeakerMenu(airPlay.mapToGlobal(airPlay.width / 2, airPlay.height))
        }
        PlayerShuffle {
            anchors.verticalCenter: parent.verticalCenter
            presenter: bar.scene.shuffle
        }
        // The volume control while the look has it: a Repeater of none or one makes
        // it (see PlayerView.qml).
        Repeater {
            model: bar.presenter.showsVolume ? 1 : 0
            PlayerVolume {
                anchors.verticalCenter: parent.verticalCenter
                z: 1
                presenter: bar.scene.volume
            }
        }
    }

    // The dial's name stands here, right before the logo.
    Item {
        id: dialPlace
        objectName: "dialPlace"
        anchors.left: controls.right
        anchors.leftMargin: bar.presenter.spacing
        anchors.right: logo.left
        anchors.rightMargin: bar.presenter.spacing + bar.presenter.dialTrailingPadding
        height: parent.height

        Item {
            id: dialSwitch
            readonly property DialSwitchPresenter presenter: bar.scene.dialSwitch
            objectName: "dialSwitch"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(dialRow.implicitWidth, parent.width)
            height: presenter.height
            opacity: presenter.shown ? 1 : 0
            enabled: presenter.shown
            Behavior on opacity { NumberAnimation { duration: dialSwitch.presenter.fadeMilliseconds; easing.type: Easing.OutCubic } }

            Row {
                id: dialRow
                anchors.verticalCenter: parent.verticalCenter
                spacing: dialSwitch.presenter.spacing
                opacity: dialSwitch.presenter.labelOpacity
                Text {
                    objectName: "dialName"
                    anchors.verticalCenter: parent.verticalCenter
                    // Within its cap, and within the place left before the logo:
                    // a long name ends in "…" there, rather than running into it.
                    width: Math.max(0, Math.min(implicitWidth, dialSwitch.presenter.nameCap,
                                                dialPlace.width - chevron.width - dialRow.spacing))
                    horizontalAlignment: Text.AlignRight
                    text: dialSwitch.presenter.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: Fonts.system(dialSwitch.presenter.fontPoints, SystemFont.Semibold, false)
                    color: dialSwitch.presenter.ink
                }
                Symbol {
                    id: chevron
                    anchors.verticalCenter: parent.verticalCenter
                    name: dialSwitch.presenter.chevron
                    size: dialSwitch.presenter.chevronPoints
                    weight: SystemFont.Bold
                    color: dialSwitch.presenter.ink
                }
            }
            MouseArea {
                objectName: "hit"
                anchors.fill: parent
                anchors.leftMargin: -dialSwitch.presenter.hitPadding.width
                anchors.rightMargin: -dialSwitch.presenter.hitPadding.width
                anchors.topMargin: -dialSwitch.presenter.hitPadding.height
                anchors.bottomMargin: -dialSwitch.presenter.hitPadding.height
                hoverEnabled: true
                onContainsMouseChanged: dialSwitch.presenter.hover = containsMouse
                onClicked: (mouse) => dialSwitch.presenter.open(mapToGlobal(mouse.x, mouse.y))
                Help { text: dialSwitch.presenter.help }
            }
        }
    }

    Item {
        id: logo
        objectName: "logo"
        anchors.right: parent.right
        anchors.rightMargin: bar.presenter.sidePadding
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
