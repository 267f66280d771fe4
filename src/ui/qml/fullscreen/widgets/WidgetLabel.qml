import QtQuick
import Mivaro
import Mivaro.Presenters

// The one-line caption over a corner widget, in capitals.
Item {
    id: root
    required property string text
    required property real k
    property alias horizontalAlignment: label.horizontalAlignment

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight

    Text {
        id: label
        anchors.fill: parent
        text: WidgetLook.labelText(root.text)
        textFormat: Text.PlainText
        font: Fonts.tracked(WidgetLook.labelSize * root.k, SystemFont.Bold, true, WidgetLook.labelTracking * root.k)
        color: WidgetLook.labelColour
        maximumLineCount: 1
        elide: Text.ElideRight
    }
}
