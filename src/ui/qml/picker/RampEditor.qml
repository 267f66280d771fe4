pragma ComponentBehavior: Bound

import QtQuick
import Mivaro
import Mivaro.Presenters

// The Custom theme's gradient in the picker: add or remove the second colour, the
// selected stop's position, the gradient as the player draws it with the selected
// stop marked, and a marker per stop. A press picks the nearer stop; a drag moves it.
Column {
    id: editor
    required property ColorPickerPresenter picker
    objectName: "rampEditor"
    spacing: 4

    component RampButton: PickerWell {
        id: button
        required property string symbol
        required property bool enabled
        property string help
        signal activated()
        dim: !button.enabled
        width: button.picker.style.rampButtonWidth
        height: 16
        Symbol {
            anchors.centerIn: parent
            name: button.symbol
            size: 10
            weight: SystemFont.Bold
            color: button.enabled ? button.picker.style.ink : button.picker.style.dim
            opacity: button.enabled ? 1 : 0.5
        }
        MouseArea {
            anchors.fill: parent
            enabled: button.enabled
            onClicked: button.activated()
            Help { text: button.help }
        }
    }

    component StopMarker: Item {
        id: marker
        required property color chip
        required property bool selected
        width: 12
        height: 15
        PickerShape {
            anchors.fill: parent
            kind: PickerShape.RampStop
            fill: Qt.rgba(0, 0, 0, 0.55)
            stroke: marker.selected ? "white" : Qt.rgba(1, 1, 1, 0.45)
            strokeWidth: marker.selected ? 1.5 : 1
        }
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 2
            width: 8
            height: 7
            color: marker.chip
        }
    }

    Item {
        width: editor.picker.style.rampWidth
        height: 16
        Row {
            spacing: 3
            RampButton {
                objectName: "addColor"
                picker: editor.picker
                symbol: "plus"
                enabled: !editor.picker.ramp.on
                help: "Add a second color"
                onActivated: editor.picker.model.addRampColor()
            }
            RampButton {
                objectName: "removeColor"
                picker: editor.picker
                symbol: "minus"
                enabled: editor.picker.ramp.on
                help: "Remove the selected color"
                onActivated: editor.picker.model.removeRampColor()
            }
        }
        Text {
            objectName: "position"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: editor.picker.ramp.positionText
            textFormat: Text.PlainText
            color: editor.picker.style.dim
            font: Fonts.system(10, SystemFont.Medium)
        }
    }

    Item {
        width: ramp.width
        height: ramp.height
        Column {
            id: ramp
            objectName: "ramp"
            spacing: 1
            Item {
                width: editor.picker.style.rampWidth
                height: 16
                Picture {
                    anchors.fill: parent
                    image: editor.picker.ramp.image
                    cornerRadius: editor.picker.style.rampRadius
                }
                // The selected stop: a white line with a thin dark shadow.
                Rectangle {
                    visible: editor.picker.ramp.on
                    x: editor.picker.ramp.selectionLineX - 0.5
                    width: 2
                    height: parent.height
                    color: Qt.rgba(0, 0, 0, 0.3)
                }
                Rectangle {
                    objectName: "selectionLine"
                    visible: editor.picker.ramp.on
                    x: editor.picker.ramp.selectionLineX
                    width: 1
                    height: parent.height
                    color: "white"
                }
                Rectangle {
                    anchors.fill: parent
                    radius: editor.picker.style.rampRadius
                    color: "transparent"
                    border.color: editor.picker.style.edge
                    border.width: 1
                }
            }
            Item {
                width: editor.picker.style.rampWidth
                height: 15
                StopMarker {
                    objectName: "startMarker"
                    x: editor.picker.ramp.startMarkerX
                    chip: editor.picker.ramp.startChip
                    selected: editor.picker.ramp.startSelected
                }
                StopMarker {
                    objectName: "endMarker"
                    visible: editor.picker.ramp.on
                    x: editor.picker.ramp.endMarkerX
                    chip: editor.picker.ramp.endChip
                    selected: !editor.picker.ramp.startSelected
                }
            }
        }
        // Over the whole ramp and 6 pt beyond both ends, without changing the layout.
        MouseArea {
            id: rampHit
            objectName: "rampHit"
            property real startX: 0
            x: -6
            width: ramp.width + 12
            height: ramp.height
            onPressed: (mouse) => {
                rampHit.startX = mouse.x
                editor.picker.ramp.drag(rampHit.startX, mouse.x)
            }
            onPositionChanged: (mouse) => editor.picker.ramp.drag(rampHit.startX, mouse.x)
            onReleased: editor.picker.ramp.endDrag()
            onCanceled: editor.picker.ramp.endDrag()
            Help { text: "Click a stop to pick its color, drag it to move it" }
        }
    }
}
