pragma ComponentBehavior: Bound

import QtQuick
import Mivaro
import Mivaro.Presenters

// The colour picker's panel: the title (which drags the panel) with Pick from
// Screen, the saturation and brightness square, the hue bar, the swatches and the
// R, G, B and hex fields, the gradient ramp for the Custom theme, and the footer
// with the grain or "Pink", Cancel and OK. Esc is Cancel; Return is OK outside a field.
FocusScope {
    id: view
    required property ColorPickerPresenter picker
    readonly property PickerModel model: view.picker.model
    objectName: "colorPicker"
    implicitWidth: content.implicitWidth + 2 * view.picker.style.padding
    implicitHeight: content.implicitHeight + 2 * view.picker.style.padding
    focus: true

    Keys.onEscapePressed: view.picker.cancel()
    Keys.onReturnPressed: view.picker.ok()
    Keys.onEnterPressed: view.picker.ok()

    Backdrop {
        anchors.fill: parent
        presenter: view.picker.surface
        cornerRadius: view.picker.style.surfaceRadius
    }

    Column {
        id: content
        x: view.picker.style.padding
        y: view.picker.style.padding
        spacing: 10

        // The title row; a press on the title moves the panel.
        Item {
            width: mainRow.width
            height: sampler.height
            WindowDragArea {
                objectName: "titleDrag"
                anchors.fill: parent
            }
            Text {
                objectName: "title"
                anchors.verticalCenter: parent.verticalCenter
                text: view.picker.title
                textFormat: Text.PlainText
                color: view.picker.style.dim
                font: Fonts.system(11, SystemFont.Semibold)
            }
            PickerWell {
                id: sampler
                objectName: "pickFromScreen"
                picker: view.picker
                anchors.right: parent.right
                width: samplerLabel.implicitWidth + 2 * view.picker.style.samplerPadding
                height: 18
                Row {
                    id: samplerLabel
                    anchors.centerIn: parent
                    spacing: 4
                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "eyedropper"
                        size: 10
                        weight: SystemFont.Bold
                        color: view.picker.style.ink
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Pick from Screen"
                        color: view.picker.style.ink
                        font: Fonts.system(10, SystemFont.Semibold)
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: view.model.pickFromScreen()
                    Help { text: "Take a color from anywhere on your screen (Esc to stop)" }
                }
            }
        }

        Row {
            id: mainRow
            spacing: 8

            // Saturation left to right, brightness top to bottom; the ring marks the colour.
            Item {
                objectName: "square"
                width: view.picker.style.field
                height: view.picker.style.field
                clip: true
                Picture {
                    anchors.fill: parent
                    image: view.picker.squareImage
                    cornerRadius: view.picker.style.squareRadius
                }
                Rectangle {
                    objectName: "ring"
                    x: view.picker.ringOffset.x
                    y: view.picker.ringOffset.y
                    width: 11
                    height: 11
                    radius: 5.5
                    color: "transparent"
                    border.color: view.picker.ringColor
                    border.width: 1.5
                }
                Rectangle {
                    anchors.fill: parent
                    radius: view.picker.style.squareRadius
                    color: "transparent"
                    border.color: view.picker.style.edge
                    border.width: 1
                }
                MouseArea {
                    anchors.fill: parent
                    onPressed: (mouse) => view.picker.dragSquare(mouse.x, mouse.y)
                    onPositionChanged: (mouse) => view.picker.dragSquare(mouse.x, mouse.y)
                }
            }

            // The hue bar between two arrows at the hue's height.
            Item {
                objectName: "hue"
                width: 24
                height: view.picker.style.field
                Picture {
                    x: 5
                    width: 14
                    height: parent.height
                    image: view.picker.hueBarImage
                    cornerRadius: view.picker.style.hueRadius
                }
                Rectangle {
                    x: 5
                    width: 14
                    height: parent.height
                    radius: view.picker.style.hueRadius
                    color: "transparent"
                    border.color: view.picker.style.edge
                    border.width: 1
                }
                Row {
                    y: view.picker.hueMarkerOffset
                    spacing: 14
                    PickerShape { width: 5; height: 8; kind: PickerShape.Arrow; fill: "white" }
                    PickerShape { width: 5; height: 8; kind: PickerShape.Arrow; mirrored: true; fill: "white" }
                }
                MouseArea {
                    anchors.fill: parent
                    onPressed: (mouse) => view.picker.dragHue(mouse.y)
                    onPositionChanged: (mouse) => view.picker.dragHue(mouse.y)
                }
            }

            // The new and current colours, and the fields.
            Item {
                width: fields.width
                height: view.picker.style.field
                Row {
                    spacing: 6
                    Item {
                        width: 40
                        height: 36
                        // The pair cut to one rounded rectangle: the current colour
                        // below, the new one over its upper half.
                        Rectangle {
                            anchors.fill: parent
                            radius: view.picker.style.swatchRadius
                            color: view.picker.currentColor
                        }
                        Rectangle {
                            objectName: "newSwatch"
                            width: 40
                            height: 18
                            radius: view.picker.style.swatchRadius
                            color: view.picker.newColor
                        }
                        Rectangle {
                            y: 9
                            width: 40
                            height: 9
                            color: view.picker.newColor
                        }
                        Rectangle {
                            anchors.fill: parent
                            radius: view.picker.style.swatchRadius
                            color: "transparent"
                            border.color: view.picker.style.edge
                            border.width: 1
                        }
                        MouseArea {
                            objectName: "currentSwatch"
                            y: 18
                            width: 40
                            height: 18
                            onClicked: view.picker.backToCurrent()
                            Help { text: "Back to the current color" }
                        }
                    }
                    Column {
                        Text { height: 18; verticalAlignment: Text.AlignVCenter; text: "new"; color: view.picker.style.dim; font: Fonts.system(9.5) }
                        Text { height: 18; verticalAlignment: Text.AlignVCenter; text: "current"; color: view.picker.style.dim; font: Fonts.system(9.5) }
                    }
                }
                Column {
                    id: fields
                    anchors.bottom: parent.bottom
                    spacing: 8
                    Repeater {
                        model: ["R", "G", "B"]
                        Row {
                            id: channelRow
                            required property string modelData
                            required property int index
                            spacing: 5
                            Text {
                                width: 10
                                anchors.verticalCenter: parent.verticalCenter
                                text: channelRow.modelData
                                textFormat: Text.PlainText
                                color: view.picker.style.dim
                                font: Fonts.system(10.5, SystemFont.Semibold)
                            }
                            PickerField {
                                objectName: "field" + channelRow.modelData
                                picker: view.picker
                                text: channelRow.index === 0 ? view.picker.redText
                                    : channelRow.index === 1 ? view.picker.greenText : view.picker.blueText
                                onCommitted: (text) => view.picker.commitChannel(channelRow.index, text)
                            }
                        }
                    }
                    Row {
                        spacing: 5
                        Text {
                            width: 10
                            anchors.verticalCenter: parent.verticalCenter
                            text: "#"
                            color: view.picker.style.dim
                            font: Fonts.system(10.5, SystemFont.Semibold)
                        }
                        PickerField {
                            objectName: "fieldHex"
                            picker: view.picker
                            text: view.model.hexText
                            onEdited: (text) => { view.model.hexText = text }
                            onCommitted: view.model.commitHexText()
                        }
                    }
                }
            }
        }

        Repeater {
            model: view.picker.custom ? 1 : 0
            RampEditor { picker: view.picker }
        }

        // The footer: the grain or "Pink" on the left, Cancel and OK on the right.
        Item {
            width: mainRow.width
            height: ok.height
            Row {
                anchors.verticalCenter: parent.verticalCenter
                Repeater {
                    model: view.picker.custom ? 0 : 1
                    PickerButton {
                        objectName: "pink"
                        picker: view.picker
                        text: "Pink"
                        help: "Back to Mivaro's pink"
                        onClicked: view.picker.backToPink()
                    }
                }
                Repeater {
                    model: view.picker.custom ? 1 : 0
                    Row {
                        spacing: 4
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Noise"
                            color: view.picker.style.dim
                            font: Fonts.system(10.5, SystemFont.Semibold)
                        }
                        // The grain, 0 to 1.
                        Item {
                            objectName: "noise"
                            anchors.verticalCenter: parent.verticalCenter
                            width: view.picker.noiseWidth
                            height: 12
                            Rectangle {
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width
                                height: 3
                                radius: 1.5
                                color: Qt.rgba(1, 1, 1, 0.25)
                            }
                            Rectangle {
                                anchors.verticalCenter: parent.verticalCenter
                                width: view.picker.noiseKnobX
                                height: 3
                                radius: 1.5
                                color: view.picker.style.pink
                            }
                            Rectangle {
                                anchors.verticalCenter: parent.verticalCenter
                                x: view.picker.noiseKnobX - width / 2
                                width: view.picker.noiseKnobSize
                                height: view.picker.noiseKnobSize
                                radius: width / 2
                                color: "white"
                            }
                            MouseArea {
                                anchors.fill: parent
                                onPressed: (mouse) => view.picker.dragNoise(mouse.x)
                                onPositionChanged: (mouse) => view.picker.dragNoise(mouse.x)
                            }
                        }
                    }
                }
            }
            Row {
                anchors.right: parent.right
                spacing: 6
                PickerButton {
                    objectName: "cancel"
                    picker: view.picker
                    text: "Cancel"
                    onClicked: view.picker.cancel()
                }
                PickerButton {
                    id: ok
                    objectName: "ok"
                    picker: view.picker
                    text: "OK"
                    prominent: true
                    onClicked: view.picker.ok()
                }
            }
        }
    }

    // The outline inside the panel's rounded edge.
    Rectangle {
        anchors.fill: parent
        radius: view.picker.style.surfaceRadius
        color: "transparent"
        border.color: view.picker.style.surfaceBorder
        border.width: 1
    }
}
