/*
 * Factories for tray menu lines, plus two helpers that walk a list of them: one flattens it into a
 * single text line, the other looks an item up by its title through nested submenus.
 */
#include "TrayMenuItem.h"

#include <QStringList>

#include <utility>

TrayMenuItem TrayMenuItem::action(const QString& title, std::function<void()> choose)
{
    TrayMenuItem item;
    item.title = title;
    item.choose = std::move(choose);
    return item;
}

TrayMenuItem TrayMenuItem::header(const QString& title)
{
    TrayMenuItem item;
    item.kind = Kind::Header;
    item.title = title;
    // Headers and separators are built disabled, so a menu adapter shows them without letting them
    // be chosen.
    item.enabled = false;
    return item;
}

TrayMenuItem TrayMenuItem::separator()
{
    TrayMenuItem item;
    item.kind = Kind::Separator;
    item.enabled = false;
    return item;
}

QString TrayMenu::outline(const QList<TrayMenuItem>& items)
{
    QStringList parts;
    for (const TrayMenuItem& item : items) {
        // Headers, submenus and now-playing lines all show as their plain title; submenu contents
        // are not included.
        if (item.kind == TrayMenuItem::Kind::Separator)
            parts << QStringLiteral("—");
        else
            parts << (item.checked ? QStringLiteral("✓") + item.title : item.title);
    }
    return parts.join(QStringLiteral(" | "));
}

const TrayMenuItem* TrayMenu::find(const QList<TrayMenuItem>& items, const QString& title)
{
    for (const TrayMenuItem& item : items) {
        // Separators are skipped, so an empty title never matches a separator line.
        if (item.kind != TrayMenuItem::Kind::Separator && item.title == title)
            return &item;
        // Searches depth-first: a match in a submenu is returned before any later sibling is
        // checked, so with duplicate titles the first one in reading order wins.
        if (const TrayMenuItem* inner = find(item.items, title))
            return inner;
    }
    return nullptr;
}
