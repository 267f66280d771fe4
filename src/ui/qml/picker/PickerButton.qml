import QtQuick
import Mivaro
import Mivaro.Presenters

// A footer key of the picker: white semibold text on a rounded key, pink for the
// default button, translucent white otherwise; fainter while pressed.
Rectangle {
    id: key
    required property ColorPickerPresenter picker
    required property string text
    property bool prominent: false
    property string help
    signal clicked()

    implicitWidth: Math.max(key.picker.style.buttonMinimumWidth, label.implicitWidth + 16)
    implicitHeight: label.implicitHeight + 8
    radius: key.picker.style.buttonRadius
    color: key.prominent ? key.picker.style.prominentFill : key.picker.style.buttonFill
    border.color: key.picker.style.buttonBorder
    border.width: 1
    opacity: hit.pressed ? 0.7 : 1

    Text {
        id: label
        anchors.centerIn: parent
        text: key.text
        textFormat: Text.PlainText
        color: "white"
        font: Fonts.system(11, SystemFont.Semibold)
    }
    MouseArea {
        id: hit
        objectName: "hit"
        anchors.fill: parent
        onClicked: key.clicked()
        Help { text: key.help }
    }
}
