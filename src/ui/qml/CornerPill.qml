import QtQuick
import Mivaro

// A corner widget's glass capsule: a symbol and one line of text; dim while idle.
Rectangle {
    id: pill
    required property real k
    required property string symbol
    required property string text
    property bool dim: false
    property real maxWidth: 400 * k

    implicitHeight: 52 * k
    implicitWidth: row.implicitWidth + (20 + 24) * k
    radius: height / 2
    color: Qt.rgba(1, 1, 1, 0.14)
    border.width: 1 * k
    border.color: Qt.rgba(1, 1, 1, 0.18)

    Row {
        id: row
        x: 20 * pill.k
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12 * pill.k
        opacity: pill.dim ? 0.78 : 0.92

        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            width: 24 * pill.k
            height: 24 * pill.k
            name: pill.symbol
            size: 20 * pill.k
            weight: SystemFont.Semibold
            color: "white"
        }
        Text {
            objectName: "pillText"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, pill.maxWidth - (20 + 24 + 24 + 12) * pill.k)
            text: pill.text
            textFormat: Text.PlainText
            font: Fonts.system(21 * pill.k, SystemFont.Semibold)
            color: "white"
            maximumLineCount: 1
            elide: Text.ElideRight
        }
    }
}
