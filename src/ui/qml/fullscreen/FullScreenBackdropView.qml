import QtQuick
import QtQuick.Window
import Mivaro
import Mivaro.Presenters

// Full screen's backdrop: the blurred picture (made at the screen's size with the
// base, the dark shade and the grain in it), the one before it while the new one
// fades in, and the grain over the base alone before the first picture.
Rectangle {
    id: backdrop
    required property FullScreenScene scene
    required property real k
    readonly property FullScreenBackdropPresenter presenter: backdrop.scene.backdrop

    objectName: "backdrop"
    color: backdrop.presenter.base

    function place() {
        backdrop.presenter.setArea(backdrop.width, backdrop.height, Screen.devicePixelRatio, backdrop.k)
    }
    onWidthChanged: backdrop.place()
    onHeightChanged: backdrop.place()
    onKChanged: backdrop.place()
    Component.onCompleted: {
        backdrop.place()
        backdrop.presenter.start()
    }
    Component.onDestruction: backdrop.presenter.stop()

    StretchedPicture {
        objectName: "backdropUnder"
        anchors.fill: parent
        visible: backdrop.presenter.fading
        image: backdrop.presenter.under
    }
    StretchedPicture {
        id: over
        objectName: "backdropOver"
        anchors.fill: parent
        image: backdrop.presenter.over
    }
    Connections {
        target: backdrop.presenter
        function onFadeIn() {
            over.opacity = 0
            fade.restart()
        }
        function onJump() {
            fade.stop()
            over.opacity = 1
        }
    }
    NumberAnimation {
        id: fade
        target: over
        property: "opacity"
        from: 0
        to: 1
        duration: backdrop.presenter.fadeMilliseconds
        easing.type: Easing.InOutQuad
        onFinished: backdrop.presenter.fadeDone()
    }
    Grain {
        anchors.fill: parent
        visible: !backdrop.presenter.showsPicture
    }
}
