pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Mivaro
import Mivaro.Presenters

// A place in a ranked list: a station row (cover and share bar) when it has a
// share, else a text row (place number and detail line).
Item {
    id: row
    required property SettingsScene scene
    required property StatsPagePresenter stats
    property int rank
    property string title
    property string detail
    property string value
    property var share
    property var cover
    readonly property bool station: row.share !== undefined

    width: parent ? parent.width : 0
    implicitHeight: line.implicitHeight + 18

    RowLayout {
        id: line
        anchors.fill: parent
        anchors.leftMargin: 16; anchors.rightMargin: 16
        anchors.topMargin: 9; anchors.bottomMargin: 9
        spacing: 12
        Text {
            visible: !row.station
            Layout.preferredWidth: 16
            text: row.rank
            textFormat: Text.PlainText
            font: Fonts.system(13, SystemFont.Bold)
            color: row.scene.secondaryTextColor
        }
        // The thumbnail, for a station row only.
        Repeater {
            model: row.station ? 1 : 0
            Rectangle {
                Layout.preferredWidth: 30; Layout.preferredHeight: 30
                radius: 6
                color: Qt.rgba(row.scene.accentPink.r, row.scene.accentPink.g, row.scene.accentPink.b, 0.13)
                Symbol {
                    visible: thumbnail.empty
                    anchors.centerIn: parent
                    name: "radio"
                    size: 13
                    weight: SystemFont.Medium
                    color: row.scene.adaptivePink
                }
                Picture {
                    id: thumbnail
                    objectName: "stationCover"
                    anchors.fill: parent
                    cornerRadius: 6
                    // A row made a slice at a time, or going with its list, has no
                    // cover for a moment: nothing to assign then.
                    Binding on image {
                        value: row.cover
                        when: row.cover !== undefined
                    }
                }
            }
        }
        ColumnLayout {
            id: texts
            Layout.fillWidth: true
            spacing: 3
            Text {
                Layout.fillWidth: true
                text: row.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Fonts.system(13, SystemFont.Medium)
                color: row.scene.textColor
            }
            Text {
                visible: !row.station && row.detail !== ""
                Layout.fillWidth: true
                text: row.detail
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Fonts.system(11.5)
                color: row.scene.secondaryTextColor
            }
            Item {
                visible: row.station
                Layout.fillWidth: true
                Layout.preferredHeight: 5
                Rectangle {
                    objectName: "shareBar"
                    height: 5
                    radius: 2.5
                    width: row.stats.shareBarWidth(row.share ?? 0, parent.width)
                    color: Qt.rgba(row.scene.adaptivePink.r, row.scene.adaptivePink.g, row.scene.adaptivePink.b, 0.75)
                }
            }
        }
        Text {
            Layout.leftMargin: 8
            text: row.value
            textFormat: Text.PlainText
            font: Fonts.system(12.5, SystemFont.Medium)
            color: row.scene.secondaryTextColor
        }
    }
}
