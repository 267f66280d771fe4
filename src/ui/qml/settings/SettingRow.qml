import QtQuick
import QtQuick.Layouts
import Mivaro
import Mivaro.Presenters

// One setting: its symbol on a pink tile, its title and detail, and its control
// at the end. Its anchor id is its anchor, else its title.
Item {
    id: row
    required property SettingsScene scene
    property string symbol
    property string title
    property string detail
    property string anchor
    readonly property string anchorId: SettingsAnchor.anchorId(row.anchor, row.title)
    default property alias trailing: end.data
    // What the row leaves its control beside the symbol and the whole title: a
    // control of outside text (a station's name) is kept within it.
    readonly property real trailingRoom: Math.max(0, Math.floor(line.width - (row.symbol !== "" ? 30 + line.spacing : 0)
        - Math.ceil(titleText.implicitWidth) - line.spacing - end.Layout.leftMargin))

    width: parent ? parent.width : 0
    implicitHeight: line.implicitHeight + 24

    SettingsAnchorFrame {
        radius: 10
        anchorId: row.anchorId
        highlight: row.scene.model.highlight
        scene: row.scene
    }
    RowLayout {
        id: line
        anchors.fill: parent
        anchors.leftMargin: 16; anchors.rightMargin: 16
        anchors.topMargin: 12; anchors.bottomMargin: 12
        spacing: 12
        Rectangle {
            visible: row.symbol !== ""
            Layout.preferredWidth: 30; Layout.preferredHeight: 30
            Layout.alignment: Qt.AlignVCenter
            radius: 8
            color: Qt.rgba(row.scene.accentPink.r, row.scene.accentPink.g, row.scene.accentPink.b, 0.13)
            Symbol {
                anchors.centerIn: parent
                name: row.symbol
                size: 14
                weight: SystemFont.Medium
                color: row.scene.adaptivePink
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 2
            Text {
                id: titleText
                objectName: "rowTitle"
                Layout.fillWidth: true
                text: row.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Fonts.system(13.5, SystemFont.Medium)
                color: row.scene.textColor
            }
            Text {
                objectName: "rowDetail"
                visible: row.detail !== ""
                Layout.fillWidth: true
                text: row.detail
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Fonts.system(12)
                color: row.scene.secondaryTextColor
            }
        }
        Item {
            id: end
            Layout.leftMargin: 4
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
        }
    }
}
