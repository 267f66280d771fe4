#pragma once

#include "radio/Station.h"

#include <QImage>
#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>

// One line of a tray menu as plain values: what it says and shows, and what
// choosing it does. A menu adapter builds its widgets from a list of these.
struct TrayMenuItem {
    enum class Kind {
        Action,     // a line that acts when chosen
        Header,     // a section's title
        Separator,
        Submenu,    // `items` open beside it
        NowPlaying  // the song over its artist (`detail`), the artwork before them; never acts
    };

    Kind kind = Kind::Action;
    // As written: outside names are never shortcut marks or markup.
    QString title;
    // Shown beside the title only; the windows' own shortcuts carry it.
    QKeySequence key;
    bool checked = false;
    bool enabled = true;
    // A system symbol's name before the title; empty: none.
    QString symbol;
    // A station's cover before the title, drawn when the line shows (a null image:
    // the room kept, nothing drawn), at most coverPixels square: a menu of a
    // thousand stations draws only the lines on screen and keeps no full covers.
    // None: no room for one.
    LaterThumbnail cover;
    // Drawn at 18 points; sharp on a screen of twice the density.
    static constexpr int coverPixels = 36;
    // The now-playing line's artist and artwork.
    QString detail;
    QImage artwork;
    std::function<void()> choose;
    QList<TrayMenuItem> items;

    static TrayMenuItem action(const QString& title, std::function<void()> choose);
    static TrayMenuItem header(const QString& title);
    static TrayMenuItem separator();
};

namespace TrayMenu {

// "Stations | Radio Off | ✓Jazz FM | — | …": the titles as written, joined by
// " | ", a separator as "—", a checked item with "✓" before its title; a
// submenu by its title only. The debug log and the tests read it.
QString outline(const QList<TrayMenuItem>& items);
// The item titled so, in the menu or one of its submenus; none when absent.
const TrayMenuItem* find(const QList<TrayMenuItem>& items, const QString& title);

} // namespace TrayMenu
