import QtQuick
import Mivaro

// The one-line caption over a corner widget's content, in capitals.
Text {
    id: label
    required property real k
    required property string caption
    text: label.caption.toLocaleUpperCase()
    textFormat: Text.PlainText
    font: Fonts.tracked(18 * label.k, SystemFont.Bold, true, 3.5 * label.k)
    color: Qt.rgba(1, 1, 1, 0.72)
    maximumLineCount: 1
    elide: Text.ElideRight
}
