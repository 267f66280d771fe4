pragma ComponentBehavior: Bound

import QtQuick
import Mivaro
import Mivaro.Presenters

// The transport key at the end of the bottom row: one key that switches the radio
// on and off, or the play and stop halves in one body.
Item {
    id: transport
    required property TransportPresenter presenter
    required property InkBoxPresenter keys
    objectName: "transport"
    implicitWidth: presenter.width
    implicitHeight: presenter.height

    // One key or the pair, as the look says: a Repeater of none or one makes each
    // (see PlayerView.qml).
    Repeater {
        model: transport.presenter.split ? 0 : 1
        InkBox {
            anchors.fill: parent
            keys: transport.keys
            fill: transport.presenter.face
            pressed: singleArea.pressed
            Behavior on fill { ColorAnimation { duration: transport.presenter.litMilliseconds; easing.type: Easing.InOutQuad } }
            Symbol {
                anchors.centerIn: parent
                name: "play.fill"
                size: transport.presenter.playSymbolSize
                color: transport.presenter.playInk
                opacity: transport.presenter.playOpacity
                Behavior on opacity { NumberAnimation { duration: transport.presenter.litMilliseconds; easing.type: Easing.InOutQuad } }
            }
            Symbol {
                anchors.centerIn: parent
                name: "stop.fill"
                size: transport.presenter.stopSymbolSize
                color: transport.presenter.stopInk
                opacity: transport.presenter.stopOpacity
                Behavior on opacity { NumberAnimation { duration: transport.presenter.litMilliseconds; easing.type: Easing.InOutQuad } }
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

    Repeater {
        model: transport.presenter.split ? 1 : 0
        InkBox {
            anchors.fill: parent
            keys: transport.keys
            fill: transport.keys.face
            pressed: transport.presenter.pairPressed
            Row {
                anchors.fill: parent
                Item {
                    width: transport.presenter.halfWidth; height: parent.height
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
                        size: transport.presenter.playSymbolSize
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
                        onPressedChanged: transport.presenter.pairPressed = playArea.pressed
                        onClicked: transport.presenter.pressPlay()
                    }
                }
                Rectangle {
                    width: transport.presenter.dividerWidth; height: parent.height
                    color: transport.keys.edge
                }
                Item {
                    width: transport.presenter.halfWidth; height: parent.height
                    Symbol {
                        anchors.centerIn: parent
                        name: "stop.fill"
                        size: transport.presenter.stopSymbolSize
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
                        onPressedChanged: transport.presenter.pairPressed = stopArea.pressed
                        onClicked: transport.presenter.pressStop()
                    }
                }
            }
        }
    }
}
