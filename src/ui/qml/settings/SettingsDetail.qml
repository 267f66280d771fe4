pragma ComponentBehavior: Bound
import QtQuick
import QtQml.Models
import Mivaro.Presenters

// The page the settings window shows beside its sidebar: each page a view in a loader
// of its own, holding it while the scene's page switch shows it or is making it. The
// page the window is made with comes with the window's view; a later one is made a
// slice at a time beside the page shown, which stays until the new one is complete.
Item {
    id: detail
    required property SettingsScene scene
    Component.onCompleted: detail.scene.pages.viewMade()

    // A page held while the page switch shows it or is making it. An Instantiator, not
    // a Loader: Qt 6.4's Loader refuses a bound component, the Instantiator makes it
    // as a Repeater does, and as asynchronously as a Loader.
    component PageLoader: Item {
        id: holder
        required property int page
        required property SettingsScene scene
        property alias view: maker.delegate
        readonly property Item item: maker.made
        readonly property bool wanted: holder.page === holder.scene.pages.shownIndex
                                       || holder.page === holder.scene.pages.makingIndex
        anchors.fill: parent
        visible: holder.page === holder.scene.pages.shownIndex

        Instantiator {
            id: maker
            property Item made: null
            model: holder.wanted ? 1 : 0
            onObjectAdded: (index, object) => {
                const page = object as Item
                page.parent = holder
                page.anchors.fill = holder
                maker.made = page
                holder.scene.pages.made(holder.page)
            }
            onObjectRemoved: maker.made = null
            // The first page is made with the view; every later one in slices.
            Component.onCompleted: maker.asynchronous = true
        }
    }

    PageLoader { page: 0; scene: detail.scene; view: GeneralPage { scene: detail.scene } }
    PageLoader { page: 1; scene: detail.scene; view: StationsPage { scene: detail.scene } }
    PageLoader { page: 2; scene: detail.scene; view: DialsPage { scene: detail.scene } }
    PageLoader { page: 3; scene: detail.scene; view: StatsPage { scene: detail.scene } }
    PageLoader { page: 4; scene: detail.scene; view: SleepPage { scene: detail.scene } }
    PageLoader { page: 5; scene: detail.scene; view: SoundPage { scene: detail.scene } }
    PageLoader { page: 6; scene: detail.scene; view: KeyboardPage { scene: detail.scene } }
    PageLoader { page: 7; scene: detail.scene; view: ShortcutsPage { scene: detail.scene } }
    PageLoader { page: 8; scene: detail.scene; view: LookPage { scene: detail.scene } }
    PageLoader { page: 9; scene: detail.scene; view: MenuBarPage { scene: detail.scene } }
    PageLoader { page: 10; scene: detail.scene; view: FullScreenPage { scene: detail.scene } }
}
