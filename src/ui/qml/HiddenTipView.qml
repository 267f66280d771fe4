import QtQuick
import QtQuick.Layouts
import Mivaro
import Mivaro.Presenters

// Where the player went: a small card under the tray icon with one button, or,
// with no icon in sight, a larger card that explains and offers the taskbar.
TipSurface {
    id: card
    required property HiddenTipPresenter tip
    face: tip.surface
    primary: tip.primary
    implicitWidth: tip.iconShows ? small.implicitWidth + 18 + 14 : 360
    implicitHeight: (tip.iconShows ? small.implicitHeight + 24 : large.implicitHeight + 32)

    RowLayout {
        id: small
        visible: card.tip.iconShows
        x: 18
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        Symbol {
            name: card.tip.symbol
            size: 21
            weight: SystemFont.Medium
            color: card.tip.symbolColor
        }
        ColumnLayout {
            spacing: 2
            Text {
                text: card.tip.title
                textFormat: Text.PlainText
                font: Fonts.system(13, SystemFont.Semibold)
                color: card.tip.primary
            }
            Text {
                text: card.tip.message
                textFormat: Text.PlainText
                font: Fonts.system(12)
                color: card.tip.primary
                opacity: 0.78
            }
        }
        TipButton {
            Layout.leftMargin: 6
            text: card.tip.closeTitle
            primary: card.tip.primary
            accent: card.tip.accent
            onClicked: card.tip.close()
        }
    }

    RowLayout {
        id: large
        visible: !card.tip.iconShows
        x: 18
        y: 16
        width: 360 - 18 - 16
        spacing: 12
        Symbol {
            Layout.alignment: Qt.AlignTop
            name: card.tip.symbol
            size: 21
            weight: SystemFont.Medium
            color: card.tip.symbolColor
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 4
            Text {
                text: card.tip.title
                textFormat: Text.PlainText
                font: Fonts.system(13, SystemFont.Semibold)
                color: card.tip.primary
            }
            Text {
                Layout.fillWidth: true
                text: card.tip.message
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font: Fonts.system(12)
                color: card.tip.primary
                opacity: 0.78
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 4
                spacing: 8
                Item { Layout.fillWidth: true }
                TipButton {
                    text: card.tip.closeTitle
                    primary: card.tip.primary
                    accent: card.tip.accent
                    onClicked: card.tip.close()
                }
                TipButton {
                    text: card.tip.showInDockTitle
                    prominent: true
                    primary: card.tip.primary
                    accent: card.tip.accent
                    onClicked: card.tip.showInDock()
                }
            }
        }
    }
}
