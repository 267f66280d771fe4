pragma ComponentBehavior: Bound
import QtQuick
import Mivaro.Presenters

// The page the settings window shows beside its sidebar: each page a typed view,
// made while the model's page index names it (a Repeater of none or one: Qt
// 6.4's Loader refuses bound components).
Item {
    id: detail
    required property SettingsScene scene
    readonly property int shown: detail.scene.model.pageIndex

    Repeater { model: detail.shown === 0 ? 1 : 0; GeneralPage { anchors.fill: parent; scene: detail.scene } }
    Repeater { model: detail.shown === 1 ? 1 : 0; StationsPage { anchors.fill: parent; scene: detail.scene } }
    Repeater { model: detail.shown === 2 ? 1 : 0; DialsPage { anchors.fill: parent; scene: detail.scene } }
    Repeater { model: detail.shown === 3 ? 1 : 0; StatsPage { anchors.fill: parent; scene: detail.scene } }
    Repeater { model: detail.shown === 4 ? 1 : 0; SleepPage { anchors.fill: parent; scene: detail.scene } }
    Repeater { model: detail.shown === 5 ? 1 : 0; SoundPage { anchors.fill: parent; scene: detail.scene } }
    Repeater { model: detail.shown === 6 ? 1 : 0; KeyboardPage { anchors.fill: parent; scene: detail.scene } }
    Repeater { model: detail.shown === 7 ? 1 : 0; ShortcutsPage { anchors.fill: parent; scene: detail.scene } }
    Repeater { model: detail.shown === 8 ? 1 : 0; LookPage { anchors.fill: parent; scene: detail.scene } }
    Repeater { model: detail.shown === 9 ? 1 : 0; MenuBarPage { anchors.fill: parent; scene: detail.scene } }
    Repeater { model: detail.shown === 10 ? 1 : 0; FullScreenPage { anchors.fill: parent; scene: detail.scene } }
}
