pragma ComponentBehavior: Bound
import QtQuick
import Mivaro
import Mivaro.Presenters

// The Up Next corner widget: the next one or two songs of the station under the
// needle, their covers on the screen's edge side, and the countdown to the next.
Column {
    id: root
    required property UpNextWidgetPresenter presenter
    required property real k
    required property bool trailing
    required property bool editing
    // What the widget editor shows in its place while there are no songs.
    property Component placeholder: null
    // The corner's width: texts are cut to one line within it.
    property real maxWidth: 400 * k

    objectName: "upNextWidget"
    spacing: 10 * root.k

    // The one-second timer runs only while the widget shows.
    Binding {
        target: root.presenter
        property: "shown"
        value: root.visible
    }
    Component.onDestruction: root.presenter.shown = false

    Repeater {
        model: !root.presenter.hasSongs && root.editing && root.placeholder ? 1 : 0
        delegate: root.placeholder
    }

    WidgetLabel {
        objectName: "upNextCaption"
        visible: root.presenter.hasSongs
        k: root.k
        x: root.trailing ? root.width - width : 0
        width: Math.min(implicitWidth, root.maxWidth)
        text: root.presenter.caption
    }

    component SongRow: Row {
        id: row
        required property real side
        required property real cornerRadius
        required property var cover
        // The large row's cover stands on a soft shadow, 6 down.
        property real shadowOpacity: 0
        default property alias texts: textColumn.data

        x: root.trailing ? root.width - width : 0
        spacing: 14 * root.k
        layoutDirection: root.trailing ? Qt.RightToLeft : Qt.LeftToRight

        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: row.side
            height: row.side
            SoftShadow {
                id: coverShadow
                visible: row.shadowOpacity > 0
                anchors.fill: parent
                anchors.margins: -coverShadow.spread
                anchors.topMargin: -coverShadow.spread + 6 * root.k
                anchors.bottomMargin: -coverShadow.spread - 6 * root.k
                radius: row.cornerRadius
                blur: 9 * root.k
                color: Qt.rgba(0, 0, 0, row.shadowOpacity)
            }
            Rectangle {
                anchors.fill: parent
                radius: row.cornerRadius
                color: Qt.rgba(1, 1, 1, 0.12)
                visible: cover.empty
            }
            Picture {
                id: cover
                anchors.fill: parent
                image: row.cover
                cornerRadius: row.cornerRadius
            }
        }
        Column {
            id: textColumn
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4 * root.k
        }
    }

    SongRow {
        objectName: "upNextFirst"
        visible: root.presenter.hasSongs
        side: 50 * root.k
        cornerRadius: 8 * root.k
        cover: root.presenter.firstCover
        shadowOpacity: 0.28

        Text {
            objectName: "upNextFirstTitle"
            width: Math.min(implicitWidth, root.maxWidth - 64 * root.k)
            x: root.trailing ? parent.width - width : 0
            text: root.presenter.firstTitle
            textFormat: Text.PlainText
            font: Fonts.system(23 * root.k, SystemFont.Bold)
            color: "white"
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        Text {
            objectName: "upNextFirstDetail"
            width: Math.min(implicitWidth, root.maxWidth - 64 * root.k)
            x: root.trailing ? parent.width - width : 0
            text: root.presenter.firstDetail
            textFormat: Text.PlainText
            font: Fonts.system(17 * root.k, SystemFont.Medium)
            color: Qt.rgba(1, 1, 1, 0.72)
            maximumLineCount: 1
            elide: Text.ElideRight
        }
    }

    SongRow {
        objectName: "upNextSecond"
        visible: root.presenter.hasSecond
        opacity: 0.62
        side: 36 * root.k
        cornerRadius: 6 * root.k
        cover: root.presenter.secondCover

        Row {
            id: secondLine
            readonly property real room: root.maxWidth - 50 * root.k
            x: root.trailing ? parent.width - width : 0
            Text {
                objectName: "upNextSecondTitle"
                width: Math.min(implicitWidth, secondLine.room * (root.presenter.secondArtist === "" ? 1 : 0.6))
                text: root.presenter.secondTitle
                textFormat: Text.PlainText
                font: Fonts.system(17 * root.k, SystemFont.Semibold)
                color: "white"
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            Text {
                objectName: "upNextSecondArtist"
                visible: root.presenter.secondArtist !== ""
                width: Math.min(implicitWidth, secondLine.room * 0.4)
                text: "  ·  " + root.presenter.secondArtist
                textFormat: Text.PlainText
                font: Fonts.system(17 * root.k, SystemFont.Medium)
                color: "white"
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }
    }
}
