/*
 * Pops a menu up at a chosen point and arranges its deletion whether it shows or not.
 */
#include "WidgetMenu.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>

bool popUpWidgetMenu(QMenu* menu, const std::optional<QPoint>& clickAt)
{
    if (!menu)
        return false;
    std::optional<QPoint> at = clickAt;
    if (!at && QGuiApplication::focusWindow())
        at = QCursor::pos();
    // No point at all: the menu is deleted later and never shown.
    if (!at) {
        menu->deleteLater();
        return false;
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // No item is put under the pointer.
    menu->popup(*at);
    return true;
}
