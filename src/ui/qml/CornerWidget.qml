import QtQuick
import Mivaro.Presenters

// The one table from a widget kind to its view, with the inputs every corner gives.
// A kind without a view of its own shows its caption and description.
Item {
    id: root
    required property string kind
    required property string corner
    required property real k
    required property bool editing
    required property bool live

    Loader {
        anchors.fill: parent
        sourceComponent: ({
            "upNext": placeholder,
            "clock": placeholder,
            "sleepTimer": placeholder,
            "alarm": placeholder,
            "playingOn": placeholder,
            "stats": placeholder
        })[root.kind] || null
    }

    // Bound components fail in a Loader on this Qt; the views read the corner's
    // inputs from here by name.
    // qmllint disable unqualified
    Component {
        id: placeholder
        Item {
            WidgetPlaceholder {
                width: parent.width
                y: WidgetLook.top(root.corner) ? 0 : parent.height - height
                widget: root.kind
                corner: root.corner
                k: root.k
            }
        }
    }
    // qmllint enable unqualified
}
