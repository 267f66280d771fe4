import QtQuick
import Mivaro.Presenters

// One line of plain text whose identity is its content: the presenter's cross-fade
// says which text goes, which comes and how far the fade has gone. Each text keeps
// its own width during the fade (cut at `maxWidth`), aligned to the box's leading
// edge or, `centred`, to its centre, so neither jumps when the fade ends. A text's
// shadow, and what the caller puts on its line, go and come with it.
Item {
    id: box
    required property TextCrossFade fade
    readonly property string text: box.fade.text
    property font font
    property color color: "white"
    property bool centred: false
    // The widest either text may be; the box itself is as wide as the new one.
    property real maxWidth: box.width
    property color shadowColor: "transparent"
    property real shadowBlur: 0
    property real shadowDrop: 0
    // The lines, the going one and the coming one.
    readonly property Item ghostLine: ghost
    readonly property Item currentLine: current

    // The new text's natural width, uncut.
    implicitWidth: whole.advanceWidth
    implicitHeight: current.implicitHeight

    TextMetrics {
        id: whole
        font: box.font
        text: box.fade.text
    }
    FadingLine {
        id: ghost
        objectName: "fadingTextGhost"
        visible: box.fade.progress < 1 && fullText !== ""
        fullText: box.fade.previous
        opacity: 1 - box.fade.progress
        x: box.centred ? (box.width - width) / 2 : 0
        anchors.verticalCenter: parent.verticalCenter
        maxWidth: box.maxWidth
        font: box.font
        color: box.color
        shadowColor: box.shadowColor
        shadowBlur: box.shadowBlur
        shadowDrop: box.shadowDrop
    }
    FadingLine {
        id: current
        objectName: "fadingTextCurrent"
        fullText: box.fade.text
        opacity: box.fade.progress
        x: box.centred ? (box.width - width) / 2 : 0
        anchors.verticalCenter: parent.verticalCenter
        maxWidth: box.maxWidth
        font: box.font
        color: box.color
        shadowColor: box.shadowColor
        shadowBlur: box.shadowBlur
        shadowDrop: box.shadowDrop
    }
}
