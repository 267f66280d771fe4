import QtQuick
import Mivaro
import Mivaro.Presenters

// The big title under the covers: the station's name, or the song line while the
// covers are swapped (scrolling only when wider than 900k), and the on-air dot
// 18k right of the text it follows.
Item {
    id: row
    required property FullScreenSongPresenter song
    required property real k

    objectName: "titleRow"
    height: 64 * row.k
    onKChanged: row.song.k = row.k
    Component.onCompleted: row.song.k = row.k

    Row {
        anchors.centerIn: parent
        spacing: 18 * row.k
        height: parent.height
        FadingText {
            id: title
            objectName: "title"
            visible: !row.song.titleScrolls
            anchors.verticalCenter: parent.verticalCenter
            maxWidth: row.width - 160 * row.k - (row.song.onAir ? 42 * row.k : 0)
            width: Math.min(title.implicitWidth, title.maxWidth)
            centred: true
            fade: row.song.titleFade
            font: Fonts.system(56 * row.k, SystemFont.Black)
            // Black at 0.25, blurred 12k, 2k down: each text's own, cut as it is.
            shadowColor: Qt.rgba(0, 0, 0, 0.25)
            shadowBlur: 12 * row.k
            shadowDrop: 2 * row.k
        }
        Marquee {
            objectName: "titleMarquee"
            visible: row.song.titleScrolls
            anchors.verticalCenter: parent.verticalCenter
            width: visible ? 900 * row.k : 0
            height: 64 * row.k
            text: row.song.titleScrolls ? row.song.title : ""
            running: visible
            size: 56 * row.k
            weight: SystemFont.Black
            gap: 120 * row.k
            speed: 70 * row.k
            color: "white"
        }
        // The dot's room: the text and its dot are centred as one.
        Item {
            visible: row.song.onAir
            anchors.verticalCenter: parent.verticalCenter
            width: 24 * row.k
            height: 24 * row.k
            FullScreenOnAirDot {
                visible: row.song.titleScrolls
                song: row.song
                k: row.k
            }
        }
    }
    // Each text of the cross-fade has its dot, on its line, so the dot goes and comes
    // with its text.
    component LineDot: FullScreenOnAirDot {
        id: lineDot
        required property Item line
        parent: lineDot.line
        x: lineDot.line.width + 18 * lineDot.k
        y: (lineDot.line.height - lineDot.height) / 2
    }
    LineDot {
        line: title.ghostLine
        visible: row.song.onAir
        song: row.song
        k: row.k
    }
    LineDot {
        line: title.currentLine
        visible: row.song.onAir
        song: row.song
        k: row.k
    }
}
