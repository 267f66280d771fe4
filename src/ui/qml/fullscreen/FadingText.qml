import QtQuick

// One line of plain text whose identity is its content: a new text replaces the old
// with a cross-fade of `duration` milliseconds, or at once when it is 0.
Item {
    id: box
    property string text
    property font font
    property color color: "white"
    property int duration: 0
    property string previous

    implicitWidth: current.implicitWidth
    implicitHeight: current.implicitHeight

    onTextChanged: {
        if (box.duration > 0 && box.previous !== box.text) {
            ghost.text = box.previous
            fade.restart()
        }
        box.previous = box.text
    }
    Component.onCompleted: box.previous = box.text

    Text {
        id: ghost
        width: box.width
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
        width: box.width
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
        NumberAnimation { target: ghost; property: "opacity"; from: 1; to: 0; duration: box.duration; easing.type: Easing.InOutQuad }
        NumberAnimation { target: current; property: "opacity"; from: 0; to: 1; duration: box.duration; easing.type: Easing.InOutQuad }
        onStopped: current.opacity = 1
    }
}
