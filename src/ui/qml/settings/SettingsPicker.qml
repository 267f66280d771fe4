pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Fusion
import QtQuick.Templates as T

// A pop-up picker over a presenter's list of {label, divider}: a divider is a
// thin line that cannot be chosen. -1 shows no selection. As wide as its widest
// label, up to `maximumWidth` when one is set; a longer label is cut with "…" in
// the field and in the list. Labels come from the library: shown as written,
// never as markup.
ComboBox {
    id: picker
    property real maximumWidth: -1
    textRole: "label"
    implicitContentWidthPolicy: ComboBox.WidestText
    width: picker.maximumWidth < 0 ? picker.implicitWidth : Math.min(picker.implicitWidth, picker.maximumWidth)

    // The widest label is measured on a text input only: the field stays one, its
    // own text unseen, and the text over it shows the label cut to fit.
    contentItem: T.TextField {
        topPadding: 4; bottomPadding: 4
        leftPadding: 4 - picker.padding
        rightPadding: 4 - picker.padding
        text: picker.displayText
        enabled: false
        autoScroll: false
        color: "transparent"
        font: picker.font
        verticalAlignment: Text.AlignVCenter
        Text {
            objectName: "pickerText"
            x: 4 - picker.padding
            width: picker.availableWidth - 2 * (4 - picker.padding)
            height: picker.availableHeight
            text: picker.displayText
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: picker.font
            color: picker.palette.buttonText
            verticalAlignment: Text.AlignVCenter
        }
    }
    delegate: MenuItem {
        id: entry
        required property var modelData
        required property int index
        width: picker.popup.width
        text: entry.modelData.label
        enabled: !entry.modelData.divider
        height: entry.modelData.divider ? 9 : entry.implicitHeight
        highlighted: picker.highlightedIndex === entry.index
        contentItem: Text {
            text: entry.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: entry.font
            color: entry.down || entry.highlighted ? Fusion.highlightedText(entry.palette) : entry.palette.text
            verticalAlignment: Text.AlignVCenter
        }
    }
}
