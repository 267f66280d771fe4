import QtQuick
import Mivaro
import Mivaro.Presenters

// Where the player went: a small card under the tray icon with one button, or,
// with no icon in sight, a larger card that explains and offers the taskbar.
// Placed by bindings alone, so the card's size is known as soon as it is made.
TipSurface {
    id: card
    required property HiddenTipPresenter tip
    readonly property bool small: tip.iconShows
    // Inner margins: leading, trailing, top and bottom.
    readonly property real leading: 18
    readonly property real trailing: small ? 14 : 16
    readonly property real vertical: small ? 12 : 16
    readonly property real textX: leading + symbol.width + 12
    face: tip.surface
    primary: tip.primary
    implicitWidth: small ? textX + Math.max(title.implicitWidth, message.implicitWidth) + 6 + closeButton.width + trailing
                         : 360
    implicitHeight: small ? vertical * 2 + Math.max(symbol.height, texts.height, closeButton.height)
                          : vertical * 2 + texts.height + 8 + closeButton.height

    Symbol {
        id: symbol
        x: card.leading
        y: card.small ? (card.height - height) / 2 : card.vertical
        name: card.tip.symbol
        size: 21
        weight: SystemFont.Medium
        color: card.tip.symbolColor
    }
    Item {
        id: texts
        x: card.textX
        y: card.small ? (card.height - height) / 2 : card.vertical
        width: card.small ? Math.max(title.implicitWidth, message.implicitWidth) : 360 - card.textX - card.trailing
        height: title.height + (card.small ? 2 : 4) + message.height
        Text {
            id: title
            text: card.tip.title
            textFormat: Text.PlainText
            font: Fonts.system(13, SystemFont.Semibold)
            color: card.tip.primary
        }
        Text {
            id: message
            y: title.height + (card.small ? 2 : 4)
            width: texts.width
            text: card.tip.message
            textFormat: Text.PlainText
            wrapMode: card.small ? Text.NoWrap : Text.WordWrap
            font: Fonts.system(12)
            color: card.tip.primary
            opacity: 0.78
        }
    }
    TipButton {
        id: closeButton
        x: card.small ? card.width - card.trailing - width : offer.x - 8 - width
        y: card.small ? (card.height - height) / 2 : card.height - card.vertical - height
        text: card.tip.closeTitle
        primary: card.tip.primary
        accent: card.tip.accent
        onClicked: card.tip.close()
    }
    TipButton {
        id: offer
        visible: !card.small
        x: card.width - card.trailing - width
        y: closeButton.y
        text: card.tip.showInTaskbarTitle
        prominent: true
        primary: card.tip.primary
        accent: card.tip.accent
        onClicked: card.tip.showInTaskbar()
    }
}
