pragma ComponentBehavior: Bound
import QtQuick
import Mivaro.Presenters

// Full screen's root: black, one scale k from the 1440 × 900 design canvas, the
// layers stacked back to front, and a mouse move shows the controls.
Rectangle {
    id: root

    required property FullScreenScene scene
    readonly property real k: root.scene.scale(width, height)

    color: "black"

    // The scene lays out what depends on the screen's size (the song block's room).
    Binding {
        target: root.scene
        property: "size"
        value: Qt.size(root.width, root.height)
    }

    // The swap of the covers runs while the view shows (a closed view is kept, hidden).
    onVisibleChanged: root.scene.coverSwap.running = root.visible
    Component.onCompleted: root.scene.coverSwap.running = root.visible
    Component.onDestruction: root.scene.coverSwap.running = false

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
        onPositionChanged: root.scene.state.showControls()
    }

    // The layers, back to front.
    // 1. The backdrop.
    FullScreenBackdropView {
        anchors.fill: parent
        scene: root.scene
        k: root.k
    }
    // 2. The centre: the tiles, the title row and the song.
    FullScreenCentre {
        anchors.fill: parent
        scene: root.scene
        k: root.k
    }
    // 3. The edit dimming.
    FullScreenEditDimming {
        anchors.fill: parent
        scene: root.scene
    }
    // 4. The corner widgets, over the centre.
    FullScreenCorners {
        anchors.fill: parent
        presenter: root.scene.corners
        k: root.k
    }
    // 5. The widget editor, while widgets are edited: it comes and goes with the
    // dimming, growing from a little smaller about its centre (only fading under
    // Reduce Motion), on the scene's transition; leaving, it takes no more clicks.
    FullScreenWidgetEditor {
        anchors.fill: parent
        opacity: root.scene.editorShown.progress
        scale: root.scene.editorScale
        visible: root.scene.state.editing || opacity > 0
        enabled: root.scene.state.editing
        presenter: root.scene.widgetEditor
        k: root.k
    }
    // 6. The controls: the exit dot and the bottom bar.
    FullScreenControls {
        anchors.fill: parent
        scene: root.scene
        k: root.k
    }
}
