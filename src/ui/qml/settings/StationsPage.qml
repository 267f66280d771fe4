pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivaro
import Mivaro.Presenters

// Stations: the default cover style, the shuffle switch, the current dial's
// stations (dragged by their handle to a new order, removed by the minus button
// or Delete/Backspace on the selected rows) and the library's playlists and
// albums to add. The add list makes its rows as they scroll into view, so album
// covers are asked only for rows shown; the station list makes its rows only
// near the page's view.
SettingsPageView {
    id: root
    readonly property StationsPagePresenter stations: root.scene.stations
    title: "Stations"

    // Title row: the first item carries its anchor frame.
    component SectionTitle: Item {
        id: sectionTitle
        required property string text
        property string anchorId
        width: parent ? parent.width : 0
        implicitHeight: label.implicitHeight + 12
        SettingsAnchorFrame {
            visible: sectionTitle.anchorId !== ""
            radius: 10
            anchorId: sectionTitle.anchorId
            // A row the list lets go of outlives the page by a moment, and a
            // new highlight still reaches it then.
            highlight: root?.scene.model.highlight ?? ""
            scene: root.scene
        }
        Text {
            id: label
            x: 16; y: 8
            width: parent.width - 32
            text: sectionTitle.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Fonts.system(11, SystemFont.Semibold)
            color: root.scene.secondaryTextColor
        }
    }
    // A white sign on a coloured disc.
    component DiscButton: Button {
        id: disc
        required property string sign
        required property color tint
        flat: true
        padding: 0
        implicitWidth: 20; implicitHeight: 20
        ToolTip.visible: hovered
        ToolTip.delay: 600
        background: Rectangle { radius: 10; color: disc.tint; opacity: disc.enabled ? 1 : 0.4 }
        contentItem: Item {
            Symbol { anchors.centerIn: parent; name: disc.sign; size: 12; weight: SystemFont.Bold; color: "white" }
        }
    }

    // A station's row: its minus button, thumbnail, name and details, and the
    // handle that drags it.
    component StationLine: RowLayout {
        id: line
        required property int index
        required property string stationId
        required property string name
        required property string details
        required property bool isAlbum
        required property string initials
        required property var thumbnail
        spacing: 10
        DiscButton {
            objectName: "removeStation"
            sign: "minus"
            tint: "#ff3b30"
            ToolTip.text: "Remove from stations"
            Accessible.name: "Remove " + line.name + " from stations"
            onClicked: root.stations.removeStation(line.stationId)
        }
        StationThumb {
            objectName: "stationThumb"
            implicitWidth: 32; implicitHeight: 32
            image: line.thumbnail
            initials: line.initials
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 1
            Text {
                Layout.fillWidth: true
                text: line.name
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font: Fonts.system(13)
                color: root.scene.textColor
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 4
                Symbol {
                    name: line.isAlbum ? "square.stack" : "music.note.list"
                    size: 9
                    weight: SystemFont.Semibold
                    color: root.scene.secondaryTextColor
                }
                Text {
                    objectName: "details"
                    Layout.fillWidth: true
                    text: line.details
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    font: Fonts.system(11)
                    color: root.scene.secondaryTextColor
                }
            }
        }
        Item {
            objectName: "dragHandle"
            Layout.leftMargin: 8
            implicitWidth: 22; implicitHeight: 22
            ToolTip.visible: handle.containsMouse && !handle.pressed
            ToolTip.delay: 600
            ToolTip.text: "Drag to reorder"
            Symbol {
                anchors.centerIn: parent
                name: "line.3.horizontal"
                size: 14
                color: Qt.rgba(root.scene.secondaryTextColor.r, root.scene.secondaryTextColor.g,
                               root.scene.secondaryTextColor.b, 0.6)
            }
            MouseArea {
                id: handle
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.OpenHandCursor
                preventStealing: true
                onPositionChanged: mouse => {
                    if (pressed)
                        rows.dragAt(mapToItem(rows.contentItem, mouse.x, mouse.y).y)
                }
                onReleased: mouse => {
                    rows.dragAt(mapToItem(rows.contentItem, mouse.x, mouse.y).y)
                    root.stations.drop(line.index)
                }
                onCanceled: root.stations.cancelDrag()
            }
        }
    }

    SettingsCard {
        scene: root.scene
        anchor: "Covers"
        footnote: "Mosaic shows four album covers from the playlist. Same as Music shows the playlist's own cover, or the mosaic if Mivaro can't get one. An album station shows the album's cover. Right-click a station's cover to pick for that station alone, or to use your own image."
        SettingRow {
            scene: root.scene
            symbol: "square.grid.2x2"
            title: "Covers"
            anchor: "Covers"
            SegmentedPicker {
                objectName: "coverPicker"
                scene: root.scene
                labels: ["Mosaic", "Same as Music"]
                current: root.stations.coverSegment
                segmentName: "coverSegment"
                onChosen: (index) => root.stations.chooseCoverSegment(index)
            }
        }
    }
    SettingsCard {
        scene: root.scene
        anchor: "Shuffle"
        footnote: "Every station plays its songs in a mixed-up order, a new one each time around the playlist. Stations still keep playing while you're away, so you drop back in where they are. Turning it on or off changes what comes next, not the song on now."
        SettingRow {
            scene: root.scene
            symbol: "shuffle"
            title: "Shuffle"
            anchor: "Shuffle"
            Switch {
                objectName: "shuffle"
                checked: root.stations.shuffle
                onToggled: root.stations.shuffle = checked
            }
        }
    }
    SettingsCard {
        scene: root.scene
        footnote: "Drag to change the order you swipe through them."
        FocusScope {
            id: stationList
            objectName: "stationList"
            width: parent ? parent.width : 0
            // The whole list's height, though only the rows near the page's view are made.
            implicitHeight: titleHeight + root.stations.stations.stationCount * rowHeight
            // Every station row is this tall, so a row's place is known before it is made.
            readonly property real rowHeight: lineMeasure.implicitHeight + 6
            readonly property real titleHeight: titleMeasure.implicitHeight
            // Where the list starts in the page's content, again whenever the page's
            // layout changes.
            readonly property real pageTop: {
                root.contentHeight
                root.width
                return stationList.mapToItem(root.contentItem, 0, 0).y
            }
            Keys.onPressed: event => {
                if (event.key === Qt.Key_Delete || event.key === Qt.Key_Backspace) {
                    root.stations.removeSelected()
                    event.accepted = true
                }
            }
            StationLine {
                id: lineMeasure
                visible: false
                index: -1
                stationId: ""
                name: "Hg"
                details: "Hg"
                isAlbum: false
                initials: ""
                thumbnail: undefined
            }
            SectionTitle {
                id: titleMeasure
                visible: false
                text: "Hg"
            }
            // The page scrolls, not the list: the list is a window onto the part of the
            // page shown and a page's height either side, moved along as the page
            // scrolls, so a thousand stations make some forty rows. The title's row is a
            // station row's height too, its text at its foot and its empty top above
            // the list: every row's place in the list is its index times that height.
            ListView {
                id: rows
                objectName: "stationRows"
                readonly property real lead: stationList.rowHeight - stationList.titleHeight
                readonly property real whole: (root.stations.stations.stationCount + 1) * stationList.rowHeight
                readonly property real reach: root.height
                // The part of the list's content to make rows for.
                readonly property real from: Math.max(0, Math.min(root.contentY - reach - stationList.pageTop + lead, whole))
                readonly property real to: Math.max(from, Math.min(root.contentY + root.height + reach - stationList.pageTop + lead,
                                                                   whole))
                y: from - lead
                width: parent.width
                height: to - from
                // Again after the model resets the list to its top.
                contentY: {
                    rows.count
                    return rows.from
                }
                interactive: false
                cacheBuffer: 0
                model: root.stations.stations
                // A dragged row over the list at a point of the list's content.
                function dragAt(y) {
                    const inside = Math.max(0, Math.min(y, rows.contentHeight - 1))
                    const row = rows.indexAt(0, inside)
                    const item = rows.itemAtIndex(row)
                    if (item)
                        root.stations.dragOver(row, (inside - item.y) / item.height)
                }
                delegate: Item {
                    id: entry
                    required property int index
                    required property bool isTitle
                    required property string stationId
                    required property string name
                    required property string details
                    required property bool isAlbum
                    required property string initials
                    required property var thumbnail
                    required property bool selected
                    required property bool dropAbove
                    required property bool dropBelow
                    objectName: entry.isTitle ? "stationsTitle" : "station-" + entry.stationId
                    width: ListView.view.width
                    height: stationList.rowHeight
                    SectionTitle {
                        visible: entry.isTitle
                        y: rows.lead
                        text: entry.name
                        anchorId: entry.isTitle ? "Stations" : ""
                    }
                    Rectangle {
                        anchors.fill: parent
                        visible: entry.selected
                        color: Qt.rgba(root.scene.accentPink.r, root.scene.accentPink.g, root.scene.accentPink.b, 0.15)
                    }
                    MouseArea {
                        anchors.fill: parent
                        enabled: !entry.isTitle
                        onClicked: mouse => {
                            stationList.forceActiveFocus()
                            root.stations.stations.select(entry.index, (mouse.modifiers & Qt.ControlModifier) !== 0)
                        }
                    }
                    // The line where a dragged row would land.
                    Rectangle {
                        objectName: "dropIndicator"
                        visible: entry.dropAbove || entry.dropBelow
                        x: 16; width: parent.width - 32; height: 2
                        y: entry.dropAbove ? -1 : parent.height - 1
                        z: 1
                        color: root.scene.accentPink
                    }
                    StationLine {
                        visible: !entry.isTitle
                        anchors.fill: parent
                        anchors.leftMargin: 16; anchors.rightMargin: 16
                        anchors.topMargin: 3; anchors.bottomMargin: 3
                        index: entry.index
                        stationId: entry.stationId
                        name: entry.name
                        details: entry.details
                        isAlbum: entry.isAlbum
                        initials: entry.initials
                        thumbnail: entry.isTitle ? undefined : entry.thumbnail
                    }
                }
            }
        }
        Text {
            objectName: "noStations"
            visible: root.stations.stations.stationCount === 0
            width: parent ? parent.width : 0
            leftPadding: 16; rightPadding: 16; topPadding: 6; bottomPadding: 10
            text: "No stations yet. Add a playlist or an album below."
            wrapMode: Text.Wrap
            font: Fonts.system(13)
            color: root.scene.secondaryTextColor
        }
    }
    SettingsCard {
        scene: root.scene
        SectionTitle {
            text: "Add from Music"
            anchorId: "Add from Music"
        }
        Item {
            width: parent ? parent.width : 0
            implicitHeight: controls.implicitHeight + 12
            ColumnLayout {
                id: controls
                x: 16; y: 6
                width: parent.width - 32
                spacing: 8
                Row {
                    objectName: "kindPicker"
                    enabled: !root.stations.searching
                    Repeater {
                        model: ["Playlists", "Albums"]
                        Button {
                            required property int index
                            required property string modelData
                            objectName: "kind" + index
                            text: modelData
                            checkable: true
                            checked: root.stations.kind === index
                            onClicked: root.stations.kind = index
                        }
                    }
                }
                TextField {
                    objectName: "addSearch"
                    Layout.fillWidth: true
                    topPadding: 6; bottomPadding: 6
                    placeholderText: "Search Playlists and Albums"
                    text: root.stations.filter
                    onTextEdited: root.stations.filter = text
                }
            }
        }
        Text {
            objectName: "addEmpty"
            visible: root.stations.addList.emptyText !== ""
            width: parent ? parent.width : 0
            leftPadding: 16; rightPadding: 16; bottomPadding: 12
            text: root.stations.addList.emptyText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Fonts.system(13)
            color: root.scene.secondaryTextColor
        }
        // Its own scroll, so rows are made only as they come into view.
        ListView {
            id: addList
            objectName: "addList"
            width: parent ? parent.width : 0
            height: Math.min(contentHeight, 360)
            visible: count > 0
            clip: true
            cacheBuffer: 0
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            model: root.stations.addList
            delegate: Item {
                id: item
                required property int index
                required property string type
                required property string itemId
                required property string name
                required property string artist
                required property int count
                required property string initials
                required property var cover
                objectName: "add-" + item.itemId
                width: ListView.view.width
                implicitHeight: item.type === "label" ? kindLabel.implicitHeight : itemLine.implicitHeight + 4
                Component.onCompleted: root.stations.addList.rowShown(item.index)
                Text {
                    id: kindLabel
                    visible: item.type === "label"
                    x: 16; topPadding: 4
                    text: item.name.toUpperCase()
                    textFormat: Text.PlainText
                    font: Fonts.system(10, SystemFont.Semibold)
                    color: root.scene.secondaryTextColor
                }
                RowLayout {
                    id: itemLine
                    visible: item.type !== "label"
                    anchors.fill: parent
                    anchors.leftMargin: 16; anchors.rightMargin: 16
                    anchors.topMargin: 2; anchors.bottomMargin: 2
                    spacing: 10
                    DiscButton {
                        objectName: "addStation"
                        sign: "plus"
                        tint: "#34c759"
                        ToolTip.text: "Add as a station"
                        Accessible.name: "Add " + item.name + " as a station"
                        onClicked: root.stations.addStation(item.itemId)
                    }
                    StationThumb {
                        visible: item.type === "album"
                        implicitWidth: 32; implicitHeight: 32
                        image: item.cover
                        initials: item.initials
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 1
                        Text {
                            Layout.fillWidth: true
                            text: item.name
                            textFormat: Text.PlainText
                            maximumLineCount: 1
                            elide: Text.ElideRight
                            font: Fonts.system(13)
                            color: root.scene.textColor
                        }
                        Text {
                            visible: item.type === "album"
                            Layout.fillWidth: true
                            text: item.artist
                            textFormat: Text.PlainText
                            maximumLineCount: 1
                            elide: Text.ElideRight
                            font: Fonts.system(11)
                            color: root.scene.secondaryTextColor
                        }
                    }
                    Text {
                        Layout.leftMargin: 8
                        text: item.count
                        textFormat: Text.PlainText
                        font: Fonts.system(11)
                        color: root.scene.secondaryTextColor
                    }
                }
            }
        }
    }
}
