pragma ComponentBehavior: Bound

import QtQuick
import Mivaro
import Mivaro.Presenters

// The one-line display at the bottom left of the full player.
Item {
    id: display
    required property PlayerScene scene
    readonly property NowPlayingBarPresenter bar: display.scene.nowPlaying
    objectName: "nowPlaying"
    implicitHeight: bar.height

    // Whether the text line is in this state.
    function shows(state: int): bool { return display.bar.textState === state }

    Help { text: display.bar.helpText }

    InkBox {
        anchors.fill: parent
        keys: display.scene.keys
        fill: display.bar.colors.face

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
                visible: display.bar.artState !== NowPlayingBarPresenter.ArtState.StationCover
            }
            Picture {
                anchors.fill: parent
                image: display.bar.artwork
                cornerRadius: display.bar.artCornerRadius
                opacity: display.bar.artworkOpacity
            }
            StationCover {
                anchors.fill: parent
                visible: display.bar.artState === NowPlayingBarPresenter.ArtState.StationCover
                presenter: display.scene.covers
                stationId: visible ? display.bar.coverStationId : ""
                cornerRadius: display.bar.artCornerRadius
                ink: display.bar.colors.ink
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
                border.color: display.bar.colors.edge
                border.width: display.bar.edgeWidth
            }
        }

        // The text line in one of its forms, as the state says.
        Column {
            id: line
            objectName: "textLine"
            anchors.left: art.right
            anchors.leftMargin: display.bar.spacing
            anchors.right: parent.right
            anchors.rightMargin: display.bar.trailingPadding
            anchors.verticalCenter: parent.verticalCenter

            // A Repeater of none or one makes each form (see PlayerView.qml).
            Repeater {
                model: display.shows(NowPlayingBarPresenter.TextState.Song) ? 1 : 0
                TitleLine {
                    width: line.width
                    title: display.bar.title
                    artistSuffix: display.bar.artistSuffix
                    color: display.bar.colors.text
                    opacity: display.bar.textOpacity
                }
            }
            Repeater {
                model: display.shows(NowPlayingBarPresenter.TextState.Error)
                       || display.shows(NowPlayingBarPresenter.TextState.Status) ? 1 : 0
                Text {
                    width: line.width
                    text: display.bar.plainText
                    textFormat: Text.PlainText
                    font: Fonts.system(display.bar.plainTextSize,
                                       display.bar.plainTextSemibold ? SystemFont.Semibold : SystemFont.Regular)
                    color: display.bar.colors.text
                    opacity: display.bar.textOpacity
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            Repeater {
                model: display.shows(NowPlayingBarPresenter.TextState.SteppedAside) ? 1 : 0
                Item {
                    width: line.width
                    implicitHeight: 14
                    TitleLine {
                        anchors.left: parent.left
                        anchors.right: paused.left
                        anchors.rightMargin: 6
                        anchors.verticalCenter: parent.verticalCenter
                        title: display.bar.title
                        artistSuffix: display.bar.artistSuffix
                        color: display.bar.colors.text
                        opacity: display.bar.textOpacity
                    }
                    Badge {
                        id: paused
                        objectName: "radioPaused"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: display.bar.texts.pausedBadge
                        ink: display.bar.colors.text
                        edge: display.bar.colors.edge
                        MouseArea {
                            anchors.fill: parent
                            anchors.margins: -5
                            anchors.topMargin: -7; anchors.bottomMargin: -7
                            onClicked: display.bar.tuneBackIn()
                            Help { text: display.bar.texts.pausedHelp }
                        }
                    }
                }
            }
            Repeater {
                model: display.shows(NowPlayingBarPresenter.TextState.Preview) ? 1 : 0
                Item {
                    width: line.width
                    implicitHeight: 14
                    TitleLine {
                        anchors.left: parent.left
                        anchors.right: badge.left
                        anchors.rightMargin: 6
                        anchors.verticalCenter: parent.verticalCenter
                        title: display.bar.title
                        artistSuffix: display.bar.artistSuffix
                        color: display.bar.colors.text
                    }
                    Badge {
                        id: badge
                        visible: display.bar.title !== ""
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: display.bar.texts.previewBadge
                        ink: display.bar.colors.text
                        edge: display.bar.colors.edge
                    }
                }
            }
            Repeater {
                model: display.shows(NowPlayingBarPresenter.TextState.Tuning) ? 1 : 0
                Item {
                    width: line.width
                    implicitHeight: 14
                    Text {
                        id: word
                        anchors.verticalCenter: parent.verticalCenter
                        text: display.bar.texts.tuningWord
                        textFormat: Text.PlainText
                        font: Fonts.system(11, SystemFont.Semibold)
                        color: display.bar.colors.text
                    }
                    TuningScale {
                        objectName: "tuningScale"
                        anchors.left: word.right
                        anchors.leftMargin: 8
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        height: 14
                    }
                }
            }
            Repeater {
                model: display.shows(NowPlayingBarPresenter.TextState.SwipeHint) ? 1 : 0
                Item {
                    id: hint
                    width: line.width
                    implicitHeight: 14
                    readonly property var suffixes: display.bar.texts.swipeSuffixes()
                    readonly property int choice: display.bar.texts.swipeOption(
                        [first.implicitWidth, second.implicitWidth], hint.width)
                    TitleLine {
                        id: first
                        visible: hint.choice === 0
                        width: hint.width
                        anchors.verticalCenter: parent.verticalCenter
                        title: display.bar.texts.swipeLead
                        artistSuffix: hint.suffixes[0]
                        color: display.bar.colors.text
                    }
                    TitleLine {
                        id: second
                        visible: hint.choice !== 0
                        width: hint.width
                        anchors.verticalCenter: parent.verticalCenter
                        title: display.bar.texts.swipeLead
                        artistSuffix: hint.suffixes[1]
                        color: display.bar.colors.text
                    }
                }
            }
        }
    }
}
