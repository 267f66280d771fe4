import QtQuick

// The player card. `radio` is the application's radio model.
Item {
    id: root
    implicitWidth: 350
    implicitHeight: radio.mini ? 64 : 220

    SystemPalette { id: system }

    Rectangle {
        anchors.fill: parent
        radius: 18
        color: system.window
        border.color: system.mid
    }

    Column {
        anchors.centerIn: parent
        width: parent.width - 40
        spacing: 6

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            font.pixelSize: 15
            font.bold: true
            color: system.windowText
            text: radio.liveTitle
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            visible: !radio.mini
            color: system.windowText
            text: radio.liveArtist
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            color: system.windowText
            opacity: 0.7
            text: radio.statusLabel
        }
    }
}
