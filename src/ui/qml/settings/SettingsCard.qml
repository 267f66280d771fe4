import QtQuick
import Mivaro
import Mivaro.Presenters

// A rounded card of rows, with an optional title above and footnote below. Its
// anchor id is its anchor, else its title.
Item {
    id: card
    required property SettingsScene scene
    property string title
    property string footnote
    property string anchor
    readonly property string anchorId: SettingsAnchor.anchorId(card.anchor, card.title)
    default property alias content: rows.data

    width: parent ? parent.width : 0
    implicitHeight: column.implicitHeight

    Rectangle {
        anchors.fill: parent
        radius: 14
        color: Qt.rgba(card.scene.textColor.r, card.scene.textColor.g, card.scene.textColor.b, 0.045)
        border.width: 0.5
        border.color: Qt.rgba(card.scene.textColor.r, card.scene.textColor.g, card.scene.textColor.b, 0.06)
    }
    SettingsAnchorFrame {
        radius: 14
        enclosing: true
        anchorId: card.anchorId
        highlight: card.scene.model.highlight
        scene: card.scene
    }
    Column {
        id: column
        width: parent.width
        Text {
            visible: card.title !== ""
            width: parent.width
            leftPadding: 16; rightPadding: 16; topPadding: 14
            text: card.title
            textFormat: Text.PlainText
            font: Fonts.system(14, SystemFont.Semibold)
            color: card.scene.textColor
        }
        Column {
            id: rows
            width: parent.width
        }
        Text {
            visible: card.footnote !== ""
            width: parent.width
            leftPadding: 16; rightPadding: 16; bottomPadding: 14
            text: card.footnote
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Fonts.system(12)
            color: card.scene.secondaryTextColor
        }
    }
}
