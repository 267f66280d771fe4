import QtQuick
import QtQuick.Window
import Mivaro
import Mivaro.Presenters

// Full screen's backdrop: the blurred picture (made at the screen's size with the
// base, the dark shade and the grain in it), the one before it while the new one
// fades in, and the grain over the base alone before the first picture. It follows
// the radio only while full screen shows (a closed view is kept, hidden).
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
    function follow() {
        if (backdrop.visible)
            backdrop.presenter.start()
        else
            backdrop.presenter.stop()
    }
    onWidthChanged: backdrop.place()
    onHeightChanged: backdrop.place()
    onKChanged: backdrop.place()
    onVisibleChanged: backdrop.follow()
    Component.onCompleted: {
        backdrop.place()
        backdrop.follow()
    }
    Component.onDestruction: backdrop.presenter.stop()

    StretchedPicture {
        objectName: "backdropUnder"
        anchors.fill: parent
        visible: backdrop.presenter.fading
        image: backdrop.presenter.under
    }
    StretchedPicture {
        objectName: "backdropOver"
        anchors.fill: parent
        opacity: backdrop.presenter.overOpacity
        image: backdrop.presenter.over
    }
    Grain {
        anchors.fill: parent
        visible: !backdrop.presenter.showsPicture
    }
}
