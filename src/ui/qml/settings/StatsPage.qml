pragma ComponentBehavior: Bound
import QtQuick
import Mivaro
import Mivaro.Presenters

// Stats: what the listening record counted in a period, the yearly recap to copy
// or save, and the clear. Cover files are read again each time the page shows.
// Below the period picker the page is made a slice at a time (StatsPageBody), so
// opening it never holds the window for the many frames its rows take to make.
SettingsPageView {
    id: root
    readonly property StatsPagePresenter stats: root.scene.stats
    title: "Stats"
    Component.onCompleted: root.stats.appeared()

    SegmentedPicker {
        objectName: "periodPicker"
        scene: root.scene
        labels: root.stats.periodLabels
        current: root.stats.periodIndex
        segmentName: "period-"
        onChosen: (index) => root.stats.choosePeriod(index)
    }
    Loader {
        objectName: "statsBody"
        width: parent ? parent.width : 0
        asynchronous: true
        // A file of its own: Qt 6.4's Loader refuses a bound inline component.
        Component.onCompleted: setSource("StatsPageBody.qml", { scene: root.scene })
    }
}
