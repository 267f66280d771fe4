import QtQuick
import QtQuick.Layouts
import Mivaro
import Mivaro.Presenters

// A selectable card of the Themes page: a theme's miniature or an app icon over
// its name (and caption), ringed and tinted in the accent while selected. The
// whole card answers a click.
Item {
    id: card
    required property SettingsScene scene
    required property int kind  // LookPicture.Kind
    required property int style
    required property string name
    property string caption
    property bool custom
    required property bool selected
    signal chosen()

    readonly property color accent: card.palette.highlight
    Layout.fillWidth: true
    implicitHeight: column.implicitHeight + 16

    Rectangle {
        anchors.fill: parent
        radius: 14
        color: card.selected ? Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.1) : "transparent"
    }
    Column {
        id: column
        x: 8; y: 8
        width: card.width - 16
        spacing: 8
        Item {
            width: parent.width
            height: 74
            Rectangle {
                visible: card.kind === LookPicture.AppIcon
                anchors.fill: parent
                radius: 7
                color: Qt.rgba(card.scene.textColor.r, card.scene.textColor.g, card.scene.textColor.b, 0.05)
            }
            LookPicture {
                objectName: "picture"
                anchors.fill: parent
                kind: card.kind
                style: card.style
                custom: card.custom
                placeholder: card.scene.secondaryTextColor
            }
            // The ring, inside the picture's edge.
            Rectangle {
                anchors.fill: parent
                radius: 7
                color: "transparent"
                border.width: card.selected ? 2.5 : 0.5
                border.color: card.selected ? card.accent
                                            : Qt.rgba(card.scene.textColor.r, card.scene.textColor.g, card.scene.textColor.b, 0.12)
            }
        }
        Column {
            width: parent.width
            spacing: 1
            Text {
                objectName: "cardName"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: card.name
                textFormat: Text.PlainText
                font: Fonts.system(12.5, card.selected ? SystemFont.Semibold : SystemFont.Regular)
                color: card.selected ? card.accent : card.scene.textColor
            }
            Text {
                visible: card.caption !== ""
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                text: card.caption
                textFormat: Text.PlainText
                font: Fonts.system(11)
                color: card.scene.secondaryTextColor
            }
        }
    }
    MouseArea {
        anchors.fill: parent
        onClicked: card.chosen()
    }
    Accessible.role: Accessible.RadioButton
    Accessible.name: card.name
    Accessible.checked: card.selected
}
