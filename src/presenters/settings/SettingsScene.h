#pragma once

#include "SettingsActions.h"
#include "SettingsModel.h"
#include "SettingsPageSwitch.h"
#include "DialsPagePresenter.h"
#include "LookPagePresenter.h"
#include "FullScreenPagePresenter.h"
#include "GeneralPagePresenter.h"
#include "KeyboardShortcut.h"
#include "MenuBarPagePresenter.h"
#include "ShortcutsPagePresenter.h"
#include "SleepPagePresenter.h"
#include "SoundPagePresenter.h"
#include "StatsPagePresenter.h"
#include "StationsPagePresenter.h"
#include "stats/ListeningStats.h"

#include <QColor>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class Appearance;
class Defaults;
class PlayerWindowState;
class Radio;
class SleepAlarm;

// What the settings window's views show: the sidebar, the model, the pages'
// presenters and the window's palette, light or dark as the desktop is. Made
// with the window and kept with it.
class SettingsScene : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the settings window")
    Q_PROPERTY(SettingsModel* model READ model CONSTANT)
    // The page the detail shows and the one it is making.
    Q_PROPERTY(SettingsPageSwitch* pages READ pages CONSTANT)
    Q_PROPERTY(GeneralPagePresenter* general READ general CONSTANT)
    Q_PROPERTY(ShortcutsPagePresenter* shortcuts READ shortcuts CONSTANT)
    Q_PROPERTY(MenuBarPagePresenter* menuBar READ menuBar CONSTANT)
    Q_PROPERTY(DialsPagePresenter* dials READ dials CONSTANT)
    Q_PROPERTY(LookPagePresenter* look READ look CONSTANT)
    Q_PROPERTY(SleepPagePresenter* sleep READ sleep CONSTANT)
    Q_PROPERTY(SoundPagePresenter* sound READ sound CONSTANT)
    Q_PROPERTY(StatsPagePresenter* stats READ stats CONSTANT)
    Q_PROPERTY(FullScreenPagePresenter* fullScreen READ fullScreen CONSTANT)
    Q_PROPERTY(StationsPagePresenter* stations READ stations CONSTANT)
    // Rows of the Keyboard page: description and combinations (lists of caps).
    Q_PROPERTY(QVariantList keys READ keys CONSTANT)
    // The sidebar's rows in order: heading (on a group's first row, else ""), page, title, symbol.
    Q_PROPERTY(QVariantList sidebar READ sidebar CONSTANT)
    Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)
    Q_PROPERTY(QColor windowColor READ windowColor NOTIFY darkChanged)
    Q_PROPERTY(QColor sidebarColor READ sidebarColor NOTIFY darkChanged)
    Q_PROPERTY(QColor textColor READ textColor NOTIFY darkChanged)
    Q_PROPERTY(QColor secondaryTextColor READ secondaryTextColor NOTIFY darkChanged)
    Q_PROPERTY(QColor baseColor READ baseColor NOTIFY darkChanged)
    // A tooltip's: the desktop's by day, the page's base and text by night, as the
    // tooltips outside the window have them.
    Q_PROPERTY(QColor toolTipColor READ toolTipColor NOTIFY darkChanged)
    Q_PROPERTY(QColor toolTipTextColor READ toolTipTextColor NOTIFY darkChanged)
    Q_PROPERTY(QColor accentPink READ accentPink CONSTANT)
    Q_PROPERTY(QColor adaptivePink READ adaptivePink NOTIFY darkChanged)
    // A disabled control's text and lit parts: fainter than any enabled one.
    Q_PROPERTY(QColor disabledTextColor READ disabledTextColor NOTIFY darkChanged)
    Q_PROPERTY(QColor disabledAccent READ disabledAccent NOTIFY darkChanged)
    // A segmented picker: the track, and the chosen segment raised on it (lighter).
    Q_PROPERTY(QColor segmentTrackColor READ segmentTrackColor NOTIFY darkChanged)
    Q_PROPERTY(QColor segmentChosenColor READ segmentChosenColor NOTIFY darkChanged)
    Q_PROPERTY(QColor segmentShadowColor READ segmentShadowColor NOTIFY darkChanged)
    Q_PROPERTY(ListeningStats::Period statsPeriod READ statsPeriod WRITE setStatsPeriod NOTIFY statsPeriodChanged)

public:
    SettingsScene(Radio& radio, const PlayerWindowState& window, SettingsModel& model, SettingsActions actions,
                  Appearance& appearance, Defaults& defaults, SleepAlarm& sleep, ListeningStats& stats, QObject* parent = nullptr);

    SettingsModel* model() const { return &m_model; }
    SettingsPageSwitch* pages() { return &m_pages; }
    GeneralPagePresenter* general() { return &m_general; }
    ShortcutsPagePresenter* shortcuts() { return &m_shortcuts; }
    MenuBarPagePresenter* menuBar() { return &m_trayMenus; }
    DialsPagePresenter* dials() { return &m_dials; }
    LookPagePresenter* look() { return &m_look; }
    SleepPagePresenter* sleep() { return &m_sleep; }
    SoundPagePresenter* sound() { return &m_sound; }
    StatsPagePresenter* stats() { return &m_stats; }
    FullScreenPagePresenter* fullScreen() { return &m_fullScreen; }
    StationsPagePresenter* stations() { return &m_stations; }
    QVariantList keys() const;
    QVariantList sidebar() const;

    bool dark() const;
    QColor windowColor() const;
    QColor sidebarColor() const;
    QColor textColor() const;
    QColor secondaryTextColor() const;
    QColor baseColor() const;
    QColor toolTipColor() const;
    QColor toolTipTextColor() const;
    static QColor accentPink();
    QColor adaptivePink() const;
    QColor disabledTextColor() const;
    QColor disabledAccent() const;
    QColor segmentTrackColor() const;
    QColor segmentChosenColor() const;
    QColor segmentShadowColor() const;

    // The window is on screen (not while it is drawn unseen ahead): the Stats page
    // follows the playing song only while it shows there.
    void setWindowShown(bool shown);

    // The Stats page's period, kept across page switches and closings.
    ListeningStats::Period statsPeriod() const { return m_stats.period(); }
    void setStatsPeriod(ListeningStats::Period period);

Q_SIGNALS:
    void darkChanged();
    void statsPeriodChanged();

private:
    void followStatsOnScreen();

    SettingsModel& m_model;
    Appearance& m_appearance;
    SettingsPageSwitch m_pages;
    GeneralPagePresenter m_general;
    ShortcutsPagePresenter m_shortcuts;
    MenuBarPagePresenter m_trayMenus;
    DialsPagePresenter m_dials;
    LookPagePresenter m_look;
    SleepPagePresenter m_sleep;
    SoundPagePresenter m_sound;
    StatsPagePresenter m_stats;
    FullScreenPagePresenter m_fullScreen;
    StationsPagePresenter m_stations;
    bool m_windowShown = false;
};
