/*
 * Tests how FullScreenState times the full-screen controls under virtual time. Activity arms a 3 s
 * hide that also hides the pointer through the hidePointer callback. An open dial list holds the
 * controls for 8 s and then closes. Editing suspends hiding, a cover click swaps the covers, and
 * reset clears everything except the swap. The fixture counts pointer hides, and the tests check
 * pending virtual timers.
 */
#include "presenters/fullscreen/FullScreenState.h"

#include "platform/time/VirtualTime.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace full_screen_state_test {

class FullScreenStateTest : public ::testing::Test {
protected:
    FullScreenStateTest()
    {
        time.install();
        // Counts each pointer hide so the tests can check that it fires once with the controls.
        state.hidePointer = [this] { ++pointerHides; };
    }

    VirtualTime time;
    FullScreenState state;
    int pointerHides = 0;
};

TEST_F(FullScreenStateTest, ControlsHideWithThePointerThreeSecondsAfterTheLastActivity)
{
    state.showControls();
    time.advance(2);
    state.showControls();  // a mouse move re-arms the hide
    // 4.9 s have passed in total, but only 2.9 s since the re-arm, so the controls stay shown.
    time.advance(2.9);
    EXPECT_TRUE(state.controlsShown());
    time.advance(0.1);
    EXPECT_FALSE(state.controlsShown());
    EXPECT_EQ(pointerHides, 1);
    EXPECT_FALSE(state.hidePending());
    // The next move brings both back.
    state.showControls();
    EXPECT_TRUE(state.controlsShown());
    // Showing again arms exactly one timer, the new hide.
    EXPECT_EQ(time.pendingTimers(), 1);
}

TEST_F(FullScreenStateTest, TheDialListKeepsTheControlsEightSecondsAndCloses)
{
    state.showControls();
    time.advance(1);
    state.setDialsOpen(true);
    // 8.9 s after activity the controls are still shown, well past the 3 s hide, because the open
    // list holds them.
    time.advance(7.9);
    EXPECT_TRUE(state.controlsShown());
    // Closing the list does not shorten the pending hide.
    state.setDialsOpen(false);
    time.advance(0.05);
    EXPECT_TRUE(state.controlsShown());
    state.setDialsOpen(true);
    // Reopening the list restarts the 8 s hold, and when it ends both the controls and the list
    // close.
    time.advance(8);
    EXPECT_FALSE(state.controlsShown());
    EXPECT_FALSE(state.dialsOpen());
}

TEST_F(FullScreenStateTest, EditingClosesTheListClearsTheSelectionAndHoldsTheControls)
{
    state.setDialsOpen(true);
    state.setSelected(FullScreenCorner::TopLeading);
    state.setEditing(true);
    EXPECT_FALSE(state.dialsOpen());
    EXPECT_EQ(state.selected(), std::nullopt);
    // Entering editing cancels the hide, so even 60 s pass without a hide or a pointer hide.
    EXPECT_FALSE(state.hidePending());
    time.advance(60);
    EXPECT_TRUE(state.controlsShown());
    EXPECT_EQ(pointerHides, 0);

    state.setSelected(FullScreenCorner::BottomLeading);
    state.setEditing(false);
    // Leaving editing clears the selection made during it and re-arms the 3 s hide.
    EXPECT_EQ(state.selected(), std::nullopt);
    time.advance(3);
    EXPECT_FALSE(state.controlsShown());
}

TEST_F(FullScreenStateTest, ACoverClickSwapsAndCountsEveryTime)
{
    QSignalSpy swapped(&state, &FullScreenState::coversSwappedChanged);
    state.setCoversSwapped(true);  // an automatic swap a moment before
    state.coverClick();
    EXPECT_FALSE(state.coversSwapped());
    state.coverClick();
    EXPECT_TRUE(state.coversSwapped());
    // Three signals: one for the direct set and one for each click. The click counter counts only
    // the 2 clicks, and a click also re-arms the hide.
    EXPECT_EQ(swapped.count(), 3);
    EXPECT_EQ(state.coverClicks(), 2);
    EXPECT_TRUE(state.hidePending());
}

TEST_F(FullScreenStateTest, AResetWhileEditingEndsItAndLeavesNothingPending)
{
    state.setCoversSwapped(true);
    state.setEditing(true);
    state.setSelected(FullScreenCorner::TopTrailing);
    state.reset();
    EXPECT_FALSE(state.editing());
    EXPECT_EQ(state.selected(), std::nullopt);
    EXPECT_TRUE(state.controlsShown());
    EXPECT_FALSE(state.hidePending());
    // No hide or list timer is left running after reset.
    EXPECT_EQ(time.pendingTimers(), 0);
    // The swap outlives a close.
    EXPECT_TRUE(state.coversSwapped());

    state.setDialsOpen(true);
    state.reset();
    // Reset also closes the dial list and drops its 8 s hold timer.
    EXPECT_FALSE(state.dialsOpen());
    EXPECT_EQ(time.pendingTimers(), 0);
}

} // namespace full_screen_state_test
