import QtQuick
import Mivaro
import Mivaro.Presenters

// The speaker key of the title bar and the bar that folds out of it to its right.
Item {
    id: control
    required property PlayerVolumePresenter presenter
    objectName: "volume"
    implicitWidth: presenter.keySize
    implicitHeight: presenter.keySize
    opacity: presenter.opacity * (presenter.shown ? 1 : 0)
    enabled: presenter.shown
    Behavior on opacity { NumberAnimation { duration: control.presenter.hoverMilliseconds; easing.type: Easing.OutCubic } }

    Component.onCompleted: presenter.appeared()
    Component.onDestruction: presenter.disappeared()

    Symbol {
        anchors.verticalCenter: parent.verticalCenter
        x: 0
        name: control.presenter.symbol
        size: control.presenter.symbolSize
        weight: SystemFont.Semibold
        color: control.presenter.ink
    }
    MouseArea {
        objectName: "speaker"
        anchors.fill: parent
        anchors.leftMargin: -control.presenter.speakerHitPadding.width
        anchors.rightMargin: -control.presenter.speakerHitPadding.width
        anchors.topMargin: -control.presenter.speakerHitPadding.height
        anchors.bottomMargin: -control.presenter.speakerHitPadding.height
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
        height: control.presenter.grabHeight
        opacity: control.presenter.barOpen ? 1 : 0
        enabled: control.presenter.barOpen

        Item {
            id: reveal
            height: parent.height
            width: control.presenter.barOpen ? bar.width : 0
            clip: true
            Behavior on width {
                NumberAnimation {
                    duration: control.presenter.barOpen ? control.presenter.openMilliseconds
                                                        : control.presenter.foldMilliseconds
                    easing.type: control.presenter.barOpen ? Easing.OutCubic : Easing.InCubic
                }
            }
            Item {
                width: bar.width
                height: control.presenter.barThickness
                anchors.verticalCenter: parent.verticalCenter
                Behavior on height {
                    NumberAnimation { duration: control.presenter.thicknessMilliseconds; easing.type: Easing.OutCubic }
                }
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
            id: barArea
            objectName: "barArea"
            // From the speaker key's right edge on: no gap between the two.
            x: -(control.presenter.barLeft - control.presenter.barShift)
            width: parent.width - x
            height: parent.height
            hoverEnabled: true
            onContainsMouseChanged: control.presenter.setOverBar(containsMouse)
            onPressed: (mouse) => control.presenter.dragTo(mouse.x + barArea.x)
            onPositionChanged: (mouse) => { if (barArea.pressed) control.presenter.dragTo(mouse.x + barArea.x) }
            onReleased: control.presenter.endDrag()
            onCanceled: control.presenter.endDrag()
            Help { text: control.presenter.barHelp }
        }
    }
}
