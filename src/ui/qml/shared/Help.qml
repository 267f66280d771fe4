import QtQuick
import Mivaro

// A control's help text, shown once the pointer rests on it.
HoverHandler {
    property string text
    onHoveredChanged: HelpTips.hover(target, text, hovered)
}
