import QtQuick
import Mivaro
import Mivaro.Presenters

// A row of the sidebar: a page, or a search hit with its page below it.
Rectangle {
    id: row
    required property SettingsScene scene
    property string symbol
    property string title
    property string subtitle
    property string help
    property bool selected: false
    signal chosen()

    implicitHeight: Math.max(28, texts.implicitHeight + 8)
    color: "transparent"

    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: 8; anchors.rightMargin: 8
        radius: 6
        color: row.scene.accentPink
        opacity: row.selected ? 0.9 : 0
    }
    Symbol {
        id: icon
        x: 18
        anchors.verticalCenter: parent.verticalCenter
        name: row.symbol
        size: 13
        color: row.selected ? "white" : row.scene.adaptivePink
    }
    Column {
        id: texts
        anchors { left: parent.left; leftMargin: 44; right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
        spacing: 1
        Text {
            width: parent.width
            text: row.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Fonts.system(13)
            color: row.selected ? "white" : row.scene.textColor
        }
        Text {
            visible: row.subtitle !== ""
            width: parent.width
            text: row.subtitle
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Fonts.system(11)
            color: row.selected ? "white" : row.scene.secondaryTextColor
        }
    }
    MouseArea {
        anchors.fill: parent
        onClicked: row.chosen()
        Help { text: row.help }
    }
}
