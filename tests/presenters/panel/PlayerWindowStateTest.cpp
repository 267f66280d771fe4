/*
 * Checks that PlayerWindowState reads its pinned and mini flags from Defaults when it is built.
 * When a key is missing or holds a string, pinned falls back to on and mini to off, and the state
 * always starts visible. The setters are then checked for signals and storage. Pinned is written
 * to Defaults on every call but signals only on a change. Mini and visible signal on a change and
 * are never stored.
 */
#include "presenters/panel/PlayerWindowState.h"

#include "platform/files/Defaults.h"
#include "support/TestEnvironment.h"

#include <QSignalSpy>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>

namespace player_window_state_test {

class PlayerWindowStateTest : public ::testing::Test {
protected:
    TestEnvironment environment;
};

TEST_F(PlayerWindowStateTest, ReadsTheStoredFlagsAndTakesTheirDefaultsForAnythingElse)
{
    struct Case {
        const char* name;
        std::function<void(Defaults&)> store;
        bool pinned;
        bool mini;
    };
    // The third case stores strings under the bool keys. Its expected values equal the first
    // case's, so a text "false" or "true" is not taken as a flag.
    const Case cases[] = {
        {"nothing stored", [](Defaults&) {}, true, false},
        {"stored flags",
         [](Defaults& d) {
             d.setBool(PlayerWindowState::pinnedKey, false);
             d.setBool(PlayerWindowState::miniKey, true);
         },
         false, true},
        {"texts in their place",
         [](Defaults& d) {
             d.setString(PlayerWindowState::pinnedKey, QStringLiteral("false"));
             d.setString(PlayerWindowState::miniKey, QStringLiteral("true"));
         },
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both keys are removed before each case, so values from an earlier case cannot reach the
        // next one through the shared environment.
        environment.defaults().remove(PlayerWindowState::pinnedKey);
        environment.defaults().remove(PlayerWindowState::miniKey);
        c.store(environment.defaults());
        const PlayerWindowState state(environment.defaults());
        EXPECT_EQ(state.pinned(), c.pinned);
        EXPECT_EQ(state.mini(), c.mini);
        EXPECT_TRUE(state.visible()) << "the player shows until the window says otherwise";
    }
}

TEST_F(PlayerWindowStateTest, PinnedIsWrittenEvenWhenUnchangedAndNotifiesOnlyChanges)
{
    PlayerWindowState state(environment.defaults());
    QSignalSpy changed(&state, &PlayerWindowState::pinnedChanged);
    // true equals the value a fresh state already holds, so this call changes nothing, yet it
    // still puts the key into Defaults.
    state.setPinned(true);
    EXPECT_EQ(environment.defaults().boolValue(PlayerWindowState::pinnedKey), std::optional<bool>(true));
    EXPECT_EQ(changed.count(), 0);
    state.setPinned(false);
    EXPECT_EQ(environment.defaults().boolValue(PlayerWindowState::pinnedKey), std::optional<bool>(false));
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(PlayerWindowStateTest, MiniAndVisibleNotifyOnlyChangesAndStoreNothing)
{
    PlayerWindowState state(environment.defaults());
    QSignalSpy mini(&state, &PlayerWindowState::miniChanged);
    QSignalSpy visible(&state, &PlayerWindowState::visibleChanged);
    // false and true match the starting values, so neither spy should fire for these two calls.
    state.setMini(false);
    state.setVisible(true);
    EXPECT_EQ(mini.count(), 0);
    EXPECT_EQ(visible.count(), 0);
    state.setMini(true);
    state.setVisible(false);
    EXPECT_EQ(mini.count(), 1);
    EXPECT_EQ(visible.count(), 1);
    EXPECT_TRUE(state.mini());
    EXPECT_FALSE(state.visible());
    EXPECT_FALSE(environment.defaults().exists(PlayerWindowState::miniKey)) << "the panel's controller keeps it";
}

} // namespace player_window_state_test
