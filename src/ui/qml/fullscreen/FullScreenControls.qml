import QtQuick
import Mivaro.Presenters

// Full screen's controls layer: the exit dot and the bottom bar. It shows, and takes
// clicks, only while the controls are shown and no widget is edited; faded out it is
// neither visible nor enabled, so clicks reach what lies below.
Item {
    id: controls
    required property FullScreenScene scene
    required property real k
    readonly property FullScreenBarPresenter bar: controls.scene.bar

    objectName: "controls"
    opacity: controls.bar.active ? 1 : 0
    visible: opacity > 0
    enabled: controls.bar.active
    Behavior on opacity { NumberAnimation { duration: controls.bar.fadeMilliseconds; easing.type: Easing.InOutQuad } }
    onKChanged: controls.bar.k = controls.k
    Component.onCompleted: controls.bar.k = controls.k

    FullScreenBottomBar {
        anchors.fill: parent
        bar: controls.bar
        reduceMotion: controls.scene.reduceMotion
        k: controls.k
    }
    FullScreenExitDot {
        bar: controls.bar
        reduceMotion: controls.scene.reduceMotion
        k: controls.k
        onClicked: controls.scene.close()
    }
}
