pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls

// A pop-up picker over a presenter's list of {label, divider}: a divider is a
// thin line that cannot be chosen. -1 shows no selection.
ComboBox {
    id: picker
    textRole: "label"
    implicitContentWidthPolicy: ComboBox.WidestText
    delegate: MenuItem {
        id: entry
        required property var modelData
        required property int index
        width: picker.popup.width
        text: entry.modelData.label
        enabled: !entry.modelData.divider
        height: entry.modelData.divider ? 9 : entry.implicitHeight
        highlighted: picker.highlightedIndex === entry.index
    }
}
