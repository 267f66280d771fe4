import QtQuick
import Mivaro
import Mivaro.Presenters

// The one table from a widget kind to its view, with the inputs every corner gives.
// Each view gets a presenter of its own from the corners (a widget shows in its
// corner and in the editor at once), owned by the view.
Item {
    id: root
    required property string kind
    required property string corner
    required property real k
    required property bool editing
    required property bool live
    required property FullScreenCornersPresenter look

    readonly property bool atTop: WidgetLook.top(root.corner)
    readonly property bool atTrailing: WidgetLook.trailing(root.corner)

    // The widget at its own size in the corner; when the Parts' sizes do not fit the
    // box, it shrinks evenly about the corner rather than spill out.
    Loader {
        id: placed
        objectName: "placedWidget"
        x: root.atTrailing ? root.width - width : 0
        y: root.atTop ? 0 : root.height - height
        transformOrigin: root.atTop ? (root.atTrailing ? Item.TopRight : Item.TopLeft)
                                    : (root.atTrailing ? Item.BottomRight : Item.BottomLeft)
        scale: WidgetLook.fitScale(width, height, root.width, root.height)
        sourceComponent: ({
            "upNext": upNext,
            "clock": clock,
            "sleepTimer": sleepTimer,
            "alarm": alarm,
            "playingOn": playingOn,
            "stats": stats
        })[root.kind] || null
    }

    // Bound components fail in a Loader on this Qt; the views read the corner's
    // inputs from here by name.
    // qmllint disable unqualified
    Component {
        id: placeholderView
        WidgetPlaceholder {
            width: root.width
            widget: root.kind
            corner: root.corner
            k: root.k
        }
    }
    Component {
        id: upNext
        UpNextWidget {
            id: view
            presenter: root.look.widgetPresenter("upNext", view)
            k: root.k
            maxWidth: root.width
            trailing: root.atTrailing
            editing: root.editing
            placeholder: placeholderView
        }
    }
    Component {
        id: clock
        ClockWidget {
            id: view
            presenter: root.look.widgetPresenter("clock", view)
            k: root.k
            trailing: root.atTrailing
        }
    }
    Component {
        id: sleepTimer
        SleepWidget {
            id: view
            presenter: root.look.widgetPresenter("sleepTimer", view)
            k: root.k
            maxWidth: root.width
            trailing: root.atTrailing
            editing: root.editing
            live: root.live
            placeholder: placeholderView
        }
    }
    Component {
        id: alarm
        AlarmWidget {
            id: view
            presenter: root.look.widgetPresenter("alarm", view)
            k: root.k
            maxWidth: root.width
            trailing: root.atTrailing
            editing: root.editing
            live: root.live
            placeholder: placeholderView
        }
    }
    Component {
        id: playingOn
        PlayingOnWidget {
            id: view
            presenter: root.look.widgetPresenter("playingOn", view)
            k: root.k
            maxWidth: root.width
            trailing: root.atTrailing
            editing: root.editing
            live: root.live
        }
    }
    Component {
        id: stats
        StatsWidget {
            id: view
            presenter: root.look.widgetPresenter("stats", view)
            k: root.k
            maxWidth: root.width
            trailing: root.atTrailing
            live: root.live
        }
    }
    // qmllint enable unqualified
}
