import QtQuick
import Mivaro
import Mivaro.Presenters

// A widget to add: its symbol in a box, its title and whether a click places it.
// A widget on screen, or one with no free corner, is faint and takes no click.
Item {
    id: tile
    required property WidgetTilePresenter presenter
    required property real k
    required property real radius
    required property real boxHeight

    objectName: "tile-" + tile.presenter.widget
    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: parent.width
        spacing: 10 * tile.k
        opacity: tile.presenter.opacity

        Item {
            width: parent.width
            height: tile.boxHeight
            Rectangle {
                anchors.fill: parent
                radius: tile.radius
                color: Qt.rgba(1, 1, 1, 0.09)
                border.color: Qt.rgba(1, 1, 1, 0.16)
                border.width: 1.5 * tile.k
            }
            Symbol {
                anchors.centerIn: parent
                name: tile.presenter.symbol
                size: 34 * tile.k
                weight: SystemFont.Medium
                color: "white"
            }
        }
        Column {
            width: parent.width
            spacing: 2 * tile.k
            Text {
                width: parent.width
                text: tile.presenter.title
                font: Fonts.system(16 * tile.k, SystemFont.Bold)
                color: "white"
                elide: Text.ElideRight
            }
            Text {
                objectName: "status"
                width: parent.width
                text: tile.presenter.status
                font: Fonts.system(13 * tile.k, SystemFont.Medium)
                color: Qt.rgba(1, 1, 1, 0.6)
                elide: Text.ElideRight
            }
        }
    }
    MouseArea {
        anchors.fill: parent
        enabled: tile.presenter.enabled
        onClicked: tile.presenter.click()
    }
    Help { text: tile.presenter.help }
}
