import QtQuick
import Mivaro.Presenters

// While widgets are edited the screen dims; a click on it lets the selected corner go.
Rectangle {
    id: dimming
    required property FullScreenScene scene

    objectName: "editDimming"
    color: dimming.scene.dimming
    // It comes and goes with the editor.
    opacity: dimming.scene.editorShown.progress
    visible: dimming.scene.state.editing || opacity > 0

    MouseArea {
        anchors.fill: parent
        enabled: dimming.scene.state.editing
        onClicked: dimming.scene.clearSelection()
    }
}
