import QtQuick
import Mivaro

// A song title in bold, followed by its artist in regular weight, on one line cut
// at its end: the title first, the artist in what it leaves. Both come from the
// library: plain text, never markup.
Item {
    id: line
    property string title
    property string artistSuffix
    property color color
    implicitWidth: titleText.implicitWidth + artistText.implicitWidth
    implicitHeight: titleText.implicitHeight

    Text {
        id: titleText
        objectName: "lineTitle"
        width: Math.min(titleText.implicitWidth, line.width)
        text: line.title
        textFormat: Text.PlainText
        font: Fonts.system(11, SystemFont.Bold)
        color: line.color
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    Text {
        id: artistText
        objectName: "lineArtist"
        x: titleText.width
        width: Math.max(0, line.width - titleText.width)
        visible: artistText.width > 0
        anchors.baseline: titleText.baseline
        text: line.artistSuffix
        textFormat: Text.PlainText
        font: Fonts.system(11)
        color: line.color
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
