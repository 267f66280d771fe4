import QtQuick
import Mivaro.Presenters

// One line of plain text whose identity is its content: the presenter's cross-fade
// says which text goes, which comes and how far the fade has gone. Each text keeps
// its own width during the fade (cut at `maxWidth`), aligned to the box's leading
// edge or, `centred`, to its centre, so neither jumps when the fade ends.
Item {
    id: box
    required property TextCrossFade fade
    readonly property string text: box.fade.text
    property font font
    property color color: "white"
    property bool centred: false
    // The widest either text may be; the box itself is as wide as the new one.
    property real maxWidth: box.width

    implicitWidth: current.implicitWidth
    implicitHeight: current.implicitHeight

    Text {
        id: ghost
        objectName: "fadingTextGhost"
        visible: box.fade.progress < 1 && text !== ""
        width: Math.min(implicitWidth, box.maxWidth)
        x: box.centred ? (box.width - width) / 2 : 0
        anchors.verticalCenter: parent.verticalCenter
        text: box.fade.previous
        font: box.font
        color: box.color
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        opacity: 1 - box.fade.progress
    }
    Text {
        id: current
        objectName: "fadingTextCurrent"
        width: Math.min(implicitWidth, box.maxWidth)
        x: box.centred ? (box.width - width) / 2 : 0
        anchors.verticalCenter: parent.verticalCenter
        text: box.fade.text
        font: box.font
        color: box.color
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        opacity: box.fade.progress
    }
}
