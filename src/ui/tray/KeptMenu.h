#pragma once

#include "platform/time/Scheduler.h"
#include "presenters/tray/TrayMenuItem.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QSize>

#include <functional>
#include <memory>
#include <optional>

class OutlineMenu;
class QMenu;

// One QMenu kept for good and shown again at each opening, in step with an
// outline of the tray presenter's through `OutlineMenu`: brought up to date as it
// opens (`aboutToShow`), which with nothing changed touches no line, and made
// ahead when told the outline changed (`fillAhead`) and it has rested a while
// (`quietSeconds`): its lines a slice a turn,
// then on turns of their own it is measured, given the size it opens at (QMenu
// lays every line out again at a resize), its window is made with the store it is
// painted in (Qt ends a menu's window as it closes: made again after each closing)
// and the covers of the lines it opens with are drawn, a few a turn. It is opened
// once off the screen as it is made, while it has no line, as QMenu measures every
// line again at a menu's first opening. An open menu is never changed by the slices: what changed while it was
// open is made ahead once it closes. Main thread only.
class KeptMenu : public QObject {
public:
    using Outline = std::function<QList<TrayMenuItem>()>;
    // Where it opens, for the screen that bounds its size; without one, where it
    // last opened.
    using Place = std::function<std::optional<QPoint>()>;

    explicit KeptMenu(Outline outline, Place place = nullptr, QObject* parent = nullptr);
    ~KeptMenu() override;

    QMenu& menu() const { return *m_menu; }
    // The outline has changed: its lines are made again ahead, from the top.
    void fillAhead();

    // How long the outline rests, unchanged, before its lines are made ahead.
    static constexpr double quietSeconds = 0.3;
    // How many lines a slice made ahead brings up to date in one turn: a new line is
    // laid out as it is made, about 0.15 ms each (a hundred took turns of 15-19 ms as a
    // library of a thousand stations arrived).
    static constexpr qsizetype fillSlice = 30;
    // And how many of the pictures its opening shows are drawn ahead in one turn: a
    // playlist's own picture is decoded from its compressed bytes as it is drawn,
    // some 1-1.5 ms each (eight took a turn of 10-12 ms after a first tune).
    static constexpr int coversPerTurn = 4;

private:
    void rehearseOpening();
    void fillNextSlice();
    void layOutAhead();
    void resizeAhead();
    void drawCoversAhead();
    void makeWindowAhead();
    void cancelAhead();
    // The next step ahead, on a turn of its own (the menus' steps take turns).
    void next(void (KeptMenu::*step)());

    Outline m_outline;
    Place m_place;
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<OutlineMenu> m_lines;
    QList<TrayMenuItem> m_aheadOutline;
    qsizetype m_aheadFrom = 0;
    QSize m_measured;
    qsizetype m_coversFrom = 0;
    // Lines to make ahead, from a change of the outline.
    bool m_filling = false;
    // Counts the changes and cancellings: a rest that another one followed makes nothing.
    quint64 m_changes = 0;
    // The rest after the last change, waited for before the lines are made.
    TimerId m_rest = 0;
    bool m_changedWhileOpen = false;
};
