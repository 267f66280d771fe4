import QtQuick
import Mivaro.Presenters

// Full screen's blinking on-air dot; its phase follows the clock. Each blink fades
// in four steps of fadeStepMilliseconds rather than every frame: a dot this small
// looks no different, and each step is a frame of the window (most of full screen's
// frames at rest), where fading every frame redraws at the display's rate for 600
// of every 800 ms while nothing else moves.
Item {
    id: dot
    required property FullScreenSongPresenter song
    required property real k

    readonly property int fadeMilliseconds: 600
    readonly property int fadeStepMilliseconds: 150
    property real fadeFrom: 1
    property real fadeTo: 1
    property real fadeStarted: 0

    objectName: "fullScreenOnAirDot"
    implicitWidth: 24 * dot.k
    implicitHeight: 24 * dot.k

    Item {
        id: pair
        anchors.fill: parent
        opacity: dot.song.onAirOpacityNow()
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: dot.song.onAirColor
            opacity: 0.25
        }
        Rectangle {
            width: 16 * dot.k
            height: width
            radius: width / 2
            anchors.centerIn: parent
            color: dot.song.onAirColor
        }
    }
    Timer {
        id: fade
        interval: dot.fadeStepMilliseconds
        repeat: true
        onTriggered: {
            const t = Math.min(1, (Date.now() - dot.fadeStarted) / dot.fadeMilliseconds)
            // In and out of the fade, as Easing.InOutQuad.
            const eased = t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t)
            pair.opacity = dot.fadeFrom + (dot.fadeTo - dot.fadeFrom) * eased
            if (t >= 1)
                fade.stop()
        }
    }
    Timer {
        interval: dot.song.onAirMilliseconds
        repeat: true
        running: dot.visible
        onTriggered: {
            dot.fadeFrom = pair.opacity
            dot.fadeTo = dot.song.onAirOpacityNow()
            dot.fadeStarted = Date.now()
            fade.restart()
        }
    }
}
