import QtQuick
import Mivaro

// A value field of the picker in its well. Return commits what was typed (and goes
// no further: the panel's Return is OK only outside a field); Esc goes on to the panel.
PickerWell {
    id: field
    property alias text: input.text
    signal edited(string text)
    signal committed(string text)

    implicitWidth: 62
    implicitHeight: input.implicitHeight + 2 * field.picker.style.fieldPaddingV

    TextInput {
        id: input
        objectName: field.objectName + "Input"
        anchors.fill: parent
        anchors.leftMargin: field.picker.style.fieldPaddingH
        anchors.rightMargin: field.picker.style.fieldPaddingH
        verticalAlignment: TextInput.AlignVCenter
        font: field.picker.style.fieldFont
        color: field.picker.style.ink
        selectionColor: field.picker.style.pink
        selectByMouse: true
        clip: true
        onTextEdited: field.edited(input.text)
        Keys.onReturnPressed: field.committed(input.text)
        Keys.onEnterPressed: field.committed(input.text)
    }
}
