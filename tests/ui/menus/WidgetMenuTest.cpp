/*
 * Checks where popUpWidgetMenu shows a freshly built menu: at a given point, at the pointer when a
 * window has focus, and nowhere with neither. The call returns whether the menu was shown. Whether
 * shown and then closed, or never shown, the menu is deleted once deferred deletions run, which
 * the test watches through QPointer.
 */
#include "ui/menus/WidgetMenu.h"

#include "ui/menus/ActionItem.h"
#include "ui/menus/MenuParts.h"

#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace widget_menu_test {

// Parentless, so nothing but the deferred deletion frees it; the action's callback does nothing.
QMenu* widgetMenu()
{
    auto* menu = new QMenu;
    MenuParts::addHeader(*menu, QStringLiteral("Sleep Timer"));
    menu->addAction(new ActionItem(QStringLiteral("15 Minutes"), [] {}, menu));
    return menu;
}

TEST(WidgetMenu, PopsUpAtTheClickElseAtThePointerOfAFocusedWindowElseNowhere)
{
    QPointer<QMenu> atClick = widgetMenu();
    ASSERT_TRUE(popUpWidgetMenu(atClick, QPoint(120, 140)));
    ASSERT_TRUE(atClick->isVisible());
    EXPECT_EQ(atClick->pos(), QPoint(120, 140));
    atClick->close();
    // Deferred deletions only run from the event loop; flushing them here lets the QPointer turn
    // null before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(atClick.isNull()) << "a closed menu goes";

    // No click and no Mivaro window focused: nothing shows, and the menu goes.
    ASSERT_EQ(QGuiApplication::focusWindow(), nullptr);
    QPointer<QMenu> nowhere = widgetMenu();
    // With neither a point nor a focused window there is nowhere to show, so the call returns
    // false yet still disposes of the menu.
    EXPECT_FALSE(popUpWidgetMenu(nowhere, std::nullopt));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(nowhere.isNull());

    QWindow window;
    window.resize(200, 200);
    window.show();
    window.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QPointer<QMenu> atPointer = widgetMenu();
    EXPECT_TRUE(popUpWidgetMenu(atPointer, std::nullopt));
    EXPECT_TRUE(atPointer->isVisible());
    atPointer->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace widget_menu_test
