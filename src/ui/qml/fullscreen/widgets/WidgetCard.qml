import QtQuick
import Mivaro.Presenters

// A corner widget's card: its bare content while the controls are hidden; while
// they show (live), a padded, faintly filled and outlined rounded rectangle around
// it. A clickable card takes its clicks over the whole rectangle.
Item {
    id: card
    required property real k
    required property bool live
    property bool clickable: false
    default property alias content: holder.data
    readonly property real padding: WidgetLook.cardPadding(card.live) * card.k
    // The click, at its point on the screen (where a menu pops up).
    signal clicked(point screenPoint)

    implicitWidth: holder.childrenRect.width + 2 * card.padding
    implicitHeight: holder.childrenRect.height + 2 * card.padding

    Rectangle {
        anchors.fill: parent
        radius: WidgetLook.cardRadius * card.k
        color: WidgetLook.cardFill(card.live)
        border.color: WidgetLook.cardBorder(card.live)
        border.width: WidgetLook.cardBorderWidth * card.k
    }
    Item {
        id: holder
        objectName: "cardContent"
        x: card.padding
        y: card.padding
        width: Math.max(0, card.width - 2 * card.padding)
        height: Math.max(0, card.height - 2 * card.padding)
    }
    MouseArea {
        anchors.fill: parent
        enabled: card.clickable
        onClicked: mouse => card.clicked(mapToGlobal(mouse.x, mouse.y))
    }
}
