pragma ComponentBehavior: Bound
import QtQuick
import Mivaro
import Mivaro.Presenters

// The alarm corner widget: a card with the next ring, or an idle "Alarm off" pill
// while the controls are up; a click opens its menu.
Item {
    id: root
    required property AlarmWidgetPresenter presenter
    required property real k
    required property bool trailing
    required property bool editing
    required property bool live
    property Component placeholder: null
    property real maxWidth: 400 * k

    objectName: "alarmWidget"
    implicitWidth: card.visible ? card.implicitWidth : pill.visible ? pill.implicitWidth
                   : (shown.item ? shown.width : 0)
    implicitHeight: card.visible ? card.implicitHeight : pill.visible ? pill.implicitHeight
                    : (shown.item ? shown.implicitHeight : 0)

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

    WidgetCard {
        id: card
        objectName: "alarmCard"
        visible: root.presenter.showsCard
        x: root.trailing ? root.width - width : 0
        width: implicitWidth
        height: implicitHeight
        k: root.k
        live: root.live
        clickable: true
        onClicked: screenPoint => WidgetMenus.showAlarm(root.presenter, screenPoint)

        Column {
            id: stack
            spacing: 6 * root.k
            WidgetLabel {
                x: root.trailing ? stack.width - width : 0
                k: root.k
                text: "Alarm"
            }
            // Drawn once into a picture: glyphs this large are outlines to the software
            // painter, drawn again in every frame that repaints the screen around them.
            TextPicture {
                objectName: "alarmTime"
                x: root.trailing ? stack.width - width : 0
                text: root.presenter.ringTime
                font: Fonts.tracked(60 * root.k, SystemFont.Semibold, false, -1.8 * root.k)
                color: "white"
            }
            Text {
                objectName: "alarmDetail"
                x: root.trailing ? stack.width - width : 0
                width: Math.min(implicitWidth, root.maxWidth - 2 * card.padding)
                text: root.presenter.detail
                textFormat: Text.PlainText
                font: Fonts.system(17 * root.k, SystemFont.Medium)
                color: Qt.rgba(1, 1, 1, 0.72)
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }
        Help { text: root.presenter.help }
    }

    WidgetPill {
        id: pill
        objectName: "alarmPill"
        visible: root.presenter.showsPill
        x: root.trailing ? root.width - width : 0
        width: implicitWidth
        height: implicitHeight
        k: root.k
        maxWidth: root.maxWidth
        symbol: "alarm"
        text: "Alarm off"
        dim: true
        onClicked: screenPoint => WidgetMenus.showAlarm(root.presenter, screenPoint)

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
