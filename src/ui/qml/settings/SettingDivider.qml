import QtQuick
import Mivaro.Presenters

// A hairline between two rows, starting `inset` from the card's leading edge.
Item {
    id: divider
    required property SettingsScene scene
    property real inset: 58
    width: parent ? parent.width : 0
    implicitHeight: 1
    Rectangle {
        x: divider.inset
        width: divider.width - divider.inset
        height: 1
        color: Qt.rgba(divider.scene.textColor.r, divider.scene.textColor.g, divider.scene.textColor.b, 0.1)
    }
}
