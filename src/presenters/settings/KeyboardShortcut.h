#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One line of the Keyboard page: its keys (one or more combinations) and what they do.
struct KeyboardShortcut {
    QList<QStringList> combinations;
    QString description;
};
// The keys of the player and full screen, in the page's order.
QList<KeyboardShortcut> keyboardShortcutTable();
