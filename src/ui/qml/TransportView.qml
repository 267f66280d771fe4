import QtQuick
import Mivaro

// The transport key at the end of the bottom row: one key that switches the radio
// on and off, or the play and stop halves in one body.
Item {
    id: transport
    required property TransportPresenter presenter
    required property KeyLook keys
    objectName: "transport"
    implicitWidth: presenter.width
    implicitHeight: presenter.height

    Loader {
        anchors.fill: parent
        sourceComponent: transport.presenter.split ? splitKey : singleKey
    }

    Component {
        id: singleKey
        InkBox {
            keys: transport.keys
            fill: transport.presenter.face
            pressed: singleArea.pressed
            Behavior on fill { ColorAnimation { duration: 250; easing.type: Easing.InOutQuad } }
            Symbol {
                anchors.centerIn: parent
                name: "play.fill"
                size: 10.5
                color: transport.presenter.playInk
                opacity: transport.presenter.playOpacity
                Behavior on opacity { NumberAnimation { duration: 250; easing.type: Easing.InOutQuad } }
            }
            Symbol {
                anchors.centerIn: parent
                name: "stop.fill"
                size: 9
                color: transport.presenter.stopInk
                opacity: transport.presenter.stopOpacity
                Behavior on opacity { NumberAnimation { duration: 250; easing.type: Easing.InOutQuad } }
            }
            MouseArea {
                id: singleArea
                objectName: "transportKey"
                anchors.fill: parent
                onClicked: transport.presenter.press()
                Help { text: transport.presenter.help }
            }
        }
    }

    Component {
        id: splitKey
        InkBox {
            keys: transport.keys
            fill: transport.keys.face
            pressed: transport.presenter.pairPressed
            Row {
                anchors.fill: parent
                Item {
                    width: 38; height: parent.height
                    // Lit behind the symbol; rounded only where the body is.
                    Rectangle {
                        anchors.fill: parent
                        radius: transport.keys.cornerRadius
                        color: transport.presenter.face
                    }
                    Rectangle {
                        x: parent.width / 2
                        width: parent.width / 2; height: parent.height
                        color: transport.presenter.face
                    }
                    Symbol {
                        anchors.centerIn: parent
                        name: "play.fill"
                        size: 10.5
                        color: transport.presenter.playInk
                    }
                    Rectangle {
                        anchors.fill: parent
                        color: transport.keys.halfKeyOverlay
                        visible: playArea.pressed
                    }
                    MouseArea {
                        id: playArea
                        objectName: "playHalf"
                        anchors.fill: parent
                        onPressedChanged: transport.presenter.pairPressed = pressed
                        onClicked: transport.presenter.pressPlay()
                    }
                }
                Rectangle {
                    width: 1.5; height: parent.height
                    color: transport.keys.edge
                }
                Item {
                    width: 38; height: parent.height
                    Symbol {
                        anchors.centerIn: parent
                        name: "stop.fill"
                        size: 9
                        color: transport.presenter.stopInk
                    }
                    Rectangle {
                        anchors.fill: parent
                        color: transport.keys.halfKeyOverlay
                        visible: stopArea.pressed
                    }
                    MouseArea {
                        id: stopArea
                        objectName: "stopHalf"
                        anchors.fill: parent
                        onPressedChanged: transport.presenter.pairPressed = pressed
                        onClicked: transport.presenter.pressStop()
                    }
                }
            }
        }
    }
}
