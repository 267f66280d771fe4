import QtQuick
import Mivaro

// The one-line display at the bottom left of the full player.
Item {
    id: display
    required property PlayerScene scene
    readonly property NowPlayingPresenter bar: scene.nowPlaying
    objectName: "nowPlaying"
    implicitHeight: 28

    Help { text: display.bar.helpText }

    InkBox {
        anchors.fill: parent
        keys: display.scene.keys
        fill: display.bar.displayFace

        Item {
            id: art
            objectName: "thumbnail"
            x: display.bar.leadingPadding
            anchors.verticalCenter: parent.verticalCenter
            width: display.bar.artSize
            height: display.bar.artSize

            Rectangle {
                anchors.fill: parent
                radius: display.bar.artCornerRadius
                color: display.bar.artTint
                visible: display.bar.artState !== NowPlayingPresenter.ArtState.StationCover
            }
            Picture {
                anchors.fill: parent
                image: display.bar.artwork
                cornerRadius: display.bar.artCornerRadius
                opacity: display.bar.artworkOpacity
            }
            StationCover {
                anchors.fill: parent
                visible: display.bar.artState === NowPlayingPresenter.ArtState.StationCover
                radio: display.scene.radio
                stationId: visible ? display.bar.coverStationId : ""
                cornerRadius: display.bar.artCornerRadius
                ink: display.bar.ink
            }
            Symbol {
                anchors.centerIn: parent
                visible: name !== ""
                name: display.bar.artSymbol
                size: display.bar.artSymbolSize
                color: display.bar.artSymbolColor
            }
            Rectangle {
                anchors.fill: parent
                radius: display.bar.artCornerRadius
                color: "transparent"
                border.color: display.bar.edge
                border.width: 1
            }
        }

        Loader {
            id: line
            objectName: "textLine"
            anchors.left: art.right
            anchors.leftMargin: 7
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: {
                switch (display.bar.textState) {
                case NowPlayingPresenter.TextState.SteppedAside: return steppedAside
                case NowPlayingPresenter.TextState.SwipeHint: return swipeHint
                case NowPlayingPresenter.TextState.Preview: return preview
                case NowPlayingPresenter.TextState.Tuning: return tuning
                case NowPlayingPresenter.TextState.Song: return song
                default: return plain
                }
            }
        }
    }

    Component {
        id: song
        TitleLine {
            title: display.bar.title
            artistSuffix: display.bar.artistSuffix
            color: display.bar.displayText
            opacity: display.bar.textOpacity
        }
    }
    Component {
        id: plain
        Text {
            text: display.bar.plainText
            textFormat: Text.PlainText
            font: Fonts.system(display.bar.plainTextSize,
                               display.bar.plainTextSemibold ? SystemFont.Semibold : SystemFont.Regular)
            color: display.bar.displayText
            opacity: display.bar.textOpacity
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
    Component {
        id: steppedAside
        Item {
            implicitHeight: 14
            TitleLine {
                anchors.left: parent.left
                anchors.right: paused.left
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                title: display.bar.title
                artistSuffix: display.bar.artistSuffix
                color: display.bar.displayText
                opacity: display.bar.textOpacity
            }
            Badge {
                id: paused
                objectName: "radioPaused"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: "RADIO PAUSED"
                ink: display.bar.displayText
                edge: display.bar.edge
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -5
                    anchors.topMargin: -7; anchors.bottomMargin: -7
                    onClicked: display.bar.tuneBackIn()
                    Help { text: "You picked a song in Music, so the radio stepped aside. Click to tune back in." }
                }
            }
        }
    }
    Component {
        id: preview
        Item {
            implicitHeight: 14
            TitleLine {
                anchors.left: parent.left
                anchors.right: badge.left
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                title: display.bar.title
                artistSuffix: display.bar.artistSuffix
                color: display.bar.displayText
            }
            Badge {
                id: badge
                visible: display.bar.title !== ""
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: "PREVIEW"
                ink: display.bar.displayText
                edge: display.bar.edge
            }
        }
    }
    Component {
        id: tuning
        Item {
            implicitHeight: 14
            Text {
                id: word
                anchors.verticalCenter: parent.verticalCenter
                text: "Tuning"
                font: Fonts.system(11, SystemFont.Semibold)
                color: display.bar.displayText
            }
            TuningScaleView {
                objectName: "tuningScale"
                anchors.left: word.right
                anchors.leftMargin: 8
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                height: 14
            }
        }
    }
    Component {
        id: swipeHint
        Item {
            id: hint
            implicitHeight: 14
            readonly property var suffixes: display.bar.swipeSuffixes()
            readonly property int choice: display.bar.swipeOption(
                [first.implicitWidth, second.implicitWidth], width)
            TitleLine {
                id: first
                visible: hint.choice === 0
                width: hint.width
                anchors.verticalCenter: parent.verticalCenter
                title: "Swipe with two fingers"
                artistSuffix: hint.suffixes[0]
                color: display.bar.displayText
            }
            TitleLine {
                id: second
                visible: hint.choice !== 0
                width: hint.width
                anchors.verticalCenter: parent.verticalCenter
                title: "Swipe with two fingers"
                artistSuffix: hint.suffixes[1]
                color: display.bar.displayText
            }
        }
    }
}
