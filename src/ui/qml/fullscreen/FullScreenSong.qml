import QtQuick
import Mivaro
import Mivaro.Presenters

// The song block: the small cover (the song's art, or the station's cover while the
// covers are swapped) and the texts the radio's state chooses.
Item {
    id: block
    required property FullScreenSongPresenter song
    required property StationCoverPresenter covers
    required property FullScreenCoverSwap swap
    required property real k
    // The widest the block may be, centred on the screen: its texts are cut at
    // their end to fit.
    required property real maxWidth
    readonly property bool showsLines: block.song.block === "schedule" || block.song.block === "live"

    objectName: "songBlock"
    height: 70 * block.k

    Row {
        id: row
        objectName: "songBlockRow"
        anchors.horizontalCenter: parent.horizontalCenter
        height: parent.height
        spacing: 18 * block.k

        Item {
            id: cover
            objectName: "smallCover"
            anchors.verticalCenter: parent.verticalCenter
            width: 68 * block.k
            height: 68 * block.k
            SoftShadow {
                x: -24 * block.k
                y: -24 * block.k + 8 * block.k
                width: parent.width + 48 * block.k
                height: parent.height + 48 * block.k
                radius: 10 * block.k
                color: Qt.rgba(0, 0, 0, 0.3)
                blur: 12 * block.k
            }
            Rectangle {
                anchors.fill: parent
                radius: 10 * block.k
                color: Qt.rgba(1, 1, 1, 0.1)
                visible: art.empty
                Symbol {
                    anchors.centerIn: parent
                    name: "music.note"
                    size: 26 * block.k
                    color: Qt.rgba(1, 1, 1, 0.5)
                }
            }
            Picture {
                id: art
                anchors.fill: parent
                image: block.song.art
                cornerRadius: 10 * block.k
            }
            StationCover {
                anchors.fill: parent
                visible: !art.empty && opacity > 0
                presenter: block.covers
                stationId: block.song.stationId
                cornerRadius: 10 * block.k
                fullScreen: true
                opacity: block.song.swapped ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: block.swap.milliseconds; easing.type: Easing.InOutQuad } }
            }
            MouseArea {
                anchors.fill: parent
                onClicked: block.song.clickSmallCover()
                Help { text: block.song.coverHelp }
            }
        }

        Column {
            id: texts
            anchors.verticalCenter: parent.verticalCenter
            // As wide as its widest shown line, within the block's room. What a line
            // shows, not its `visible`, which follows the window's too: a view made
            // hidden would otherwise lay out again, in a loop, as it shows.
            width: Math.max(0, Math.min(block.maxWidth - cover.width - row.spacing,
                                        Math.max(!block.showsLines ? blockText.implicitWidth : 0,
                                                 block.song.block === "tuning" ? 460 * block.k : 0,
                                                 block.showsLines && block.song.firstLine !== "" ? firstLine.implicitWidth : 0,
                                                 block.showsLines && artistLine.text !== "" ? artistLine.implicitWidth : 0)))
            spacing: 6 * block.k

            Text {
                id: blockText
                objectName: "blockText"
                visible: !block.showsLines
                width: texts.width
                text: block.song.blockText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Fonts.system(block.song.blockTextSize * block.k, block.song.blockTextBold ? SystemFont.Bold : SystemFont.Semibold)
                color: "white"
                opacity: block.song.blockTextOpacity
            }
            TuningScale {
                id: tuningScale
                objectName: "fullScreenTuningScale"
                visible: block.song.block === "tuning"
                width: Math.min(460 * block.k, texts.width)
                height: 54 * block.k
                numbers: true
                ink: Qt.rgba(1, 1, 1, 0.8)
                needle: block.song.accent
            }
            FadingText {
                id: firstLine
                objectName: "firstLine"
                visible: block.showsLines && block.song.firstLine !== ""
                width: texts.width
                maxWidth: block.maxWidth - cover.width - row.spacing
                fade: block.song.firstLineFade
                font: Fonts.system(30 * block.k, SystemFont.Bold)
                opacity: block.song.linesOpacity
            }
            Text {
                id: artistLine
                objectName: "artistLine"
                visible: block.showsLines && text !== ""
                width: texts.width
                text: block.song.artistLine
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Fonts.system(23 * block.k, SystemFont.Medium)
                color: "white"
                opacity: 0.74 * block.song.linesOpacity
            }
        }
    }

    // The previewed schedule's lines, every second.
    Timer {
        interval: 1000
        repeat: true
        triggeredOnStart: true
        running: block.visible && block.song.block === "schedule"
        onTriggered: block.song.tick()
    }
}
