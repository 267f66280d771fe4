#pragma once

#include "PillMotion.h"
#include "TrayIcon.h"

#include "platform/Scheduler.h"
#include "platform/SystemVersion.h"
#include "presenters/settings/SettingsPage.h"

#include <QImage>
#include <QMetaObject>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

class Appearance;
class LivePillWindow;
class QMenu;
class QWidget;
class Radio;
class SleepAlarm;

// What the tray's menus and clicks ask of the application. Unset ones do nothing
// (and the panel counts as not shown).
struct MenuBarActions {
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

// The application's icon in the tray and its station menu. The icon (the radio
// in one colour for a dark or light desktop, with a red dot while the radio
// plays) and its tooltip follow the radio: after a change of anything the last
// refresh read, one refresh runs on the next turn of the main loop. A left click
// shows or hides the player, a middle click turns the radio off, a right click
// (or Meta with a left click) opens the status menu. Main thread only.
class MenuBar : public QObject {
    Q_OBJECT

public:
    MenuBar(Radio& radio, SleepAlarm& sleep, Appearance& look, TrayIcon& tray, MenuBarActions actions,
            QObject* parent = nullptr);
    ~MenuBar() override;

    // A new status menu: with the cover section of the station under the needle
    // (the player's context menu), without Quit (the taskbar's launcher).
    QMenu* buildStatusMenu(bool includeCover, bool forDock, QWidget* parent = nullptr);
    // Replaces the menu's content with a fresh status menu's.
    void fillStatusMenu(QMenu& menu, bool includeCover, bool forDock);
    // The menu kept on the tray, refilled each time it opens.
    QMenu* trayMenu() const { return m_trayMenu.get(); }

    // "Mivaro" while the radio is off; else the station under the needle, and on
    // a second line the song and its artist while one is known. Where no pill can
    // show (the tray tells no place) the second line is the pill's text while the
    // pill is wanted.
    QString toolTipText() const;
    // The tooltip as the tray takes it: rich text with every character shown as it is.
    static QString toolTipMarkup(const QString& text);
    // The icon's picture: the radio in the desktop's ink, and the live dot; with
    // `glow` on a soft white capsule (at most 24 pixels tall) behind the radio.
    static QImage iconImage(bool live, bool dark, int side, qreal devicePixelRatio = 1.0, bool glow = false);
    // The glow behind the icon while the hidden-icon tip points at it: drawn into
    // the icon's own picture, as nothing can stand behind another program's icon.
    void setIconGlow(bool glow);
    bool iconGlows() const { return m_glow; }
    // A sleep preset's title: "15 Minutes", "1 Hour", "1 h 30 min".
    static QString presetTitle(int minutes);

    // Every change signal of what a refresh reads in the radio's and look's present
    // state: the refresh re-arms on exactly these.
    struct Tracked {
        std::vector<void (Radio::*)()> radio;
        std::vector<void (Appearance::*)()> look;
    };
    static Tracked trackedSignals(const Radio& radio);

    void clicked(TrayIcon::Click click, Qt::KeyboardModifiers modifiers);
    // A click on the pill's window, x points from its left edge: within the stop
    // control's reach it turns the radio off while the pill is wanted, elsewhere it
    // toggles the panel; a right click (or Meta with a left click) opens the menu.
    void pillClicked(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, double x);
    // How many refreshes ran (tests count them).
    int refreshes() const { return m_refreshes; }

    // The live pill. Out while a station is audibly on air; when it stops being
    // wanted with the radio still on it waits before rolling up, and with the
    // radio off it rolls up at once. Out stays true while it rolls up.
    bool pillOut() const { return m_pillOut; }
    bool pillRollingUp() const { return m_pillRollingUp; }
    bool rollUpWaiting() const { return m_rollUpWait != 0; }
    // Raised by every roll-out and roll-up: a delayed completion acts only if it
    // is still the latest.
    int pillTurn() const { return m_pillTurn; }
    const PillMotion& pillMotion() const { return m_pillMotion; }
    // The pill's window beside the icon: made when the pill first rolls out where
    // the tray tells the icon's place; shown while the pill is out there.
    LivePillWindow* pillWindow() const { return m_pill.get(); }
    // Where the pill's window stands now; none when the tray tells no usable place.
    std::optional<QRect> pillPlace() const;
    // The debug log's look at the icon every few seconds, and with MIVARO_SNAP set
    // (the radio on) the pill drawn to that PNG file.
    void snapshotLivePill();
    // Whether the redesigned system face applies (the pill grows from its left end,
    // with a slower spring); the system's answer unless a test sets it.
    void setLiquidGlass(bool liquidGlass) { m_liquidGlass = liquidGlass; }

    static constexpr double rollUpWaitSeconds = 2.5;
    // While the pill is out, its window looks for the icon at this interval.
    static constexpr double pillPollSeconds = 1;
    static constexpr double snapshotSeconds = 3;

Q_SIGNALS:
    // The pill's states or motion changed.
    void pillChanged();

private:
    void refresh();
    void changed();
    void togglePanel();
    void rollOutPill();
    void rollUpPill();
    void cancelRollUpWait();
    // Shows the pill's window where the icon is, or hides it.
    void placePill();
    void logPlacement();
    void addCoverSection(QMenu& menu);
    void addNowPlaying(QMenu& menu);
    void addStations(QMenu& menu);
    void addDialSubmenu(QMenu& menu);
    void addSleepSubmenu(QMenu& menu);
    void addThemeSection(QMenu& menu);
    // A handler that runs with this menu bar while it exists.
    std::function<void()> withSelf(std::function<void(MenuBar&)> action);

    Radio& m_radio;
    SleepAlarm& m_sleep;
    Appearance& m_look;
    TrayIcon& m_tray;
    MenuBarActions m_actions;
    std::unique_ptr<QMenu> m_trayMenu;
    std::vector<QMetaObject::Connection> m_tracking;
    bool m_pending = false;
    std::optional<std::tuple<bool, bool, bool>> m_shownIcon;  // live, dark, glow
    bool m_glow = false;
    int m_refreshes = 0;

    bool m_pillOut = false;
    bool m_pillRollingUp = false;
    TimerId m_rollUpWait = 0;
    int m_pillTurn = 0;
    PillMotion m_pillMotion;
    std::unique_ptr<LivePillWindow> m_pill;
    TimerId m_pillPoll = 0;
    bool m_liquidGlass = SystemVersion::hasLiquidGlass();
};
