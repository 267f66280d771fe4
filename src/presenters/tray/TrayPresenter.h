#pragma once

#include "PillMotion.h"
#include "TrayMenuItem.h"

#include "platform/time/Scheduler.h"
#include "platform/process/SystemVersion.h"
#include "presenters/SettingsPage.h"

#include <QColor>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class Appearance;
class PlayerOptions;
class Lineup;
class MusicState;
class Radio;
class SleepAlarm;
class Tuner;

// What the tray's menus and clicks ask of the application. Unset ones do nothing
// (and the panel counts as not shown).
struct TrayMenuActions {
    // The panel is visible and not hiding.
    std::function<bool()> panelShown;
    std::function<void()> showPanel;
    std::function<void()> hidePanel;
    // The settings window at a page, or at the page it showed last.
    std::function<void(std::optional<SettingsPage>)> openSettings;
    std::function<void()> openCustomColors;
    std::function<void()> openGlassAccent;
    std::function<void()> quit;
};

// What the tray shows of the radio, without a window: the icon's face and its
// tooltip, refreshed on the next turn of the main loop after a change of anything
// the last refresh read; the live pill's states (out, waiting before it rolls up,
// rolling up) on the shared scheduler and its motion; and the status menu's
// outline as plain values, each item carrying what choosing it does. Main thread
// only.
class TrayPresenter : public QObject {
    Q_OBJECT

public:
    // `iconPlace` tells where the tray shows the icon now (empty when unknown).
    TrayPresenter(Radio& radio, SleepAlarm& sleep, Appearance& look, TrayMenuActions actions,
                  std::function<QRect()> iconPlace, QObject* parent = nullptr);
    ~TrayPresenter() override;

    // The icon's face: the live dot while the radio plays, the desktop's ink, the
    // glow while the hidden-icon tip points at it.
    struct IconFace {
        bool live = false;
        bool dark = false;
        bool glow = false;
        // The ink the tray asks for; none: the desktop's, after `dark`.
        std::optional<QColor> ink;
        bool operator==(const IconFace&) const = default;
    };
    IconFace iconFace() const { return m_face; }
    // The glow behind the icon while the hidden-icon tip points at it; the face
    // changes with the next refresh, as with any other change.
    void setIconGlow(bool glow);
    bool iconGlows() const { return m_glow; }
    // The colour the tray asks its icons to draw in (it knows the bar's colour,
    // which the desktop's scheme may not); none: the desktop's ink. The face
    // changes with the next refresh.
    void setTrayInk(std::optional<QColor> ink);

    // "Mivaro" while the radio is off; else the station under the needle, and on
    // a second line the song and its artist while one is known. Where no pill can
    // show (the tray tells no place) the second line is the pill's text while the
    // pill is wanted.
    QString toolTipText() const;

    // Every change signal of what a refresh reads in the radio's and look's present
    // state: the refresh re-arms on exactly these.
    struct Tracked {
        std::vector<void (Tuner::*)()> tuner;
        std::vector<void (MusicState::*)()> music;
        std::vector<void (Lineup::*)()> lineup;
        std::vector<void (Appearance::*)()> look;
        std::vector<void (PlayerOptions::*)()> player;
    };
    static Tracked trackedSignals(const Tuner& tuner);
    // How many refreshes ran (tests count them).
    int refreshes() const { return m_refreshes; }

    // The live pill. Out while a station is audibly on air; when it stops being
    // wanted with the radio still on it waits before rolling up, and with the
    // radio off it rolls up at once. Out stays true while it rolls up.
    bool pillWanted() const;
    bool pillOut() const { return m_pillOut; }
    bool pillRollingUp() const { return m_pillRollingUp; }
    bool rollUpWaiting() const { return m_rollUpWait != 0; }
    // Raised by every roll-out and roll-up: a delayed completion acts only if it
    // is still the latest.
    int pillTurn() const { return m_pillTurn; }
    const PillMotion& pillMotion() const { return m_pillMotion; }
    // Where the pill's window stands now; none when the tray tells no usable place.
    std::optional<QRect> pillPlace() const;
    // Where its window shows: none while a menu of the application is open, as the
    // pill stands above every window and would cover it.
    std::optional<QRect> pillWindowPlace() const { return m_menuOpen ? std::nullopt : pillPlace(); }
    void setMenuOpen(bool open);
    // Whether the redesigned system face applies (the pill grows from its left end,
    // with a slower spring); the system's answer unless a test sets it.
    void setLiquidGlass(bool liquidGlass) { m_liquidGlass = liquidGlass; }

    // The status menu: with the cover section of the station under the needle
    // (the player's context menu), without Quit (the taskbar's launcher). Its items
    // act while this presenter exists.
    QList<TrayMenuItem> statusMenu(bool includeCover, bool forDock);

    // The panel shown or hidden, as a click on the icon or the pill asks.
    void togglePanel();

    static constexpr double rollUpWaitSeconds = 2.5;

Q_SIGNALS:
    // A refresh ran: the icon's face and the tooltip may have changed.
    void refreshed();
    // The pill's states or motion changed.
    void pillChanged();

private:
    void refresh();
    void changed();
    void rollOutPill();
    void rollUpPill();
    void cancelRollUpWait();
    void addCoverSection(QList<TrayMenuItem>& menu);
    void addNowPlaying(QList<TrayMenuItem>& menu);
    void addStations(QList<TrayMenuItem>& menu);
    void addDialSubmenu(QList<TrayMenuItem>& menu);
    void addSleepSubmenu(QList<TrayMenuItem>& menu);
    void addThemeSection(QList<TrayMenuItem>& menu);
    // A handler that runs with this presenter while it exists.
    std::function<void()> withSelf(std::function<void(TrayPresenter&)> action);

    Radio& m_radio;
    SleepAlarm& m_sleep;
    Appearance& m_look;
    TrayMenuActions m_actions;
    std::function<QRect()> m_iconPlace;
    std::vector<QMetaObject::Connection> m_tracking;
    bool m_pending = false;
    IconFace m_face;
    bool m_glow = false;
    std::optional<QColor> m_trayInk;
    int m_refreshes = 0;

    bool m_pillOut = false;
    bool m_menuOpen = false;
    bool m_pillRollingUp = false;
    TimerId m_rollUpWait = 0;
    int m_pillTurn = 0;
    PillMotion m_pillMotion;
    bool m_liquidGlass = SystemVersion::hasLiquidGlass();
};
