import QtQuick
import Mivaro
import Mivaro.Presenters

// The big title under the covers: the station's name, or the song line while the
// covers are swapped (scrolling only when wider than 900k), and the on-air dot.
Item {
    id: row
    required property FullScreenSongPresenter song
    required property real k

    objectName: "titleRow"
    height: 64 * row.k
    onKChanged: row.song.k = row.k
    Component.onCompleted: row.song.k = row.k

    // The title's shadow: black at 0.25, blurred 12k, 2k down.
    SoftShadow {
        visible: title.visible
        x: title.parent.x + title.x - 24 * row.k
        y: title.parent.y + title.y - 24 * row.k + 2 * row.k
        width: title.width + 48 * row.k
        height: title.height + 48 * row.k
        text: title.text
        font: title.font
        color: Qt.rgba(0, 0, 0, 0.25)
        blur: 12 * row.k
    }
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
        FullScreenOnAirDot {
            visible: row.song.onAir
            anchors.verticalCenter: parent.verticalCenter
            song: row.song
            k: row.k
        }
    }
}
