pragma ComponentBehavior: Bound
import QtQuick
import Mivaro
import Mivaro.Presenters

// The stats corner widget: the listening time of the chosen period, its songs and
// station; the period chips while the controls are up.
WidgetCard {
    id: root
    required property StatsWidgetPresenter presenter
    required property bool trailing
    property real maxWidth: 400 * k

    objectName: "statsWidget"

    // A change of period eases in its new figures over 0.2 s.
    readonly property string shownPeriod: root.presenter.period
    onShownPeriodChanged: periodEase.restart()
    NumberAnimation {
        id: periodEase
        target: stack
        property: "opacity"
        from: 0.3
        to: 1
        duration: 200
        easing.type: Easing.OutCubic
    }

    Binding {
        target: root.presenter
        property: "live"
        value: root.live
    }

    Column {
        id: stack
        spacing: 6 * root.k

        WidgetLabel {
            objectName: "statsCaption"
            visible: !root.live
            x: root.trailing ? stack.width - width : 0
            k: root.k
            text: root.presenter.caption
        }
        Row {
            objectName: "statsChips"
            visible: root.live
            x: root.trailing ? stack.width - width : 0
            spacing: 6 * root.k

            Repeater {
                model: root.presenter.chips
                delegate: Rectangle {
                    id: chip
                    required property var modelData
                    readonly property bool selected: chip.modelData.selected
                    implicitWidth: label.implicitWidth + 28 * root.k
                    implicitHeight: 30 * root.k
                    radius: height / 2
                    color: chip.selected ? root.presenter.accent : Qt.rgba(1, 1, 1, 0.1)
                    border.width: 1.2 * root.k
                    border.color: Qt.rgba(1, 1, 1, chip.selected ? 0 : 0.22)

                    Text {
                        id: label
                        anchors.centerIn: parent
                        text: chip.modelData.title
                        textFormat: Text.PlainText
                        font: Fonts.tracked(16 * root.k, SystemFont.Heavy, true, 2 * root.k)
                        color: chip.selected ? root.presenter.ink : Qt.rgba(1, 1, 1, 0.85)
                    }
                    Help { text: chip.modelData.help }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.presenter.choose(chip.modelData.period)
                    }
                }
            }
        }
        Item {
            objectName: "statsTotal"
            x: root.trailing ? stack.width - width : 0
            implicitWidth: number.implicitWidth + 8 * root.k + unit.implicitWidth
            implicitHeight: number.implicitHeight

            // Drawn once into a picture: glyphs this large are outlines to the software
            // painter, drawn again in every frame that repaints the screen around them.
            TextPicture {
                id: number
                objectName: "statsNumber"
                text: root.presenter.numberText
                font: Fonts.tracked(60 * root.k, SystemFont.Semibold, false, -1.8 * root.k)
                color: "white"
            }
            Text {
                id: unit
                objectName: "statsUnit"
                x: number.implicitWidth + 8 * root.k
                anchors.baseline: number.baseline
                text: root.presenter.unitText
                textFormat: Text.PlainText
                font: Fonts.system(24 * root.k, SystemFont.Bold)
                color: Qt.rgba(1, 1, 1, 0.8)
            }
        }
        Text {
            objectName: "statsSubtitle"
            x: root.trailing ? stack.width - width : 0
            width: Math.min(implicitWidth, root.maxWidth - 2 * root.padding)
            text: root.presenter.subtitle
            textFormat: Text.PlainText
            font: Fonts.system(17 * root.k, SystemFont.Medium)
            color: Qt.rgba(1, 1, 1, 0.72)
            maximumLineCount: 1
            elide: Text.ElideRight
        }
    }
}
