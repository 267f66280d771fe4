pragma ComponentBehavior: Bound
import QtQuick
import Mivaro
import Mivaro.Presenters

// The bottom bar: the dial switcher with its list, the widgets button and the logo
// on the left and right; the transport pill centred, the volume bar and shuffle
// beside it.
Item {
    id: bottomBar
    required property FullScreenBarPresenter bar
    required property bool reduceMotion
    required property real k

    Item {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 72 * bottomBar.k
        anchors.rightMargin: 72 * bottomBar.k
        anchors.bottomMargin: 44 * bottomBar.k
        height: 88 * bottomBar.k

        Row {
            id: leftGroup
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 18 * bottomBar.k

            GlassPill {
                id: switcher
                objectName: "dialSwitcher"
                visible: bottomBar.bar.switcher.shown
                k: bottomBar.k
                material: bottomBar.bar.glassMaterial
                width: visible ? switcherRow.width + 42 * bottomBar.k : 0
                height: 52 * bottomBar.k
                Row {
                    id: switcherRow
                    x: 20 * bottomBar.k
                    height: parent.height
                    spacing: 10 * bottomBar.k
                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "dial.medium"
                        size: 20 * bottomBar.k
                        weight: SystemFont.Semibold
                        color: Qt.rgba(1, 1, 1, 0.92)
                    }
                    Text {
                        objectName: "dialName"
                        anchors.verticalCenter: parent.verticalCenter
                        width: bottomBar.bar.switcher.nameClipped ? 340 * bottomBar.k : implicitWidth
                        text: bottomBar.bar.switcher.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font: Fonts.system(21 * bottomBar.k, SystemFont.Semibold)
                        color: Qt.rgba(1, 1, 1, 0.92)
                    }
                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "chevron.up"
                        size: 14 * bottomBar.k
                        weight: SystemFont.Bold
                        color: Qt.rgba(1, 1, 1, 0.92)
                        rotation: bottomBar.bar.switcher.open ? 180 : 0
                        // Under Reduce Motion it turns at once, as the list only fades.
                        Behavior on rotation {
                            enabled: !bottomBar.reduceMotion
                            NumberAnimation { duration: 200; easing.type: Easing.OutQuad }
                        }
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: bottomBar.bar.switcher.toggle()
                    Help { text: bottomBar.bar.switcher.help }
                }
            }
            Item {
                visible: bottomBar.bar.switcher.shown
                width: visible ? 12 * bottomBar.k : 0
                height: 1
            }
            GlassPill {
                objectName: "widgetsButton"
                k: bottomBar.k
                material: bottomBar.bar.glassMaterial
                width: bottomBar.bar.switcher.compactWidgets ? 52 * bottomBar.k : widgetsRow.width + 42 * bottomBar.k
                height: 52 * bottomBar.k
                Row {
                    id: widgetsRow
                    anchors.centerIn: parent
                    height: parent.height
                    spacing: 10 * bottomBar.k
                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "square.grid.2x2"
                        size: 19 * bottomBar.k
                        weight: SystemFont.Semibold
                        color: Qt.rgba(1, 1, 1, 0.92)
                    }
                    Text {
                        visible: !bottomBar.bar.switcher.compactWidgets
                        anchors.verticalCenter: parent.verticalCenter
                        text: bottomBar.bar.widgetsText
                        font: Fonts.system(21 * bottomBar.k, SystemFont.Semibold)
                        color: Qt.rgba(1, 1, 1, 0.92)
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: bottomBar.bar.editWidgets()
                    Accessible.name: bottomBar.bar.widgetsText
                    Help { text: bottomBar.bar.widgetsHelp }
                }
            }
        }

        Row {
            objectName: "logo"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 18 * bottomBar.k
            height: 52 * bottomBar.k
            spacing: 2 * bottomBar.k
            opacity: 0.8
            Text {
                id: miva
                anchors.baseline: parent.bottom
                anchors.baselineOffset: -14 * bottomBar.k
                text: "MIVA"
                font: Fonts.system(30 * bottomBar.k, SystemFont.Black, true)
                color: "white"
            }
            Text {
                anchors.baseline: miva.baseline
                text: "ro"
                font: Fonts.logoScript(36 * bottomBar.k)
                color: bottomBar.bar.accent
            }
        }

        GlassPill {
            id: transport
            objectName: "transportPill"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            k: bottomBar.k
            material: bottomBar.bar.glassMaterial
            width: keys.width + 28 * bottomBar.k
            height: 88 * bottomBar.k
            Row {
                id: keys
                anchors.centerIn: parent
                spacing: 14 * bottomBar.k
                FullScreenControlSymbol {
                    objectName: "previousKey"
                    anchors.verticalCenter: parent.verticalCenter
                    bar: bottomBar.bar
                    symbol: "chevron.left"
                    help: bottomBar.bar.previousHelp
                    k: bottomBar.k
                    onClicked: bottomBar.bar.previousStation()
                }
                FullScreenKey {
                    anchors.verticalCenter: parent.verticalCenter
                    bar: bottomBar.bar
                    k: bottomBar.k
                    onClicked: bottomBar.bar.playStop()
                }
                FullScreenControlSymbol {
                    objectName: "nextKey"
                    anchors.verticalCenter: parent.verticalCenter
                    bar: bottomBar.bar
                    symbol: "chevron.right"
                    help: bottomBar.bar.nextHelp
                    k: bottomBar.k
                    onClicked: bottomBar.bar.nextStation()
                }
            }
        }
        Row {
            anchors.left: transport.right
            anchors.leftMargin: 14 * bottomBar.k
            anchors.verticalCenter: transport.verticalCenter
            spacing: 14 * bottomBar.k
            FullScreenVolumeBar {
                bar: bottomBar.bar
                k: bottomBar.k
            }
            GlassPill {
                objectName: "shuffleButton"
                k: bottomBar.k
                material: bottomBar.bar.glassMaterial
                width: 52 * bottomBar.k
                height: 52 * bottomBar.k
                Symbol {
                    anchors.centerIn: parent
                    name: "shuffle"
                    size: 21 * bottomBar.k
                    weight: SystemFont.Bold
                    color: bottomBar.bar.shuffle ? bottomBar.bar.accent : Qt.rgba(1, 1, 1, 0.92)
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: mouse => {
                        if (bottomBar.bar.inCircle(mouse.x, mouse.y, parent.width))
                            bottomBar.bar.toggleShuffle()
                    }
                    Help { text: bottomBar.bar.shuffleHelp }
                }
            }
        }
    }

    // The list of dials, 12k above the switcher.
    Rectangle {
        id: list
        objectName: "dialList"
        x: row.x + leftGroup.x
        y: row.y + leftGroup.y + leftGroup.height - 64 * bottomBar.k - height + (bottomBar.bar.switcher.open || bottomBar.reduceMotion ? 0 : 10 * bottomBar.k)
        width: rows.width + 16 * bottomBar.k
        height: rows.height + 16 * bottomBar.k
        radius: 22 * bottomBar.k
        color: bottomBar.bar.glassMaterial
        opacity: bottomBar.bar.switcher.open ? 1 : 0
        visible: bottomBar.bar.switcher.open || opacity > 0
        enabled: bottomBar.bar.switcher.open
        Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.OutQuad } }
        Behavior on y {
            enabled: !bottomBar.reduceMotion
            NumberAnimation { duration: 200; easing.type: Easing.OutQuad }
        }
        Rectangle {
            anchors.fill: parent
            radius: list.radius
            color: Qt.rgba(1, 1, 1, 0.1)
            border.color: Qt.rgba(1, 1, 1, 0.24)
            border.width: 1.5 * bottomBar.k
        }
        Column {
            id: rows
            x: 8 * bottomBar.k
            y: 8 * bottomBar.k
            spacing: 2 * bottomBar.k
            Repeater {
                model: bottomBar.bar.switcher.dials
                Rectangle {
                    id: dialRow
                    required property var modelData
                    objectName: "dialRow_" + dialRow.modelData.id
                    width: Math.min((bottomBar.bar.switcher.listWidth - 16) * bottomBar.k,
                                    Math.max(220 * bottomBar.k, rowContent.implicitWidth + 36 * bottomBar.k))
                    height: Math.max(46 * bottomBar.k, rowContent.implicitHeight)
                    radius: 14 * bottomBar.k
                    color: Qt.rgba(1, 1, 1, rowMouse.pressed ? 0.22 : rowMouse.containsMouse ? 0.14 : 0)
                    Row {
                        id: rowContent
                        x: 18 * bottomBar.k
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 12 * bottomBar.k
                        Symbol {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "checkmark"
                            size: 17 * bottomBar.k
                            weight: SystemFont.Bold
                            color: "white"
                            opacity: dialRow.modelData.current ? 1 : 0
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            // Within the list's width: the check mark, the gaps and the margins.
                            width: Math.min(implicitWidth, (bottomBar.bar.switcher.listWidth - 16 - 36 - 17 - 12) * bottomBar.k)
                            text: dialRow.modelData.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font: Fonts.system(21 * bottomBar.k, dialRow.modelData.current ? SystemFont.Bold : SystemFont.Medium)
                            color: "white"
                        }
                    }
                    MouseArea {
                        id: rowMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: bottomBar.bar.switcher.choose(dialRow.modelData.id)
                    }
                }
            }
        }
    }
}
