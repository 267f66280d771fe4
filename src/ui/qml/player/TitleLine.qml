import QtQuick
import Mivaro

// A song title in bold, followed by its artist in regular weight, on one line.
Text {
    property string title
    property string artistSuffix
    textFormat: Text.StyledText
    text: "<b>" + escaped(title) + "</b>" + escaped(artistSuffix)
    font: Fonts.system(11)
    elide: Text.ElideRight
    maximumLineCount: 1
    function escaped(s) {
        return s.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/ /g, "&nbsp;")
    }
}
