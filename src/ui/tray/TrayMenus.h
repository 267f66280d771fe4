#pragma once

#include "TrayIcon.h"

#include "presenters/tray/TrayPresenter.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <utility>

class Appearance;
class LivePillWindow;
class KeptMenu;
class TrayInk;
class QMenu;
class QWidget;
class Radio;
class SleepAlarm;

// The application's icon in the tray and its station menu, as the tray presenter
// states them: it paints the icon (the radio in one colour for a dark or light
// desktop, with a red dot while the radio plays), hands the tray the tooltip,
// keeps QMenus of the status menu's outline and stands the live pill's window
// beside the icon. A left click shows or hides the player, a middle click turns
// the radio off, a right click (or Meta with a left click) opens the status menu.
// Main thread only.
class TrayMenus : public QObject {
    Q_OBJECT

public:
    TrayMenus(Radio& radio, SleepAlarm& sleep, Appearance& look, TrayIcon& tray, TrayMenuActions actions,
            QObject* parent = nullptr);
    ~TrayMenus() override;

    // What the tray shows, without a window.
    TrayPresenter& presenter() { return *m_presenter; }
    const TrayPresenter& presenter() const { return *m_presenter; }

    // The status menu of a kind, kept for good (`KeptMenu`): with the cover
    // section of the station under the needle (the player's context menu), without
    // Quit (the taskbar's launcher). Brought up to date each time it opens, its
    // lines made ahead when the stations (or, with the cover section, the station
    // under the needle) change. The tray's and the player's are made with the menu
    // bar, another at its first ask.
    QMenu& statusMenu(bool includeCover, bool forDock);
    // The tray's: the one without the cover section, with Quit.
    QMenu* trayMenu() const;

    // The tooltip as the tray takes it: rich text with every character shown as it is.
    static QString toolTipMarkup(const QString& text);
    // The icon's picture: the radio in the tray's ink when it asks for one, else
    // the desktop's (light on dark), and the live dot; with `glow` on a soft white
    // capsule (at most 24 pixels tall) behind the radio.
    static QImage iconImage(bool live, bool dark, int side, qreal devicePixelRatio = 1.0, bool glow = false,
                            std::optional<QColor> ink = std::nullopt);
    // The glow behind the icon while the hidden-icon tip points at it: drawn into
    // the icon's own picture, as nothing can stand behind another program's icon.
    void setIconGlow(bool glow) { m_presenter->setIconGlow(glow); }
    bool iconGlows() const { return m_presenter->iconGlows(); }

    void clicked(TrayIcon::Click click, Qt::KeyboardModifiers modifiers);
    // A click on the pill's window, x points from its left edge: within the stop
    // control's reach it turns the radio off while the pill is wanted, elsewhere it
    // toggles the panel; a right click (or Meta with a left click) opens the menu.
    void pillClicked(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, double x);

    // The pill's window beside the icon: made when the pill first rolls out where
    // the tray tells the icon's place; shown while the pill is out there.
    LivePillWindow* pillWindow() const { return m_pill.get(); }
    // The debug log's look at the icon every few seconds, and with MIVARO_SNAP set
    // (the radio on) the pill drawn to that PNG file.
    void snapshotLivePill();

    // While the pill is out, its window looks for the icon at this interval.
    static constexpr double pillPollSeconds = 1;
    static constexpr double snapshotSeconds = 3;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The icon's picture and the tooltip, after each refresh of the presenter.
    void showRefresh();
    // The icon of a face in every size trays ask for: the kept one when it was drawn
    // for this face (the same but for the live dot), else drawn now and kept.
    QIcon iconFor(const TrayPresenter::IconFace& face);
    // A while after a face shows, its twin with the live dot on or off is drawn and
    // kept, so that switching the radio on or off finds its icon drawn.
    void drawTwinAhead();
    // Shows the pill's window where the icon is, or hides it.
    void placePill();
    // A menu deleted while it shows counts as closed.
    void menuDestroyed(QObject* menu);
    void logPlacement();
    Radio& m_radio;
    Appearance& m_look;
    TrayIcon& m_tray;
    std::unique_ptr<TrayPresenter> m_presenter;
    // By kind: [includeCover * 2 + forDock].
    std::array<std::unique_ptr<KeptMenu>, 4> m_statusMenus;
    std::unique_ptr<TrayInk> m_trayInk;
    std::optional<TrayPresenter::IconFace> m_shownIcon;
    // The icons drawn, by the live dot: [live].
    std::array<std::optional<std::pair<TrayPresenter::IconFace, QIcon>>, 2> m_icons;
    TimerId m_twinAhead = 0;
    std::unique_ptr<LivePillWindow> m_pill;
    TimerId m_pillPoll = 0;
    // The application's menus open now.
    QList<QPointer<QMenu>> m_openMenus;
};
