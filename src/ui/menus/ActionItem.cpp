#include "ActionItem.h"

#include <utility>

ActionItem::ActionItem(const QString& title, Handler handler, QObject* parent)
    : QAction(title, parent)
    , m_handler(std::move(handler))
{
    connect(this, &QAction::triggered, this, &ActionItem::fire);
}

void ActionItem::fire()
{
    // Run a copy: a handler may rebuild its menu and so delete this item.
    const Handler handler = m_handler;
    if (handler)
        handler();
}
