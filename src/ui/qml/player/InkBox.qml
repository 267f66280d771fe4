import QtQuick
import Mivaro.Presenters

// A printed key body: the face with its ink outline on a hard base 2 pt to the
// lower right. The content goes in the face; a held key drops onto the base (or,
// on glass, shrinks).
Item {
    id: box
    required property InkBoxPresenter keys
    property color fill
    property bool pressed: false
    default property alias content: face.data

    readonly property real faceOffset: pressed ? keys.pressedOffset : 0
    readonly property real bodyScale: pressed ? keys.pressedScale : 1

    Rectangle {
        objectName: "base"
        visible: box.keys.drawsBase
        x: box.keys.baseOffset
        y: box.keys.baseOffset
        width: box.width
        height: box.height
        radius: box.keys.cornerRadius
        color: box.keys.base
    }
    Item {
        id: body
        width: box.width
        height: box.height
        x: box.faceOffset
        y: box.faceOffset
        scale: box.bodyScale
        Behavior on x { NumberAnimation { duration: box.keys.pressMilliseconds(box.pressed); easing.type: Easing.OutCubic } }
        Behavior on y { NumberAnimation { duration: box.keys.pressMilliseconds(box.pressed); easing.type: Easing.OutCubic } }
        Behavior on scale { NumberAnimation { duration: box.keys.pressMilliseconds(box.pressed); easing.type: Easing.OutCubic } }

        Rectangle {
            anchors.fill: parent
            radius: box.keys.cornerRadius
            color: box.fill
        }
        Item {
            id: face
            anchors.fill: parent
        }
        Rectangle {
            objectName: "outline"
            visible: box.keys.drawsOutline
            anchors.fill: parent
            anchors.margins: -box.keys.outlineWidth / 2
            radius: box.keys.cornerRadius + box.keys.outlineWidth / 2
            color: "transparent"
            border.color: box.keys.edge
            border.width: box.keys.outlineWidth
        }
    }
}
