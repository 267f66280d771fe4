import QtQuick
import Mivaro

// One of a FadingText's lines, as it is drawn: the text cut at `maxWidth` with "…",
// and under it, at its opacity, its soft shadow: of the cut text, so nothing is
// shadowed that is not drawn. What belongs beside the text is made its child.
Text {
    id: line
    // The text before it is cut.
    required property string fullText
    property real maxWidth
    // No shadow while the blur is 0.
    property color shadowColor: "transparent"
    property real shadowBlur: 0
    property real shadowDrop: 0

    // Cut here, so the text drawn, its width and its shadow are one string.
    text: cut.elidedText
    width: implicitWidth
    textFormat: Text.PlainText
    maximumLineCount: 1

    TextMetrics {
        id: cut
        font: line.font
        text: line.fullText
        elide: Text.ElideRight
        elideWidth: line.maxWidth
    }
    SoftShadow {
        // Empty without a shadow to show: a window made ahead makes every one it finds.
        readonly property bool wanted: line.shadowBlur > 0 && line.text !== ""
        objectName: "lineShadow"
        visible: wanted
        z: -1
        x: -2 * line.shadowBlur
        y: -2 * line.shadowBlur + line.shadowDrop
        width: wanted ? line.width + 4 * line.shadowBlur : 0
        height: wanted ? line.height + 4 * line.shadowBlur : 0
        text: line.text
        font: line.font
        color: line.shadowColor
        blur: line.shadowBlur
    }
}
