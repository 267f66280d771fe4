import QtQuick
import Mivaro
import Mivaro.Presenters

// The clock corner widget: the time and, under it, the date.
Column {
    id: root
    required property ClockWidgetPresenter presenter
    required property real k
    required property bool trailing

    objectName: "clockWidget"
    spacing: 4 * root.k

    // The minute timer runs only while the clock shows.
    Binding {
        target: root.presenter
        property: "shown"
        value: root.visible
    }
    Component.onDestruction: root.presenter.shown = false

    // Drawn once into a picture: glyphs this large are outlines to the software
    // painter, drawn again in every frame that repaints the screen around them.
    TextPicture {
        objectName: "clockTime"
        x: root.trailing ? root.width - width : 0
        text: root.presenter.timeText
        font: Fonts.tracked(96 * root.k, SystemFont.Semibold, false, -3.2 * root.k)
        color: Qt.rgba(1, 1, 1, 0.94)
    }
    Text {
        objectName: "clockDate"
        x: root.trailing ? root.width - width : 0
        leftPadding: 4 * root.k
        rightPadding: 4 * root.k
        text: root.presenter.dateText
        textFormat: Text.PlainText
        font: Fonts.tracked(22 * root.k, SystemFont.Bold, true, 4 * root.k)
        color: Qt.rgba(1, 1, 1, 0.72)
    }
}
