#pragma once

#include "presenters/tray/TrayMenuItem.h"

#include <QList>

#include <memory>
#include <vector>

class QAction;
class QMenu;

// A QMenu kept in step with an outline of the tray presenter's (`TrayMenuItem`s),
// item by item in order: a filling makes anew only the items whose look differs
// from the last filling's (kind, title, key, mark, state, symbol, cover, the
// now-playing line's texts and artwork), hands every kept item the new outline's
// action, and refills the submenus the same way. QMenu measures every item's text
// again once any item changes, so a menu of a thousand stations filled again with
// nothing changed is neither rebuilt nor laid out anew. The menu's items are all
// this one's. Main thread only.
class OutlineMenu {
public:
    explicit OutlineMenu(QMenu& menu);
    ~OutlineMenu();
    OutlineMenu(const OutlineMenu&) = delete;
    OutlineMenu& operator=(const OutlineMenu&) = delete;

    // Brings the items from `from` up to `to` (the outline's end when negative) in
    // step with the outline; a filling that reaches its end drops the items after it.
    void fill(const QList<TrayMenuItem>& items, qsizetype from = 0, qsizetype to = -1);
    // How many items the fillings made or dropped (the tests count them).
    int changes() const { return m_changes; }

private:
    struct Row;
    Row made(const TrayMenuItem& item, QAction* before);
    void drop(Row& row);

    QMenu& m_menu;
    std::vector<Row> m_rows;
    int m_changes = 0;
};
