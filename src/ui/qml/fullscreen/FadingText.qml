import QtQuick

// One line of plain text whose identity is its content: a new text replaces the old
// with a cross-fade of `duration` milliseconds, or at once when it is 0. Each text
// keeps its own width during the fade (cut at `maxWidth`), aligned to the box's
// leading edge or, `centred`, to its centre, so neither jumps when the fade ends.
Item {
    id: box
    property string text
    property font font
    property color color: "white"
    property int duration: 0
    property bool centred: false
    // The widest either text may be; the box itself is as wide as the new one.
    property real maxWidth: box.width
    property string previous

    implicitWidth: current.implicitWidth
    implicitHeight: current.implicitHeight

    onTextChanged: {
        if (box.duration > 0 && box.previous !== box.text) {
            ghost.text = box.previous
            // The duration this change came with: the next change may carry another.
            fadeOut.duration = box.duration
            fadeIn.duration = box.duration
            fade.restart()
        }
        box.previous = box.text
    }
    Component.onCompleted: box.previous = box.text

    Text {
        id: ghost
        objectName: "fadingTextGhost"
        width: Math.min(implicitWidth, box.maxWidth)
        x: box.centred ? (box.width - width) / 2 : 0
        anchors.verticalCenter: parent.verticalCenter
        font: box.font
        color: box.color
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        opacity: 0
    }
    Text {
        id: current
        objectName: "fadingTextCurrent"
        width: Math.min(implicitWidth, box.maxWidth)
        x: box.centred ? (box.width - width) / 2 : 0
        anchors.verticalCenter: parent.verticalCenter
        text: box.text
        font: box.font
        color: box.color
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    ParallelAnimation {
        id: fade
        NumberAnimation { id: fadeOut; target: ghost; property: "opacity"; from: 1; to: 0; easing.type: Easing.InOutQuad }
        NumberAnimation { id: fadeIn; target: current; property: "opacity"; from: 0; to: 1; easing.type: Easing.InOutQuad }
        onStopped: current.opacity = 1
    }
}
