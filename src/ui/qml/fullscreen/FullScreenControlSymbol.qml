import QtQuick
import Mivaro
import Mivaro.Presenters

// A transport symbol in a 56k square whose inscribed circle takes the click.
Item {
    id: control
    required property FullScreenBarPresenter bar
    required property string symbol
    required property string help
    required property real k
    signal clicked()

    width: 56 * control.k
    height: 56 * control.k
    Symbol {
        anchors.centerIn: parent
        name: control.symbol
        size: 24 * control.k
        weight: SystemFont.Bold
        color: "white"
    }
    MouseArea {
        anchors.fill: parent
        // The click shape is the circle.
        onClicked: mouse => {
            if (control.bar.inCircle(mouse.x, mouse.y, control.width))
                control.clicked()
        }
        Help { text: control.help }
    }
}
