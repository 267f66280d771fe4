import QtQuick
import Mivaro
import Mivaro.Presenters

// The shuffle key with its dot; shown only while the pointer is over the player.
Item {
    id: shuffleKey
    required property PlayerShufflePresenter presenter
    objectName: "shuffle"
    implicitWidth: presenter.size
    implicitHeight: presenter.size
    opacity: presenter.shown ? 1 : 0
    enabled: presenter.shown
    Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }

    Accessible.name: "Shuffle"
    Accessible.description: presenter.accessibleValue

    TitleIcon {
        anchors.fill: parent
        side: shuffleKey.presenter.size
        symbolSize: shuffleKey.presenter.symbolSize
        hitPadding: shuffleKey.presenter.hitPadding
        symbol: shuffleKey.presenter.symbol
        help: shuffleKey.presenter.help
        active: shuffleKey.presenter.on
        color: shuffleKey.presenter.colour
        onActivated: shuffleKey.presenter.toggle()
    }
    Rectangle {
        width: shuffleKey.presenter.dotSize; height: width; radius: width / 2
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height - height + shuffleKey.presenter.dotDrop
        color: shuffleKey.presenter.dotColour
        opacity: shuffleKey.presenter.dotOpacity
    }
}
