import QtQuick

// The glass capsule behind full screen's pill-shaped controls: the thin material as
// a translucent fill, white at 0.1 over it, and a white outline inside its edge.
Rectangle {
    id: pill
    required property real k
    required property color material

    radius: height / 2
    color: pill.material
    Rectangle {
        anchors.fill: parent
        radius: pill.radius
        color: Qt.rgba(1, 1, 1, 0.1)
        border.color: Qt.rgba(1, 1, 1, 0.24)
        border.width: 1.5 * pill.k
    }
}
