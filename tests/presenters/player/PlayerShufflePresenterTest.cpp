/*
 * Checks that the shuffle key follows the lineup's shuffle flag and the player hover: hidden while
 * the pointer is off the player; with shuffle off, an empty dot, the value "Off" and theme ink;
 * after toggle turns shuffle on in the lineup, a full dot drawn in the key's dot colour.
 */
#include "look/ThemePalette.h"
#include "presenters/player/PlayerHover.h"
#include "presenters/player/PlayerShufflePresenter.h"
#include "radio/Lineup.h"
#include "radio/Radio.h"
#include "support/RadioFixture.h"

#include <gtest/gtest.h>

namespace player_shuffle_presenter_test {

class PlayerShuffleFixture : public RadioFixture {};

TEST_F(PlayerShuffleFixture, ShuffleKey)
{
    Radio& r = makeRadio();
    Appearance& look = environment.appearance();
    PlayerHover hover;
    PlayerShufflePresenter key(r.lineup(), hover, look);
    hover.setPlayer(false);
    EXPECT_FALSE(key.shown());
    r.lineup().setShuffle(false);
    EXPECT_EQ(key.dotOpacity(), 0);
    EXPECT_EQ(key.accessibleValue(), QStringLiteral("Off"));
    EXPECT_EQ(key.colour(), Palette::themeInk(look));

    key.toggle();
    EXPECT_TRUE(r.lineup().shuffle());
    EXPECT_EQ(key.dotOpacity(), 1);
    EXPECT_EQ(key.help(), QStringLiteral("Shuffle is on: stations play their songs mixed up"));
    EXPECT_EQ(key.colour(), key.dotColour());
    hover.setPlayer(true);
    EXPECT_TRUE(key.shown());
}

} // namespace player_shuffle_presenter_test
