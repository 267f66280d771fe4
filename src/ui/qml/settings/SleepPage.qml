pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Mivaro
import Mivaro.Presenters

// Sleep & Alarm: the sleep timer started or cancelled with one click, and every
// setting of the radio alarm.
SettingsPageView {
    id: root
    readonly property SleepPagePresenter sleep: root.scene.sleep
    title: "Sleep & Alarm"

    SettingsCard {
        scene: root.scene
        title: "Sleep Timer"
        footnote: "The radio fades out over the last 20 seconds, then stops."
        SettingRow {
            scene: root.scene
            symbol: "moon.zzz"
            anchor: "stopAfter"
            title: root.sleep.sleepTitle
            detail: root.sleep.sleepDetail
            Row {
                spacing: 6
                Repeater {
                    model: root.sleep.presets
                    Button {
                        id: preset
                        required property var modelData
                        objectName: "preset" + preset.modelData.minutes
                        // As wide as its label: six buttons share the row with the title.
                        implicitWidth: preset.implicitContentWidth + preset.leftPadding + preset.rightPadding
                        leftPadding: 10; rightPadding: 10
                        text: preset.modelData.label
                        onClicked: root.sleep.startSleep(preset.modelData.minutes)
                    }
                }
                Button {
                    id: cancel
                    objectName: "cancelSleep"
                    implicitWidth: cancel.implicitContentWidth + cancel.leftPadding + cancel.rightPadding
                    leftPadding: 10; rightPadding: 10
                    visible: root.sleep.sleeping
                    text: "Cancel"
                    onClicked: root.sleep.cancelSleep()
                }
            }
        }
    }
    SettingsCard {
        scene: root.scene
        title: "Alarm"
        footnote: "Your computer has to be awake to ring, so leave it open and plugged in. Keep Computer Awake stops it from falling asleep on its own; the screen still turns off."
        SettingRow {
            scene: root.scene
            symbol: "alarm"
            title: "Wake Up to the Radio"
            detail: root.sleep.alarmSummary
            Switch {
                objectName: "alarmOn"
                checked: root.sleep.alarmOn
                onToggled: root.sleep.setAlarmOn(checked)
            }
        }
        SettingDivider { scene: root.scene }
        SettingRow {
            scene: root.scene
            symbol: "clock"
            title: "Time"
            // The hour as the locale's clock counts it, with AM and PM where it has
            // them, before the time or after it as the locale writes them.
            Row {
                spacing: 4
                SegmentedPicker {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.sleep.periodFirst && root.sleep.periodLabels.length > 0
                    scene: root.scene
                    labels: root.sleep.periodLabels
                    current: root.sleep.alarmPeriod
                    segmentName: "alarmPeriod"
                    onChosen: (index) => root.sleep.setAlarmPeriod(index)
                }
                SpinBox {
                    objectName: "alarmHour"
                    from: root.sleep.hourFrom; to: root.sleep.hourTo
                    editable: true
                    value: root.sleep.alarmShownHour
                    textFromValue: (value) => root.sleep.hourText(value)
                    onValueModified: root.sleep.setAlarmShownHour(value)
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: ":"
                    font: Fonts.system(13, SystemFont.Semibold)
                    color: root.scene.textColor
                }
                SpinBox {
                    objectName: "alarmMinute"
                    from: 0; to: 59
                    editable: true
                    value: root.sleep.alarmMinute
                    textFromValue: (value) => root.sleep.minuteText(value)
                    onValueModified: root.sleep.setAlarmClock(root.sleep.alarmHour, value)
                }
                SegmentedPicker {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !root.sleep.periodFirst && root.sleep.periodLabels.length > 0
                    scene: root.scene
                    labels: root.sleep.periodLabels
                    current: root.sleep.alarmPeriod
                    segmentName: "alarmPeriod"
                    onChosen: (index) => root.sleep.setAlarmPeriod(index)
                }
            }
        }
        SettingDivider { scene: root.scene }
        SettingRow {
            scene: root.scene
            symbol: "calendar"
            title: "Days"
            // The week in the locale's order, one round button a day.
            Row {
                objectName: "dayPicker"
                spacing: 4
                Repeater {
                    model: root.sleep.dayButtons
                    AbstractButton {
                        id: day
                        required property var modelData
                        objectName: "day" + day.modelData.day
                        width: 24; height: 24
                        ToolTip.visible: day.hovered
                        ToolTip.text: day.modelData.name
                        onClicked: root.sleep.toggleDay(day.modelData.day)
                        background: Rectangle {
                            radius: 12
                            color: day.modelData.on ? root.scene.accentPink
                                : Qt.rgba(root.scene.textColor.r, root.scene.textColor.g, root.scene.textColor.b, 0.07)
                        }
                        contentItem: Text {
                            text: day.modelData.letter
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            font: Fonts.system(11.5, SystemFont.Semibold)
                            color: day.modelData.on ? "white" : root.scene.textColor
                        }
                    }
                }
            }
        }
        SettingDivider { scene: root.scene }
        SettingRow {
            id: stationRow
            scene: root.scene
            symbol: "radio"
            title: "Station"
            SettingsPicker {
                objectName: "alarmStation"
                maximumWidth: stationRow.trailingRoom
                model: root.sleep.stationOptions
                currentIndex: root.sleep.stationIndex
                onActivated: (index) => root.sleep.chooseStation(index)
            }
        }
        SettingDivider { scene: root.scene }
        SettingRow {
            scene: root.scene
            symbol: "speaker.wave.1"
            title: "Fade In"
            detail: "Starts silent and turns up over a minute."
            Switch {
                objectName: "fadeIn"
                checked: root.sleep.fadeIn
                onToggled: root.sleep.setFadeIn(checked)
            }
        }
        SettingDivider { scene: root.scene }
        SettingRow {
            scene: root.scene
            symbol: "sun.max"
            title: "Keep Computer Awake"
            detail: "While an alarm is set."
            Switch {
                objectName: "keepAwake"
                checked: root.sleep.keepAwake
                onToggled: root.sleep.setKeepAwake(checked)
            }
        }
        SettingDivider { scene: root.scene }
        SettingRow {
            scene: root.scene
            symbol: "play.circle"
            title: "Try It"
            detail: "Rings the alarm now, so you can hear how it wakes you."
            Button {
                objectName: "ringNow"
                text: "Ring Now"
                onClicked: root.sleep.ring()
            }
        }
    }
}
