#pragma once

#include <QEvent>
#include <QMenu>
#include <QObject>

// Counts what a menu is told of its items: QMenu lays every line out again after
// any of these.
class ItemEvents final : public QObject {
public:
    explicit ItemEvents(QMenu& menu) { menu.installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::ActionAdded || type == QEvent::ActionChanged || type == QEvent::ActionRemoved)
            ++count;
        return false;
    }
};
