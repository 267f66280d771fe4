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

    Loader {
        anchors.fill: parent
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
            width: 400 * root.k
            widget: root.kind
            corner: root.corner
            k: root.k
        }
    }
    Component {
        id: upNext
        Item {
            UpNextWidget {
                id: view
                x: root.atTrailing ? parent.width - width : 0
                y: root.atTop ? 0 : parent.height - height
                presenter: root.look.widgetPresenter("upNext", view)
                k: root.k
                trailing: root.atTrailing
                editing: root.editing
                placeholder: placeholderView
            }
        }
    }
    Component {
        id: clock
        Item {
            ClockWidget {
                id: view
                x: root.atTrailing ? parent.width - width : 0
                y: root.atTop ? 0 : parent.height - height
                presenter: root.look.widgetPresenter("clock", view)
                k: root.k
                trailing: root.atTrailing
            }
        }
    }
    Component {
        id: sleepTimer
        Item {
            SleepWidget {
                id: view
                x: root.atTrailing ? parent.width - width : 0
                y: root.atTop ? 0 : parent.height - height
                presenter: root.look.widgetPresenter("sleepTimer", view)
                k: root.k
                trailing: root.atTrailing
                editing: root.editing
                live: root.live
            }
        }
    }
    Component {
        id: alarm
        Item {
            AlarmWidget {
                id: view
                x: root.atTrailing ? parent.width - width : 0
                y: root.atTop ? 0 : parent.height - height
                presenter: root.look.widgetPresenter("alarm", view)
                k: root.k
                trailing: root.atTrailing
                editing: root.editing
                live: root.live
                placeholder: placeholderView
            }
        }
    }
    Component {
        id: playingOn
        Item {
            PlayingOnWidget {
                id: view
                x: root.atTrailing ? parent.width - width : 0
                y: root.atTop ? 0 : parent.height - height
                presenter: root.look.widgetPresenter("playingOn", view)
                k: root.k
                trailing: root.atTrailing
                editing: root.editing
                live: root.live
            }
        }
    }
    Component {
        id: stats
        Item {
            StatsWidget {
                id: view
                x: root.atTrailing ? parent.width - width : 0
                y: root.atTop ? 0 : parent.height - height
                presenter: root.look.widgetPresenter("stats", view)
                k: root.k
                trailing: root.atTrailing
                live: root.live
            }
        }
    }
    // qmllint enable unqualified
}
