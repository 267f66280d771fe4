#pragma once

#include <QAction>
#include <QString>

#include <functional>
#include <utility>

// A menu entry that runs its own handler when chosen, once per trigger, on the
// main thread. Icon, checked state, enabled state and the rest are set on it as
// on any QAction.
class ActionItem : public QAction {
    Q_OBJECT

public:
    using Handler = std::function<void()>;

    ActionItem(const QString& title, Handler handler, QObject* parent = nullptr);

    // What choosing it does from now on; the item itself, and its menu's layout,
    // stay as they are.
    void setHandler(Handler handler) { m_handler = std::move(handler); }

private:
    void fire();

    Handler m_handler;
};
