import QtQuick
import Mivaro

// The shuffle key with its dot; shown only while the pointer is over the player.
Item {
    id: shuffleKey
    required property ShufflePresenter presenter
    objectName: "shuffle"
    implicitWidth: 14
    implicitHeight: 14
    opacity: presenter.shown ? 1 : 0
    enabled: presenter.shown
    Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }

    Accessible.name: "Shuffle"
    Accessible.description: presenter.accessibleValue

    TitleIcon {
        anchors.fill: parent
        symbol: shuffleKey.presenter.symbol
        help: shuffleKey.presenter.help
        active: shuffleKey.presenter.on
        color: shuffleKey.presenter.colour
        onActivated: shuffleKey.presenter.toggle()
    }
    Rectangle {
        width: 3; height: 3; radius: 1.5
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height - height + 2.5
        color: shuffleKey.presenter.dotColour
        opacity: shuffleKey.presenter.dotOpacity
    }
}
