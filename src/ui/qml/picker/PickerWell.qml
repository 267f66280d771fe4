import QtQuick
import Mivaro.Presenters

// The sunken well around the picker's small controls: a faint fill behind the
// content and an outline over it; a disabled control's fill is fainter.
Item {
    id: well
    required property ColorPickerPresenter picker
    property bool dim: false
    default property alias content: holder.data

    Rectangle {
        anchors.fill: parent
        radius: well.picker.style.wellRadius
        color: well.dim ? well.picker.style.wellDimFill : well.picker.style.wellFill
    }
    Item {
        id: holder
        anchors.fill: parent
    }
    Rectangle {
        anchors.fill: parent
        radius: well.picker.style.wellRadius
        color: "transparent"
        border.color: well.picker.style.edge
        border.width: 1
    }
}
