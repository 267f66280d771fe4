pragma ComponentBehavior: Bound

import QtQuick
import Mivaro
import Mivaro.Presenters

// The mini player: one cover window in which the stations slide past, the expand
// dot, the on-air dot and two lines for the song. Everything but the dot drags the
// panel.
Item {
    id: card
    required property PlayerScene scene
    readonly property MiniPlayerPresenter mini: card.scene.miniPlayer
    objectName: "miniView"
    implicitWidth: mini.cardWidth
    implicitHeight: mini.cardHeight

    Binding {
        target: card.mini
        property: "shown"
        value: card.visible && card.Window.visibility !== Window.Hidden
    }

    Help { text: card.mini.helpText }

    Backdrop {
        anchors.fill: parent
        presenter: card.scene.background
        cornerRadius: card.mini.cornerRadius
    }
    WindowDragArea {
        objectName: "dragArea"
        anchors.fill: parent
    }

    Item {
        id: slot
        objectName: "coverSlot"
        x: card.mini.margin
        y: card.mini.margin
        width: card.mini.coverSide
        height: card.mini.coverSide

        Repeater {
            model: 3
            StationCover {
                required property int index
                readonly property var entry: card.mini.shownCovers[index]
                visible: entry !== undefined
                x: entry ? entry.x : 0
                width: slot.width
                height: slot.height
                presenter: card.scene.covers
                stationId: entry ? entry.id : ""
                cornerRadius: card.mini.coverCornerRadius
                windowRect: Qt.rect(-x, 0, slot.width, slot.height)
                ink: card.mini.ink
            }
        }
        Rectangle {
            anchors.fill: parent
            anchors.margins: -0.7
            radius: card.mini.coverCornerRadius + 0.7
            color: "transparent"
            border.color: card.mini.coverOutline
            border.width: card.mini.coverOutlineWidth
        }

        WindowDot {
            objectName: "expandDot"
            x: card.mini.dotPadding
            y: card.mini.dotPadding
            fill: card.mini.expandDot.fill
            symbol: card.mini.expandDot.symbol
            symbolSize: card.mini.expandDot.symbolSize
            symbolColor: card.scene.titleBar.dotSymbolColour
            help: card.mini.expandDot.help
            showsSymbol: card.mini.expandDot.symbolShown
            overArt: true
            outline: card.mini.expandDot.outline
            outlineWidth: card.mini.expandDot.outlineWidth
            diameter: card.mini.expandDot.diameter
            hitPadding: card.mini.expandDot.hitPadding
            onActivated: card.mini.expandDot.activate()
            HoverHandler { margin: card.mini.expandDot.hitPadding.height; onHoveredChanged: card.mini.expandDot.setHovered(hovered) }
        }
        OnAirDot {
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: card.mini.dotPadding
            visible: card.mini.showsOnAirDot
            presenter: card.scene.strip.onAirDot
        }
    }

    Column {
        objectName: "songLines"
        x: card.mini.margin
        y: card.mini.margin + card.mini.coverSide + (card.mini.songBand - height) / 2
        width: card.mini.coverSide
        opacity: card.mini.song.opacity
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: card.mini.song.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: Fonts.system(card.mini.song.titleFontSize, SystemFont.Semibold)
            color: card.mini.ink
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: card.mini.song.artist
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: Fonts.system(card.mini.song.artistFontSize)
            color: card.mini.ink
            opacity: card.mini.song.artistOpacity
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: card.mini.cornerRadius
        color: "transparent"
        border.color: card.mini.border
        border.width: card.mini.borderWidth
    }
}
