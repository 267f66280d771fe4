/*
 * Checks that an ActionItem runs its handler on every trigger while enabled, that it toggles its
 * check when checkable, and that it skips the handler once disabled. It also checks that a handler
 * may delete the item that is running it.
 */
#include "ui/menus/ActionItem.h"

#include <gtest/gtest.h>

#include <memory>

namespace action_item_test {

TEST(ActionItemTest, RunsItsHandlerOncePerTrigger)
{
    int runs = 0;
    ActionItem item(QStringLiteral("Kitchen"), [&runs] { ++runs; });
    EXPECT_EQ(item.text(), QStringLiteral("Kitchen"));
    EXPECT_TRUE(item.shortcut().isEmpty());

    item.trigger();
    item.trigger();
    EXPECT_EQ(runs, 2);

    // A checkable item flips its check on trigger and still runs the handler.
    item.setCheckable(true);
    item.trigger();
    EXPECT_TRUE(item.isChecked());
    EXPECT_EQ(runs, 3);

    item.setEnabled(false);
    item.trigger();
    EXPECT_EQ(runs, 3) << "a disabled item is not chosen";
}

TEST(ActionItemTest, HandlerMayDeleteItsItem)
{
    // Menus are rebuilt from their own handlers; the handler must outlive its item.
    auto token = std::make_shared<int>(0);
    // The weak pointer reports whether the handler's captured copy of token still lives once the
    // item is deleted from inside that handler.
    std::weak_ptr<int> watch = token;
    bool tokenAliveAfterDelete = false;
    ActionItem* item = nullptr;
    item = new ActionItem(QStringLiteral("Rebuild"), [token, &item, &watch, &tokenAliveAfterDelete] {
        delete item;
        item = nullptr;
        tokenAliveAfterDelete = !watch.expired();
    });
    // After this reset, the lambda's capture is the only owner of the int.
    token.reset();
    item->trigger();
    EXPECT_EQ(item, nullptr);
    EXPECT_TRUE(tokenAliveAfterDelete);
}

} // namespace action_item_test
