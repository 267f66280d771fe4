import QtQuick
import Mivaro
import Mivaro.Presenters

// One key, drawn as a small rounded cap.
Rectangle {
    id: cap
    required property SettingsScene scene
    required property string text
    implicitWidth: Math.max(24, label.implicitWidth + 14)
    implicitHeight: 22
    radius: 5
    color: Qt.rgba(cap.scene.textColor.r, cap.scene.textColor.g, cap.scene.textColor.b, 0.07)
    border.width: 0.5
    border.color: Qt.rgba(cap.scene.textColor.r, cap.scene.textColor.g, cap.scene.textColor.b, 0.18)
    Text {
        id: label
        anchors.centerIn: parent
        text: cap.text
        textFormat: Text.PlainText
        font: Fonts.system(12, SystemFont.Semibold)
        color: cap.scene.textColor
    }
}
