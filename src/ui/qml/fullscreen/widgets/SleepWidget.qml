pragma ComponentBehavior: Bound
import QtQuick
import Mivaro
import Mivaro.Presenters

// The sleep-timer corner widget: its pill while a timer runs or the controls are
// up; a click opens its menu.
Item {
    id: root
    required property SleepWidgetPresenter presenter
    required property real k
    required property bool trailing
    required property bool editing
    required property bool live
    property Component placeholder: null
    // The corner's box: the pill never grows wider.
    property real maxWidth: 400 * k

    objectName: "sleepWidget"
    implicitWidth: pill.visible ? pill.implicitWidth : (shown.item ? shown.width : 0)
    implicitHeight: pill.visible ? pill.implicitHeight : (shown.item ? shown.implicitHeight : 0)

    Binding {
        target: root.presenter
        property: "live"
        value: root.live
    }
    Binding {
        target: root.presenter
        property: "editing"
        value: root.editing
    }

    WidgetPill {
        id: pill
        objectName: "sleepPill"
        visible: root.presenter.showsPill
        x: root.trailing ? root.width - width : 0
        width: implicitWidth
        height: implicitHeight
        k: root.k
        maxWidth: root.maxWidth
        symbol: root.presenter.symbol
        text: root.presenter.text
        dim: root.presenter.dim
        onClicked: screenPoint => WidgetMenus.showSleep(root.presenter, screenPoint)

        Help { text: root.presenter.help }
    }

    // The widget takes the placeholder's size (as wide as the corner; the loader
    // takes it from its item), so its corner places the placeholder inside it. A
    // Loader's item says when it is made: in a view made in slices that may be a
    // turn after it is asked for.
    Loader {
        id: shown
        active: root.presenter.showsPlaceholder && root.placeholder !== null
        sourceComponent: root.placeholder
    }
}
