import QtQuick
import Mivaro.Presenters

// The blinking on-air dot. Its phase comes from absolute time, so every dot on
// screen blinks together.
Item {
    id: dot
    required property OnAirDotPresenter presenter
    implicitWidth: presenter.size
    implicitHeight: presenter.size

    Item {
        id: pair
        anchors.fill: parent
        opacity: dot.presenter.opacityNow()
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: dot.presenter.color
            opacity: dot.presenter.haloOpacity
        }
        Rectangle {
            width: dot.presenter.coreSize; height: width; radius: width / 2
            anchors.centerIn: parent
            color: dot.presenter.color
        }
    }
    Timer {
        interval: dot.presenter.milliseconds
        repeat: true
        running: dot.visible
        onTriggered: pair.opacity = dot.presenter.opacityNow()
    }
}
