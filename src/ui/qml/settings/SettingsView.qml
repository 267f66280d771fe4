pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Mivaro
import Mivaro.Presenters

// The settings window: the search field and the pages (or the search's
// results) in the sidebar, the chosen page beside them.
Pane {
    id: root
    required property SettingsScene scene
    readonly property SettingsModel model: root.scene.model

    padding: 0
    implicitWidth: 780
    implicitHeight: 540
    palette.window: root.scene.windowColor
    palette.base: root.scene.baseColor
    palette.button: root.scene.baseColor
    palette.highlightedText: "white"
    palette.mid: root.scene.secondaryTextColor
    palette.toolTipBase: root.scene.toolTipColor
    palette.toolTipText: root.scene.toolTipTextColor
    // Texts and lit parts per group: a disabled control's are fainter and unlit,
    // plainly not operable.
    palette.active.windowText: root.scene.textColor
    palette.inactive.windowText: root.scene.textColor
    palette.disabled.windowText: root.scene.disabledTextColor
    palette.active.text: root.scene.textColor
    palette.inactive.text: root.scene.textColor
    palette.disabled.text: root.scene.disabledTextColor
    palette.active.buttonText: root.scene.textColor
    palette.inactive.buttonText: root.scene.textColor
    palette.disabled.buttonText: root.scene.disabledTextColor
    palette.active.highlight: root.scene.accentPink
    palette.inactive.highlight: root.scene.accentPink
    palette.disabled.highlight: root.scene.disabledAccent
    palette.active.placeholderText: root.scene.secondaryTextColor
    palette.inactive.placeholderText: root.scene.secondaryTextColor
    palette.disabled.placeholderText: root.scene.disabledTextColor
    background: Rectangle { color: root.scene.windowColor }

    Rectangle {
        id: sidebar
        width: 220
        height: parent.height
        color: root.scene.sidebarColor

        TextField {
            id: search
            objectName: "search"
            x: 12; y: 12
            width: parent.width - 24
            placeholderText: "Search Settings"
            text: root.model.query
            onTextEdited: root.model.query = text
            onAccepted: root.model.submitSearch()
            Keys.onDownPressed: results.step(1)
            Keys.onUpPressed: results.step(-1)
        }

        ListView {
            id: pages
            objectName: "pages"
            visible: !root.model.searching
            anchors { top: search.bottom; topMargin: 8; left: parent.left; right: parent.right; bottom: parent.bottom }
            clip: true
            model: root.scene.sidebar
            delegate: Column {
                id: pageRow
                required property var modelData
                width: ListView.view.width
                Text {
                    visible: pageRow.modelData.heading !== ""
                    leftPadding: 16; topPadding: 10; bottomPadding: 4
                    text: pageRow.modelData.heading
                    textFormat: Text.PlainText
                    font: Fonts.system(11, SystemFont.Semibold)
                    color: root.scene.secondaryTextColor
                }
                SidebarRow {
                    objectName: "page-" + pageRow.modelData.page
                    width: parent.width
                    scene: root.scene
                    symbol: pageRow.modelData.symbol
                    title: pageRow.modelData.title
                    selected: root.model.page === pageRow.modelData.page
                    onChosen: root.model.page = pageRow.modelData.page
                }
            }
        }
        ListView {
            id: results
            objectName: "results"
            visible: root.model.searching && count > 0
            anchors { top: search.bottom; topMargin: 8; left: parent.left; right: parent.right; bottom: parent.bottom }
            clip: true
            model: root.model.results
            keyNavigationEnabled: false
            // The row after (1) or before (-1) the one picked, picked and in view.
            function step(by) {
                results.positionViewAtIndex(root.model.stepPick(by), ListView.Contain)
            }
            Keys.onDownPressed: results.step(1)
            Keys.onUpPressed: results.step(-1)
            delegate: SidebarRow {
                required property var modelData
                objectName: "result-" + modelData.id
                width: ListView.view.width
                scene: root.scene
                symbol: modelData.symbol
                title: modelData.title
                subtitle: modelData.pageTitle
                help: modelData.detail
                selected: root.model.picked === modelData.id
                onChosen: {
                    results.forceActiveFocus()
                    root.model.pick(modelData.id)
                }
            }
        }

        Text {
            objectName: "noResults"
            visible: root.model.searching && results.count === 0
            anchors { top: search.bottom; topMargin: 40; left: parent.left; right: parent.right }
            leftPadding: 12; rightPadding: 12
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            // At most two lines: the query is cut in its middle to fit them.
            maximumLineCount: root.model.noResultsLines
            elide: Text.ElideRight
            text: visible ? root.model.noResultsTextFitting(root.model.query, font, width - leftPadding - rightPadding)
                          : ""
            textFormat: Text.PlainText
            font: Fonts.system(14, SystemFont.Semibold)
            color: root.scene.secondaryTextColor
        }
    }

    SettingsDetail {
        objectName: "detail"
        anchors { left: sidebar.right; right: parent.right; top: parent.top; bottom: parent.bottom }
        scene: root.scene
    }
}
