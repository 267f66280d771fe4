import QtQuick

// A tip's card: a rounded face in the desktop's light or dark material with a
// faint edge drawn inside it, its content over it.
Item {
    id: surface
    property color face
    property color primary
    default property alias content: holder.data

    Rectangle {
        anchors.fill: parent
        radius: 26
        color: surface.face
        border.width: 1
        border.color: Qt.rgba(surface.primary.r, surface.primary.g, surface.primary.b, 0.12)
    }
    Item {
        id: holder
        anchors.fill: parent
    }
}
