pragma ComponentBehavior: Bound
import QtQuick
import Mivaro.Presenters

// Full screen's root: black, one scale k from the 1440 × 900 design canvas, and a
// mouse move shows the controls.
Rectangle {
    id: root

    required property FullScreenScene scene
    readonly property real k: root.scene.scale(width, height)

    color: "black"

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
        onPositionChanged: root.scene.state.showControls()
    }

    // 4. The corner widgets, over the centre.
    FullScreenCorners {
        anchors.fill: parent
        presenter: root.scene.corners
        k: root.k
    }
    // 5. The widget editor, while widgets are edited.
    FullScreenWidgetEditor {
        anchors.fill: parent
        visible: root.scene.state.editing
        presenter: root.scene.widgetEditor
        k: root.k
    }
}
