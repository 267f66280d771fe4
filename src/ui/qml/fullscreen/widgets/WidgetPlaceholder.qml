import QtQuick
import Mivaro
import Mivaro.Presenters

// A widget kind's caption and description, for a widget with nothing to show while
// widgets are edited; aligned to its corner's side.
Column {
    id: root
    required property string widget
    required property string corner
    required property real k
    readonly property bool trailing: WidgetLook.trailing(root.corner)

    objectName: "placeholder"
    spacing: WidgetLook.placeholderSpacing * root.k

    WidgetLabel {
        objectName: "placeholderTitle"
        width: parent.width
        text: WidgetLook.title(root.widget)
        k: root.k
        horizontalAlignment: root.trailing ? Text.AlignRight : Text.AlignLeft
    }
    Text {
        objectName: "placeholderSummary"
        width: parent.width
        text: WidgetLook.summary(root.widget)
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: root.trailing ? Text.AlignRight : Text.AlignLeft
        font: Fonts.system(WidgetLook.summarySize * root.k, SystemFont.Medium)
        color: WidgetLook.summaryColour
    }
}
