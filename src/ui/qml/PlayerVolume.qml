import QtQuick
import Mivaro

// The speaker key of the title bar and the bar that folds out of it to its right.
Item {
    id: control
    required property PlayerVolumePresenter presenter
    objectName: "volume"
    implicitWidth: 14
    implicitHeight: 14
    opacity: presenter.opacity * (presenter.shown ? 1 : 0)
    enabled: presenter.shown
    Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }

    Component.onCompleted: presenter.appeared()
    Component.onDestruction: presenter.disappeared()

    Symbol {
        anchors.verticalCenter: parent.verticalCenter
        x: 0
        name: control.presenter.symbol
        size: 9.5
        weight: SystemFont.Semibold
        color: control.presenter.ink
    }
    readonly property size hit: HitAreas.speakerKey()
    MouseArea {
        objectName: "speaker"
        anchors.fill: parent
        anchors.leftMargin: -control.hit.width; anchors.rightMargin: -control.hit.width
        anchors.topMargin: -control.hit.height; anchors.bottomMargin: -control.hit.height
        hoverEnabled: true
        onContainsMouseChanged: control.presenter.setOverSpeaker(containsMouse)
        onClicked: control.presenter.pressSpeaker()
        Help { text: control.presenter.help }
    }

    // The bar: revealed from its left end as it opens.
    Item {
        id: bar
        objectName: "bar"
        x: control.presenter.barLeft
        anchors.verticalCenter: parent.verticalCenter
        width: control.presenter.track
        height: 24
        opacity: control.presenter.barOpen ? 1 : 0
        enabled: control.presenter.barOpen

        Item {
            id: reveal
            height: parent.height
            width: control.presenter.barOpen ? bar.width : 0
            clip: true
            Behavior on width {
                NumberAnimation {
                    duration: control.presenter.barOpen ? 220 : 180
                    easing.type: control.presenter.barOpen ? Easing.OutCubic : Easing.InCubic
                }
            }
            Item {
                width: bar.width
                height: control.presenter.barThickness
                anchors.verticalCenter: parent.verticalCenter
                Behavior on height { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }
                Rectangle {
                    anchors.fill: parent
                    radius: height / 2
                    color: control.presenter.groove
                }
                Rectangle {
                    height: parent.height
                    width: control.presenter.fillWidth
                    radius: height / 2
                    color: control.presenter.ink
                    opacity: control.presenter.fillOpacity
                }
            }
        }
        MouseArea {
            objectName: "barArea"
            x: -(control.presenter.barLeft - 14)
            width: parent.width - x
            height: parent.height
            hoverEnabled: true
            onContainsMouseChanged: control.presenter.setOverBar(containsMouse)
            onPressed: (mouse) => control.presenter.dragTo(mouse.x + x)
            onPositionChanged: (mouse) => { if (pressed) control.presenter.dragTo(mouse.x + x) }
            onReleased: control.presenter.endDrag()
            onCanceled: control.presenter.endDrag()
            Help { text: "Volume" }
        }
    }
}
