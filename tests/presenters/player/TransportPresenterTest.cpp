/*
 * Checks TransportPresenter, the play and stop key, on a radio from the dial fixture. As one
 * toggle key it swaps its help text, glyph opacities and face colour as the tuner turns on. Split
 * into halves, it keeps both glyphs opaque and marks the lit half by its ink. settle() or a clock
 * advance after each press lets the radio's queued work run before anything is read.
 */
#include "look/ThemePalette.h"
#include "presenters/player/KeyStyle.h"
#include "presenters/player/TransportPresenter.h"
#include "radio/Radio.h"
#include "radio/Tuner.h"
#include "support/RadioFixture.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace transport_presenter_test {

// Compares colours as upper-case #AARRGGBB strings, so a difference in alpha also fails and a
// failure prints readable values.
QString hex(const QColor& c)
{
    return c.name(QColor::HexArgb).toUpper();
}

class TransportFixture : public DialFixture {};

TEST_F(TransportFixture, SingleKeyLightsWithTheRadio)
{
    Radio& r = startDial();
    Appearance& look = environment.appearance();
    look.setNightSwitch(false);
    look.setDayTheme(ThemeStyle::Classic);
    look.player().setSplitTransport(false);
    TransportPresenter key(r.tuner(), look);
    r.turnOff();
    settle();
    // The spy starts after the switch-off has settled, so it counts only changes caused by the
    // press.
    QSignalSpy changed(&key, &TransportPresenter::changed);
    EXPECT_EQ(key.help(), QStringLiteral("Play"));
    EXPECT_EQ(key.playOpacity(), 1);
    EXPECT_EQ(key.stopOpacity(), 0);
    EXPECT_EQ(hex(key.face()), hex(Palette::themeKeyFace(look)));
    EXPECT_EQ(key.width(), 50);

    key.press();
    settle();
    EXPECT_TRUE(r.tuner().isOn());
    EXPECT_EQ(key.help(), QStringLiteral("Stop"));
    EXPECT_EQ(key.playOpacity(), 0);
    EXPECT_EQ(key.stopOpacity(), 1);
    EXPECT_EQ(hex(key.face()), hex(Palette::themeKeyLit(look)));
    EXPECT_EQ(hex(key.stopInk()), hex(KeyStyle::litKeyInk(look)));
    EXPECT_GE(changed.count(), 1);
}

TEST_F(TransportFixture, SplitKeyHalves)
{
    Radio& r = startDial();
    Appearance& look = environment.appearance();
    look.player().setSplitTransport(true);
    TransportPresenter key(r.tuner(), look);
    EXPECT_EQ(key.width(), 77.5);
    EXPECT_TRUE(key.help().isEmpty());

    r.switchOn();
    settle();
    // Counts are taken after switching on, so the checks below see only what the press itself
    // caused.
    const int sounds = switchSounds;
    const int plays = countOf<MusicScript::PlayTrack>();
    key.pressPlay();  // on already: the station under the needle is tuned afresh
    time.advance(3);
    EXPECT_EQ(switchSounds, sounds + 1);
    EXPECT_GT(countOf<MusicScript::PlayTrack>(), plays);
    EXPECT_EQ(hex(key.playInk()), hex(KeyStyle::litKeyInk(look)));

    key.pressStop();
    time.advance(3);
    EXPECT_FALSE(r.tuner().isOn());
    const int pauses = countOf<MusicScript::Pause>();
    key.pressStop();  // off already: still asks Music to pause
    time.advance(3);
    EXPECT_GT(countOf<MusicScript::Pause>(), pauses);
    EXPECT_EQ(hex(key.playInk()), hex(Palette::themeInk(look)));
    EXPECT_EQ(key.playOpacity(), 1);
    EXPECT_EQ(key.stopOpacity(), 1);
}

} // namespace transport_presenter_test
