pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Mivaro.Presenters

// A segmented picker: its labels side by side on a track, the chosen segment
// raised on it and lighter than it, the others flat. Each segment is named
// segmentName followed by its index.
Rectangle {
    id: picker
    required property SettingsScene scene
    // The segments' labels, a list of texts.
    required property var labels
    required property int current
    property string segmentName: "segment"
    signal chosen(int index)

    radius: 7
    color: picker.scene.segmentTrackColor
    implicitWidth: row.implicitWidth + 4
    implicitHeight: row.implicitHeight + 4
    opacity: picker.enabled ? 1 : 0.5

    Row {
        id: row
        x: 2; y: 2
        Repeater {
            model: picker.labels
            Button {
                id: segment
                required property string modelData
                required property int index
                objectName: picker.segmentName + segment.index
                text: segment.modelData
                checkable: true
                checked: picker.current === segment.index
                leftPadding: 12; rightPadding: 12; topPadding: 4; bottomPadding: 4
                onClicked: {
                    picker.chosen(segment.index);
                    // The click flipped it: the presenter's choice shows again.
                    segment.checked = Qt.binding(() => picker.current === segment.index);
                }
                background: Item {
                    implicitHeight: 22
                    // Raised: a shadow a point below the chosen segment.
                    Rectangle {
                        visible: segment.checked
                        anchors { fill: parent; topMargin: 1; bottomMargin: -1 }
                        radius: 6
                        color: picker.scene.segmentShadowColor
                    }
                    Rectangle {
                        visible: segment.checked
                        anchors.fill: parent
                        radius: 6
                        color: picker.scene.segmentChosenColor
                    }
                }
                contentItem: Text {
                    text: segment.text
                    textFormat: Text.PlainText
                    font: segment.font
                    color: picker.scene.textColor
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }
}
