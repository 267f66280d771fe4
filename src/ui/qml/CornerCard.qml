import QtQuick

// A corner widget's card: plain content while the controls are hidden; with them
// up, a padded, faintly filled and outlined rounded rectangle around it.
Item {
    id: card
    required property real k
    required property bool live
    // What the card frames.
    property Item content
    readonly property real padding: card.live ? 14 * card.k : 0

    implicitWidth: (card.content ? card.content.implicitWidth : 0) + 2 * card.padding
    implicitHeight: (card.content ? card.content.implicitHeight : 0) + 2 * card.padding

    Rectangle {
        anchors.fill: parent
        radius: 22 * card.k
        color: Qt.rgba(1, 1, 1, card.live ? 0.08 : 0)
        border.width: 1.5 * card.k
        border.color: Qt.rgba(1, 1, 1, card.live ? 0.24 : 0)
    }

    onContentChanged: {
        if (!card.content)
            return;
        card.content.parent = card;
        card.content.x = Qt.binding(() => card.padding);
        card.content.y = Qt.binding(() => card.padding);
    }
}
