import QtQuick
import QtQuick.Controls
import Mivaro
import Mivaro.Presenters

// A settings page: its title and its cards in a column at most 640 wide,
// scrolled so that the setting a search jumped to stands in the middle.
Flickable {
    id: page
    required property SettingsScene scene
    property string title
    default property alias content: column.data

    clip: true
    contentWidth: width
    contentHeight: column.implicitHeight + 48
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

    Column {
        id: column
        x: 28; y: 24
        width: Math.min(page.width - 56, 640)
        spacing: 18
        Text {
            objectName: "pageTitle"
            bottomPadding: 4
            text: page.title
            textFormat: Text.PlainText
            font: Fonts.system(24, SystemFont.Bold)
            color: page.scene.textColor
        }
    }

    // The anchor being revealed: the scroll follows the page's layout while it settles.
    property string revealing
    function reveal() {
        const id = page.scene.model.highlight
        page.revealing = id
        if (id === "")
            return
        const item = page.scene.model.anchorItem(id) as Item
        if (!item)
            return
        const top = item.mapToItem(column, 0, 0).y + column.y
        scroll.to = SettingsAnchor.scrollTarget(top, item.height, page.height, page.contentHeight)
        scroll.restart()
    }
    NumberAnimation {
        id: scroll
        target: page
        property: "contentY"
        duration: SettingsAnchor.scrollSeconds * 1000
        easing.type: Easing.InOutQuad
    }
    // One turn of the event loop later, when the page has laid out.
    Timer {
        id: revealSoon
        interval: 0
        onTriggered: page.reveal()
    }
    Connections {
        target: page.scene.model
        function onRevealCountChanged() { revealSoon.restart() }
        function onHighlightChanged() {
            if (page.scene.model.highlight === "")
                page.revealing = ""
        }
    }
    onContentHeightChanged: {
        if (page.revealing !== "")
            revealSoon.restart()
    }
    Component.onCompleted: revealSoon.restart()
}
