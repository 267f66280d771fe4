/*
 * Tests how InkBoxPresenter presents pressed keys: on Classic paper they drop by 2 and keep full
 * size. On Glass they stay in place and shrink to 0.94. The presenter emits changed when the theme
 * switches, and a presenter made for Liquid Glass draws neither outline nor base.
 */
#include "look/ThemePalette.h"
#include "presenters/player/InkBoxPresenter.h"
#include "support/RadioFixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace ink_box_presenter_test {

class InkBoxPresenterTest : public RadioFixture {};

TEST_F(InkBoxPresenterTest, PrintedKeysDropOnPaperAndShrinkOnGlass)
{
    makeRadio();
    Appearance& look = environment.appearance();
    look.setNightSwitch(false);
    look.setDayTheme(ThemeStyle::Classic);
    // The second argument is false here, so the base is still drawn under the Classic theme.
    InkBoxPresenter keys(look, false);
    QSignalSpy changed(&keys, &InkBoxPresenter::changed);
    EXPECT_EQ(keys.pressedOffset(), 2);
    EXPECT_EQ(keys.pressedScale(), 1);
    EXPECT_TRUE(keys.drawsBase());
    // The press lasts 40 ms when the argument is true and 140 ms when it is false, matching
    // KeyStyle::pressSeconds.
    EXPECT_EQ(keys.pressMilliseconds(true), 40);
    EXPECT_EQ(keys.pressMilliseconds(false), 140);

    look.setDayTheme(ThemeStyle::Glass);
    // Switching the theme emits exactly one changed signal.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(keys.pressedOffset(), 0);
    EXPECT_EQ(keys.pressedScale(), 0.94);
    // The held half of the split key darkens by 14 % of the ink.
    EXPECT_NEAR(keys.halfKeyOverlay().alphaF(), 0.14 * Palette::themeInk(look).alphaF(), 0.005);

    look.setGlassMode(GlassMode::Light);
    // The same light glass look, but with the second argument true.
    InkBoxPresenter liquid(look, true);
    EXPECT_FALSE(liquid.drawsOutline());
    EXPECT_FALSE(liquid.drawsBase());
    EXPECT_EQ(liquid.pressedScale(), 0.94);
}

} // namespace ink_box_presenter_test
