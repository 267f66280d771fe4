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
    // The click, at its point on the screen (where a menu pops up).
    signal clicked(point screenPoint)

    implicitHeight: WidgetLook.pillHeight * pill.k
    implicitWidth: row.implicitWidth + (WidgetLook.pillLeading + WidgetLook.pillTrailing) * pill.k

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
            objectName: "pillText"
            anchors.verticalCenter: parent.verticalCenter
            // One line: shortened when the capsule is narrower than the text.
            width: Math.max(0, Math.min(implicitWidth, pill.width - row.x - symbol.width - row.spacing
                                                      - WidgetLook.pillTrailing * pill.k))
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
