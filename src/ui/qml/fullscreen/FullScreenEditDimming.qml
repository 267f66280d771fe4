import QtQuick
import Mivaro.Presenters

// While widgets are edited the screen dims; a click on it lets the selected corner go.
Rectangle {
    id: dimming
    required property FullScreenScene scene

    objectName: "editDimming"
    color: dimming.scene.dimming
    opacity: dimming.scene.state.editing ? 1 : 0
    visible: dimming.scene.state.editing || opacity > 0
    Behavior on opacity { NumberAnimation { duration: dimming.scene.editorMilliseconds; easing.type: Easing.OutQuad } }

    MouseArea {
        anchors.fill: parent
        enabled: dimming.scene.state.editing
        onClicked: dimming.scene.clearSelection()
    }
}
