import QtQuick
import Mivaro
import Mivaro.Presenters

// The Playing On corner widget: the speakers Music plays on; a click opens the
// speaker menu.
WidgetCard {
    id: root
    required property PlayingOnWidgetPresenter presenter
    required property bool trailing
    // The widget looks the same in the editor: it always has something to show.
    required property bool editing
    property real maxWidth: 400 * k

    objectName: "playingOnWidget"
    clickable: true
    onClicked: screenPoint => WidgetMenus.showSpeakers(root.presenter, screenPoint)

    // The 10-second polling runs only while the widget shows.
    Binding {
        target: root.presenter
        property: "shown"
        value: root.visible
    }
    Binding {
        target: root.presenter
        property: "live"
        value: root.live
    }
    Component.onDestruction: root.presenter.shown = false

    Column {
        id: stack
        spacing: 8 * root.k

        WidgetLabel {
            x: root.trailing ? stack.width - width : 0
            k: root.k
            text: root.presenter.caption
        }
        Row {
            x: root.trailing ? stack.width - width : 0
            // The symbol first in every corner; the row keeps to the corner's side.
            spacing: 12 * root.k

            Symbol {
                objectName: "speakerSymbol"
                anchors.verticalCenter: parent.verticalCenter
                width: 34 * root.k
                height: 34 * root.k
                name: root.presenter.symbolName
                size: 28 * root.k
                weight: SystemFont.Medium
                color: "white"
            }
            Text {
                objectName: "speakerNames"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, root.maxWidth - 2 * root.padding - 46 * root.k)
                text: root.presenter.speakerNames
                textFormat: Text.PlainText
                font: Fonts.system(34 * root.k, SystemFont.Bold)
                // Shrinks to 0.6 of its size before it is cut.
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: Math.max(1, Math.floor(34 * 0.6 * root.k))
                color: "white"
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }
    }

    Help { text: root.presenter.help }
}
