import QtQuick
import Mivaro.Presenters

// Full screen's centre column: the space above (less while widgets live in the
// bottom corners), the tiles, the title row and the song.
Item {
    id: centre
    required property FullScreenScene scene
    required property real k

    Column {
        width: centre.width
        Item {
            objectName: "centreTop"
            width: 1
            height: centre.scene.centreTop * centre.k
            Behavior on height {
                enabled: !centre.scene.reduceMotion
                NumberAnimation { duration: 400; easing.type: Easing.InOutQuad }
            }
        }
        FullScreenDial {
            width: centre.width
            dial: centre.scene.dial
            covers: centre.scene.covers
            swap: centre.scene.coverSwap
            k: centre.k
        }
        Item { width: 1; height: 38 * centre.k }
        FullScreenTitleRow {
            width: centre.width
            song: centre.scene.song
            k: centre.k
        }
        Item { width: 1; height: 24 * centre.k }
        FullScreenSong {
            width: centre.width
            maxWidth: centre.scene.songBlockWidth * centre.k
            song: centre.scene.song
            covers: centre.scene.covers
            swap: centre.scene.coverSwap
            k: centre.k
        }
    }
}
