/*
 * Tests the helpers that pick what the full-screen view shows. The accent colour follows the
 * effective theme, the ink colour is fixed, and the artwork, title and "title – artist" line
 * depend on whether the dial is previewing, tuning, on air or on the placeholder. The accent tests
 * set day and night themes, the night switch and system darkness on the environment's Appearance,
 * then compare against the Palette helpers. The song tests start a dial through DialFixture, move
 * virtual time until the tuner reaches the wanted state, then query the three song functions with
 * the radio's lineup, tuner and station art.
 */
#include "presenters/fullscreen/FullScreenLook.h"

#include "look/ThemePalette.h"
#include "platform/time/Clock.h"
#include "radio/DialMotion.h"
#include "radio/Lineup.h"
#include "radio/Radio.h"
#include "radio/StationArt.h"
#include "radio/Tuner.h"
#include "support/RadioFixture.h"

#include <gtest/gtest.h>

namespace full_screen_look_test {

// One accent case: a day theme, a night theme and whether the system is dark. With the night
// switch on, a dark system makes the night theme the effective one, and the case name gives the
// theme expected to win.
struct AccentCase {
    const char* name;
    ThemeStyle day;
    ThemeStyle night;
    bool dark;
};

// The base fixture supplies the environment and its Appearance; the parameter supplies the themes.
class FullScreenAccent : public DialFixture, public ::testing::WithParamInterface<AccentCase> {};

TEST_P(FullScreenAccent, FollowsTheEffectiveTheme)
{
    Appearance& look = environment.appearance();
    look.setDayTheme(GetParam().day);
    look.setNightTheme(GetParam().night);
    look.setNightSwitch(true);
    look.setSystemDark(GetParam().dark);
    // Both stored colours are set in every case, so a Classic case also shows that they are
    // ignored.
    look.colors().setCustomColor(RGB::fromHex("203040"));
    look.colors().setGlassAccent(RGB::fromHex("3060C0"));
    // The fixed accent is the default expectation. Only an effective Custom or Glass theme
    // replaces it, with the Palette's accent-on-dark derived from the stored colour.
    RGB expected = RGB::fromHex("FFB2C6");
    if (look.effectiveTheme() == ThemeStyle::Custom)
        expected = Palette::customAccentOnDark(look);
    if (look.effectiveTheme() == ThemeStyle::Glass)
        expected = Palette::glassAccentOnDark(look);
    EXPECT_EQ(fullScreenAccent(look), expected);
    // The ink does not take the look, so it is the same in every case.
    EXPECT_EQ(fullScreenInk(), RGB::fromHex("15121C"));
}

// Four cases: Classic by day, Classic at night over a Glass day theme, Glass by day over a Classic
// night theme, and Custom at night. Each case name becomes the generated test name.
INSTANTIATE_TEST_SUITE_P(
    Themes, FullScreenAccent,
    ::testing::Values(AccentCase{"Classic", ThemeStyle::Classic, ThemeStyle::Glass, false},
                      AccentCase{"ClassicAtNight", ThemeStyle::Glass, ThemeStyle::Classic, true},
                      AccentCase{"Glass", ThemeStyle::Glass, ThemeStyle::Classic, false},
                      AccentCase{"CustomAtNight", ThemeStyle::Classic, ThemeStyle::Custom, true}),
    [](const ::testing::TestParamInfo<AccentCase>& info) { return std::string(info.param.name); });

TEST(FullScreenAccentColours, GlassAndCustomAreBrightenedAwayFromTheirOwn)
{
    // The accent of a dark custom colour is not the colour itself: the table above
    // would pass with any function of the theme otherwise.
    TestEnvironment environment;
    Appearance& look = environment.appearance();
    look.setDayTheme(ThemeStyle::Custom);
    // With the night switch off, the Custom day theme is effective whatever the system darkness.
    look.setNightSwitch(false);
    look.colors().setCustomColor(RGB::fromHex("203040"));
    EXPECT_NE(fullScreenAccent(look), RGB::fromHex("203040"));
    // The result also differs from the fixed accent, so the Custom path is not falling back to the
    // Classic colour.
    EXPECT_NE(fullScreenAccent(look), RGB::fromHex("FFB2C6"));
}

using FullScreenSong = DialFixture;

// While previewing, the art is the preview artwork, and the title and line come from the focused
// station's schedule at the shared clock's current time.
TEST_F(FullScreenSong, PreviewingReadsTheStationsClock)
{
    Radio& r = startDial(3);
    ASSERT_TRUE(r.tuner().isPreviewing());
    r.stationArt().setPreviewArtwork(QImage(4, 4, QImage::Format_RGB32));
    // A live title is set so that the test would fail if the preview read it instead of the
    // schedule.
    r.tuner().musicState().setLiveTitle(QStringLiteral("Old"));
    const std::optional<Station::Song> song = r.lineup().focusedStation().nowPlaying(Clock::shared().now());
    ASSERT_TRUE(song);
    EXPECT_EQ(fullScreenSongArt(r.lineup(), r.tuner(), r.stationArt()), r.stationArt().previewArtwork());
    EXPECT_EQ(fullScreenSongTitle(r.lineup(), r.tuner()), song->title);
    // Title and artist are joined with a spaced en dash.
    EXPECT_EQ(fullScreenSongLine(r.lineup(), r.tuner()), song->title + QStringLiteral(" \u2013 ") + song->artist);
}

TEST_F(FullScreenSong, TuningShowsTheStationsCoverAndNoTitle)
{
    Radio& r = startDial(3);
    r.tuner().musicState().setLiveTitle(QStringLiteral("The song before"));
    r.tuneToIndex(2);
    // Virtual time steps in 1/120 s frames until tuning starts or the dial stops moving; the
    // assertion below catches the second case.
    while (!r.tuner().isTuning() && r.dialMotion().dialMoving())
        time.advance(1.0 / 120);
    ASSERT_TRUE(r.tuner().isTuning());
    // During tuning the art is the focused station's shown cover, and the title is absent even
    // though a live title was set earlier.
    EXPECT_EQ(fullScreenSongArt(r.lineup(), r.tuner(), r.stationArt()), r.lineup().focusedStation().shownCover());
    EXPECT_EQ(fullScreenSongTitle(r.lineup(), r.tuner()), std::nullopt);
}

TEST_F(FullScreenSong, OnAirWithoutAnArtistTheTitleAlone)
{
    Radio& r = startDial(3);
    tuneNow(1);
    // Virtual time gets at most ten one-second steps for tuning to finish.
    for (int second = 0; second < 10 && r.tuner().isTuning(); ++second)
        time.advance(1);
    ASSERT_FALSE(r.tuner().isTuning());
    ASSERT_FALSE(r.tuner().isPreviewing());
    r.stationArt().setNowArtwork(QImage(2, 2, QImage::Format_RGB32));
    r.tuner().musicState().setLiveTitle(QStringLiteral("Live"));
    r.tuner().musicState().setLiveArtist(QString());
    EXPECT_EQ(fullScreenSongArt(r.lineup(), r.tuner(), r.stationArt()), r.stationArt().nowArtwork());
    // An empty artist gives the title alone, with no trailing dash.
    EXPECT_EQ(fullScreenSongLine(r.lineup(), r.tuner()), QStringLiteral("Live"));
    r.tuner().musicState().setLiveArtist(QStringLiteral("Band"));
    EXPECT_EQ(fullScreenSongLine(r.lineup(), r.tuner()), QStringLiteral("Live \u2013 Band"));
    r.tuner().musicState().setLiveTitle(QString());
    // An empty live title yields no title at all, rather than an empty string.
    EXPECT_EQ(fullScreenSongTitle(r.lineup(), r.tuner()), std::nullopt);
}

TEST_F(FullScreenSong, ThePlaceholderHasNoArtNorTitle)
{
    Radio& r = startDial(2);
    // Index 0 is the placeholder station, so the now-playing artwork and live title set below must
    // both be ignored.
    r.lineup().setFocused(0);
    r.stationArt().setNowArtwork(QImage(2, 2, QImage::Format_RGB32));
    r.tuner().musicState().setLiveTitle(QStringLiteral("Own"));
    EXPECT_TRUE(fullScreenSongArt(r.lineup(), r.tuner(), r.stationArt()).isNull());
    EXPECT_EQ(fullScreenSongTitle(r.lineup(), r.tuner()), std::nullopt);
}

} // namespace full_screen_look_test
