import QtQuick
import Mivaro
import Mivaro.Presenters

// Music's volume on full screen: the mute key and a 150k slider whose whole frame
// takes the drag; half strength until Music's volume is known.
GlassPill {
    id: volume
    required property FullScreenBarPresenter bar

    objectName: "volumeBar"
    material: volume.bar.glassMaterial
    width: row.width + 44 * volume.k
    height: 52 * volume.k
    opacity: volume.bar.volume.opacity

    Row {
        id: row
        x: 20 * volume.k
        height: parent.height
        spacing: 14 * volume.k
        Item {
            objectName: "muteKey"
            width: 30 * volume.k
            height: 52 * volume.k
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: volume.bar.volume.speakerSymbol
                size: 20 * volume.k
                weight: SystemFont.Semibold
                color: Qt.rgba(1, 1, 1, 0.92)
            }
            MouseArea {
                anchors.fill: parent
                onClicked: volume.bar.volume.toggleMute()
                Help { text: volume.bar.volume.muteHelp }
            }
        }
        Item {
            objectName: "volumeSlider"
            width: 150 * volume.k
            height: 52 * volume.k
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                height: 6 * volume.k
                radius: height / 2
                color: Qt.rgba(1, 1, 1, 0.22)
            }
            Rectangle {
                objectName: "volumeFill"
                anchors.verticalCenter: parent.verticalCenter
                width: 150 * volume.k * volume.bar.volume.level
                height: 6 * volume.k
                radius: height / 2
                color: volume.bar.accent
            }
            SoftShadow {
                x: (150 - 18) * volume.k * volume.bar.volume.level - 6 * volume.k
                y: (parent.height - 18 * volume.k) / 2 - 6 * volume.k + volume.k
                width: 30 * volume.k
                height: 30 * volume.k
                radius: 9 * volume.k
                color: Qt.rgba(0, 0, 0, 0.3)
                blur: 3 * volume.k
            }
            Rectangle {
                objectName: "volumeKnob"
                anchors.verticalCenter: parent.verticalCenter
                x: (150 - 18) * volume.k * volume.bar.volume.level
                width: 18 * volume.k
                height: width
                radius: width / 2
                color: "white"
            }
            MouseArea {
                anchors.fill: parent
                preventStealing: true
                onPressed: mouse => volume.bar.volume.drag(mouse.x)
                onPositionChanged: mouse => volume.bar.volume.drag(mouse.x)
                Help { text: volume.bar.volume.help }
            }
        }
    }
}
