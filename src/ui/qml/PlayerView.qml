import QtQuick
import Mivaro

// The player: the mini card while the radio is in mini mode, otherwise the full
// card of title bar, station strip and the row of the now-playing bar and the
// transport key. `scene` holds the player's presenters.
Item {
    id: root
    objectName: "playerView"
    implicitWidth: form.item ? form.item.implicitWidth : 0
    implicitHeight: form.item ? form.item.implicitHeight : 0

    Loader {
        id: form
        anchors.fill: parent
        sourceComponent: scene.mini ? miniForm : fullForm
    }

    Component {
        id: miniForm
        MiniView { scene: root.sceneObject }
    }

    Component {
        id: fullForm
        Item {
            id: card
            objectName: "fullPlayer"
            implicitWidth: scene.cardWidth
            implicitHeight: stack.implicitHeight + 2 * scene.padding

            HoverHandler { onHoveredChanged: scene.setPlayerHover(hovered) }

            Backdrop {
                anchors.fill: parent
                presenter: scene.background
                cornerRadius: scene.cornerRadius
            }

            Column {
                id: stack
                x: scene.padding; y: scene.padding
                width: card.width - 2 * scene.padding
                spacing: scene.outerSpacing
                TitleBar {
                    width: parent.width
                    scene: root.sceneObject
                }
                Column {
                    width: parent.width
                    spacing: scene.innerSpacing
                    StationRow {
                        width: parent.width
                        scene: root.sceneObject
                    }
                    Item {
                        width: parent.width
                        height: transport.height + scene.bottomRowInset
                        Row {
                            width: parent.width - scene.bottomRowInset
                            height: transport.height
                            spacing: scene.bottomRowSpacing
                            NowPlayingBar {
                                width: parent.width - transport.width - parent.spacing
                                height: transport.height
                                scene: root.sceneObject
                            }
                            TransportView {
                                id: transport
                                presenter: scene.transport
                                keys: scene.keys
                            }
                        }
                    }
                }
            }

            Rectangle {
                objectName: "border"
                anchors.fill: parent
                radius: scene.cornerRadius
                color: "transparent"
                border.color: scene.border
                border.width: scene.borderWidth
            }
        }
    }

    readonly property PlayerScene sceneObject: scene
}
