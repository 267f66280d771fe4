pragma ComponentBehavior: Bound
import QtQuick
import Mivaro.Presenters

// The page the settings window shows beside its sidebar: each page a view in a loader
// of its own, holding it while the scene's page switch shows it or is making it. The
// page the window is made with comes with the window's view; a later one is made a
// slice at a time beside the page shown, which stays until the new one is complete.
// (Pages by file: Qt 6.4's Loader refuses bound inline components.)
Item {
    id: detail
    required property SettingsScene scene
    Component.onCompleted: detail.scene.pages.viewMade()

    component PageLoader: Loader {
        id: loader
        required property int page
        required property string view
        required property SettingsScene scene
        readonly property bool wanted: loader.page === loader.scene.pages.shownIndex
                                       || loader.page === loader.scene.pages.makingIndex
        anchors.fill: parent
        visible: loader.page === loader.scene.pages.shownIndex
        // The page is held: asked of the loader and not let go since.
        property bool holding: false
        function follow() {
            if (loader.wanted === loader.holding)
                return
            loader.holding = loader.wanted
            if (loader.holding)
                loader.setSource(loader.view, { scene: loader.scene })
            else
                loader.source = ""
        }
        onWantedChanged: loader.follow()
        onLoaded: loader.scene.pages.made(loader.page)
        // The first page is made with the view; every later one in slices.
        Component.onCompleted: {
            loader.follow()
            loader.asynchronous = true
        }
    }

    PageLoader { page: 0; view: "GeneralPage.qml"; scene: detail.scene }
    PageLoader { page: 1; view: "StationsPage.qml"; scene: detail.scene }
    PageLoader { page: 2; view: "DialsPage.qml"; scene: detail.scene }
    PageLoader { page: 3; view: "StatsPage.qml"; scene: detail.scene }
    PageLoader { page: 4; view: "SleepPage.qml"; scene: detail.scene }
    PageLoader { page: 5; view: "SoundPage.qml"; scene: detail.scene }
    PageLoader { page: 6; view: "KeyboardPage.qml"; scene: detail.scene }
    PageLoader { page: 7; view: "ShortcutsPage.qml"; scene: detail.scene }
    PageLoader { page: 8; view: "LookPage.qml"; scene: detail.scene }
    PageLoader { page: 9; view: "MenuBarPage.qml"; scene: detail.scene }
    PageLoader { page: 10; view: "FullScreenPage.qml"; scene: detail.scene }
}
