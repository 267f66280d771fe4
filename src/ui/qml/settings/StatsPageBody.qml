pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Mivaro
import Mivaro.Presenters

// The Stats page below its period picker: the totals, the lists, the recap card
// and the clear. Made by the page's Loader a slice at a time.
Column {
    id: body
    required property SettingsScene scene
    readonly property StatsPagePresenter stats: body.scene.stats
    spacing: 18

    SettingsCard {
        scene: body.scene
        anchor: "overview"
        Row {
            id: tilesRow
            width: parent ? parent.width : 0
            topPadding: 14; bottomPadding: 14
            Repeater {
                model: body.stats.tiles
                Row {
                    id: tile
                    required property var modelData
                    required property int index
                    Rectangle {
                        visible: tile.index > 0
                        anchors.verticalCenter: parent.verticalCenter
                        width: 1; height: 40
                        color: Qt.rgba(body.scene.textColor.r, body.scene.textColor.g, body.scene.textColor.b, 0.1)
                    }
                    Column {
                        width: tilesRow.width / 3 - (tile.index > 0 ? 1 : 0)
                        spacing: 2
                        Text {
                            objectName: "tileValue"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: tile.modelData.value
                            textFormat: Text.PlainText
                            font: Fonts.system(24, SystemFont.Bold)
                            color: body.scene.textColor
                        }
                        Text {
                            objectName: "tileLabel"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: tile.modelData.label
                            textFormat: Text.PlainText
                            font: Fonts.system(12)
                            color: body.scene.secondaryTextColor
                        }
                    }
                }
            }
        }
    }
    // Either the empty state or the three lists.
    SettingsCard {
        scene: body.scene
        visible: body.stats.empty
        SettingRow {
            scene: body.scene
            objectName: "nothingYet"
            symbol: "radio"
            title: "Nothing here yet"
            detail: "Turn on a station. Mivaro counts the songs it plays for you."
        }
    }
    Repeater {
        model: body.stats.empty ? 0 : 1
        Column {
            width: parent ? parent.width : 0
            spacing: 18
            SettingsCard {
                scene: body.scene
                title: "Favorite Stations"
                Repeater {
                    model: body.stats.stationRows
                    Column {
                        id: stationRow
                        required property var modelData
                        required property int index
                        width: parent ? parent.width : 0
                        SettingDivider { visible: stationRow.index > 0; scene: body.scene }
                        RankRow {
                            scene: body.scene
                            stats: body.stats
                            rank: stationRow.modelData.rank
                            title: stationRow.modelData.title
                            value: stationRow.modelData.value
                            share: stationRow.modelData.share
                            cover: stationRow.modelData.cover
                        }
                    }
                }
            }
            Row {
                id: pair
                width: parent ? parent.width : 0
                spacing: 14
                Repeater {
                    model: [{ title: "Top Songs", rows: body.stats.songRows },
                            { title: "Top Artists", rows: body.stats.artistRows }]
                    SettingsCard {
                        id: list
                        required property var modelData
                        scene: body.scene
                        width: (pair.width - pair.spacing) / 2
                        title: list.modelData.title
                        Repeater {
                            model: list.modelData.rows
                            Column {
                                id: textRow
                                required property var modelData
                                required property int index
                                width: parent ? parent.width : 0
                                SettingDivider { visible: textRow.index > 0; scene: body.scene; inset: 16 }
                                RankRow {
                                    scene: body.scene
                                    stats: body.stats
                                    rank: textRow.modelData.rank
                                    title: textRow.modelData.title
                                    detail: textRow.modelData.detail
                                    value: textRow.modelData.value
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    // The recap and the clear: a delegate of their own, so that making the page can
    // pause between them and the cards above (made with the body, they were one of
    // its longest stretches).
    Repeater {
        model: 1
        Column {
            width: parent ? parent.width : 0
            spacing: 18
            SettingsCard {
                scene: body.scene
                title: body.stats.recapTitle
                anchor: "recap"
                Row {
                    padding: 16
                    spacing: 18
                    Item {
                        width: 144; height: 256
                        Picture {
                            objectName: "recapPreview"
                            anchors.fill: parent
                            cornerRadius: 6
                            image: body.stats.recapPreview
                        }
                        Rectangle {
                            anchors.fill: parent
                            radius: 6
                            color: "transparent"
                            border.width: 0.5
                            border.color: Qt.rgba(body.scene.textColor.r, body.scene.textColor.g, body.scene.textColor.b, 0.15)
                        }
                    }
                    Column {
                        topPadding: 4
                        spacing: 10
                        width: 300
                        Text {
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: "Your year on Mivaro in one picture: hours listened, your top station, songs and artists."
                            font: Fonts.system(12.5)
                            color: body.scene.textColor
                        }
                        Text {
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: "Sized for stories (1080 × 1920). It grows all year."
                            font: Fonts.system(12)
                            color: body.scene.secondaryTextColor
                        }
                        Row {
                            spacing: 8
                            enabled: body.stats.recapEnabled
                            opacity: enabled ? 1 : 0.5
                            Button {
                                objectName: "copyRecap"
                                text: "Copy Image"
                                onClicked: body.stats.copyRecapImage()
                            }
                            Button {
                                objectName: "saveRecap"
                                text: "Save Image…"
                                onClicked: body.stats.saveRecapImage()
                            }
                        }
                    }
                }
            }
            SettingsCard {
                scene: body.scene
                footnote: "Only time a Mivaro station really plays counts: not swiping past stations, not paused time, not songs you pick in Music yourself. A song counts after 30 seconds. Your stats stay on this computer."
                SettingRow {
                    scene: body.scene
                    symbol: "trash"
                    title: "Clear Stats"
                    detail: "Starts counting from zero."
                    Button {
                        objectName: "clearStats"
                        text: "Clear…"
                        onClicked: body.stats.confirmClearStats()
                    }
                }
            }
        }
    }
}
