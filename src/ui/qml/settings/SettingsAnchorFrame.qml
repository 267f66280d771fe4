import QtQuick
import Mivaro.Presenters

// The light behind and around a card or row that a search jumped to. It fades
// in and out; with no anchor id it never lights.
Rectangle {
    id: frame
    required property string anchorId
    required property string highlight
    required property SettingsScene scene

    // A card's frame: a jump to its id shows the card, not a row in it with the same id.
    property bool enclosing: false

    readonly property bool lit: SettingsAnchor.lit(frame.highlight, frame.anchorId)
    // The page scrolls to the frame that carries a jump's id.
    Component.onCompleted: frame.scene.model.placeAnchor(frame, frame.anchorId, frame.enclosing)
    onAnchorIdChanged: frame.scene.model.placeAnchor(frame, frame.anchorId, frame.enclosing)
    anchors.fill: parent
    color: Qt.rgba(frame.scene.accentPink.r, frame.scene.accentPink.g, frame.scene.accentPink.b, 0.2)
    border.width: 1.5
    border.color: Qt.rgba(frame.scene.accentPink.r, frame.scene.accentPink.g, frame.scene.accentPink.b, 0.8)
    opacity: frame.lit ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: SettingsAnchor.fadeSeconds * 1000; easing.type: Easing.OutQuad } }
}
