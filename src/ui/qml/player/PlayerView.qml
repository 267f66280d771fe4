pragma ComponentBehavior: Bound

import QtQuick
import Mivaro
import Mivaro.Presenters

// The player: the mini card while the radio is in mini mode, otherwise the full
// card of title bar, station strip and the row of the now-playing bar and the
// transport key. `scene` holds the player's presenters.
Item {
    id: root
    required property PlayerScene scene
    objectName: "playerView"
    implicitWidth: root.shownForm()?.implicitWidth ?? 0
    implicitHeight: root.shownForm()?.implicitHeight ?? 0

    // The form on show (none while the forms are being made).
    function shownForm(): Item {
        const forms = root.scene.mini ? miniForm : fullForm
        return forms.count > 0 ? forms.itemAt(0) : null
    }

    // Both forms are made once and kept, each filling the window; the radio's mode
    // shows one and hides the other, so a change of form builds nothing (the launch
    // has the hidden one made after the first frame). A Repeater
    // of one makes each, where a Loader would do from Qt 6.5 on: Qt 6.4's Loader
    // refuses components bound to their file (pragma ComponentBehavior: Bound), and
    // only bound components let qmllint check what they read of the file.
    Repeater {
        id: miniForm
        model: root.scene.miniFormMade ? 1 : 0
        MiniPlayer {
            anchors.fill: parent
            visible: root.scene.mini
            scene: root.scene
        }
    }

    Repeater {
        id: fullForm
        model: root.scene.fullFormMade ? 1 : 0
        Item {
            id: card
            anchors.fill: parent
            visible: !root.scene.mini
            objectName: "fullPlayer"
            implicitWidth: root.scene.cardWidth
            implicitHeight: stack.implicitHeight + 2 * root.scene.padding

            HoverHandler { onHoveredChanged: root.scene.setPlayerHover(hovered) }

            Backdrop {
                anchors.fill: parent
                presenter: root.scene.background
                cornerRadius: root.scene.card.cornerRadius
            }

            Column {
                id: stack
                x: root.scene.padding; y: root.scene.padding
                width: card.width - 2 * root.scene.padding
                spacing: root.scene.outerSpacing
                TitleBar {
                    width: parent.width
                    scene: root.scene
                }
                Column {
                    width: parent.width
                    spacing: root.scene.innerSpacing
                    StationStrip {
                        width: parent.width
                        scene: root.scene
                    }
                    Item {
                        width: parent.width
                        height: transport.height + root.scene.bottomRowInset
                        Row {
                            width: parent.width - root.scene.bottomRowInset
                            height: transport.height
                            spacing: root.scene.bottomRowSpacing
                            NowPlayingBar {
                                width: parent.width - transport.width - parent.spacing
                                height: transport.height
                                scene: root.scene
                            }
                            Transport {
                                id: transport
                                presenter: root.scene.transport
                                keys: root.scene.keys
                            }
                        }
                    }
                }
            }

            Rectangle {
                objectName: "border"
                anchors.fill: parent
                radius: root.scene.card.cornerRadius
                color: "transparent"
                border.color: root.scene.card.border
                border.width: root.scene.card.borderWidth
            }
        }
    }
}
