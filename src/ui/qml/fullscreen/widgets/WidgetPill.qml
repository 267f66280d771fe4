import QtQuick
import Mivaro
import Mivaro.Presenters

// A corner widget's glass capsule: a symbol and one line of text, fainter while what
// it shows is idle. The whole capsule takes the click.
Item {
    id: pill
    required property string symbol
    required property string text
    required property real k
    property bool dim: false
    // The widest the capsule may grow (its corner's box): a longer text is cut at
    // its end. Otherwise the capsule fits its symbol and text.
    property real maxWidth: Infinity
    // Everything but the text: the paddings, the symbol and the gap after it.
    readonly property real frame: (WidgetLook.pillLeading + WidgetLook.pillSpacing + WidgetLook.pillTrailing) * pill.k
                                  + symbol.implicitWidth
    // The click, at its point on the screen (where a menu pops up).
    signal clicked(point screenPoint)

    implicitHeight: WidgetLook.pillHeight * pill.k
    implicitWidth: Math.min(pill.frame + label.implicitWidth, pill.maxWidth)

    GlassPill {
        anchors.fill: parent
        k: pill.k
        material: WidgetLook.material
    }
    Row {
        id: row
        x: WidgetLook.pillLeading * pill.k
        anchors.verticalCenter: parent.verticalCenter
        spacing: WidgetLook.pillSpacing * pill.k
        opacity: WidgetLook.pillOpacity(pill.dim)

        Symbol {
            id: symbol
            anchors.verticalCenter: parent.verticalCenter
            name: pill.symbol
            size: WidgetLook.pillSymbolSize * pill.k
            weight: SystemFont.Semibold
            color: "white"
        }
        Text {
            id: label
            objectName: "pillText"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, Math.min(implicitWidth, pill.maxWidth - pill.frame))
            text: pill.text
            textFormat: Text.PlainText
            font: Fonts.system(WidgetLook.pillTextSize * pill.k, SystemFont.Semibold)
            color: "white"
            maximumLineCount: 1
            elide: Text.ElideRight
        }
    }
    MouseArea {
        anchors.fill: parent
        onClicked: mouse => pill.clicked(mapToGlobal(mouse.x, mouse.y))
    }
}
