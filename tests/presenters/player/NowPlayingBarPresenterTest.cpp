/*
 * Tests the now-playing bar in two layers. The first is the pure NowPlayingDisplay functions,
 * which pick one text state and one art state from a Situation and work out the help text, the
 * padding and the swipe hint's wording. The second is a NowPlayingBarPresenter built over a live
 * Radio from DialFixture. The presenter tests change the tuner's music state, the lineup, the dial
 * motion, the window's visibility and the Appearance. They then read the bar's getters and count
 * its stateChanged, contentChanged and layoutChanged signals with QSignalSpy. Each presenter test
 * calls startDial before building the bar from the radio's lineup, tuner, dial motion and station
 * art.
 */
#include "look/ThemePalette.h"
#include "platform/files/Defaults.h"
#include "presenters/panel/PlayerWindowState.h"
#include "presenters/player/NowPlayingBarPresenter.h"
#include "presenters/player/SwipeDemo.h"
#include "radio/DialMotion.h"
#include "radio/Lineup.h"
#include "radio/Radio.h"
#include "radio/StationArt.h"
#include "radio/Tuner.h"
#include "support/RadioFixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace now_playing_bar_presenter_test {

using NowPlayingDisplay::Art;
using NowPlayingDisplay::Situation;
using NowPlayingDisplay::Text;

// here is the id that offOnStation puts under the needle. other is a second id, used to show that
// a step aside recorded for a station not under the needle is ignored.
const QString here = QStringLiteral("P1");
const QString other = QStringLiteral("P2");

// A radio switched off with the needle on a real station, two stations on the dial.
Situation offOnStation()
{
    // stationCount counts the placeholder too: three entries, two of them real stations, which
    // matches the comment above.
    Situation s;
    s.stationCount = 3;
    s.focusedID = here;
    s.isPreviewing = true;
    return s;
}

// The radio on and tuning the station under the needle.
Situation tuning()
{
    // Built on offOnStation so the focused id and station count stay the same. Previewing is
    // turned off because a radio that is tuning shows the tuned station rather than a preview.
    Situation s = offOnStation();
    s.isOn = true;
    s.isPreviewing = false;
    s.isTuning = true;
    return s;
}

TEST(NowPlayingDisplayTest, OneStateShowsInOrderOfPrecedence)
{
    // Each case gives the rule it checks, a situation, and the one text state and one art state
    // expected. Text and art are chosen separately, so one situation can pair SteppedAside text
    // with SwipeHint art.
    struct Case {
        const char* name;
        Situation situation;
        Text text;
        Art art;
    };
    // with copies the base situation, applies the lambda to the copy and returns it, so each case
    // starts from a fresh base without naming a variable.
    auto with = [](Situation s, auto change) {
        change(s);
        return s;
    };
    // Read together, the cases give this text order: a step aside from the own station while off,
    // then the library's status, the swipe hint, the preview, an error, tuning, the live song and
    // last the quiet status. Art has its own order: the swipe hint's art even under a step aside,
    // the preview's art even under the library's status, the station cover while tuning, and
    // Music's artwork otherwise.
    const Case cases[] = {
        {"preview", offOnStation(), Text::Preview, Art::Preview},
        {"stepped aside beats swipe hint and preview",
         with(offOnStation(), [](Situation& s) { s.steppedAside = here; s.swipeWanted = true; }),
         Text::SteppedAside, Art::SwipeHint},
        {"stepped aside from another station is dropped",
         with(offOnStation(), [](Situation& s) { s.steppedAside = other; }), Text::Preview, Art::Preview},
        {"stepped aside while on does not show",
         with(tuning(), [](Situation& s) { s.steppedAside = here; s.isTuning = false; s.liveTitle = "Song"; }),
         Text::Song, Art::NowArtwork},
        {"swipe hint beats preview", with(offOnStation(), [](Situation& s) { s.swipeWanted = true; }),
         Text::SwipeHint, Art::SwipeHint},
        {"swipe hint hides while rolling",
         with(offOnStation(), [](Situation& s) { s.swipeWanted = true; s.isRolling = true; }), Text::Preview,
         Art::Preview},
        {"swipe hint hides on an error",
         with(tuning(), [](Situation& s) { s.swipeWanted = true; s.isTuning = false; s.statusIsError = true; }),
         Text::Error, Art::NowArtwork},
        {"swipe hint hides while tuning", with(tuning(), [](Situation& s) { s.swipeWanted = true; }), Text::Tuning,
         Art::StationCover},
        {"swipe hint hides with only the placeholder",
         with(Situation{}, [](Situation& s) { s.swipeWanted = true; s.stationCount = 1; }), Text::Status,
         Art::NowArtwork},
        {"preview beats an error",
         with(offOnStation(), [](Situation& s) { s.statusIsError = true; }), Text::Preview, Art::Preview},
        // The radio counts nothing as tuning while its status is an error.
        {"error beats tuning and keeps Music's artwork",
         with(tuning(), [](Situation& s) { s.statusIsError = true; s.isTuning = false; }), Text::Error,
         Art::NowArtwork},
        {"tuning beats the song", with(tuning(), [](Situation& s) { s.liveTitle = "Song"; }), Text::Tuning,
         Art::StationCover},
        {"Music's own song on the placeholder",
         with(Situation{}, [](Situation& s) { s.stationCount = 3; s.liveTitle = "Song"; }), Text::Song,
         Art::NowArtwork},
        {"quiet status", with(Situation{}, [](Situation& s) { s.stationCount = 3; }), Text::Status, Art::NowArtwork},
        {"the library's status beats the preview and the swipe hint",
         with(offOnStation(), [](Situation& s) { s.hasLibraryStatus = true; s.swipeWanted = true; }), Text::Error,
         Art::Preview},
        {"the library's status beats the song",
         with(Situation{}, [](Situation& s) { s.hasLibraryStatus = true; s.isOn = true; s.liveTitle = "Song"; }),
         Text::Error, Art::NowArtwork},
        {"a step aside beats the library's status",
         with(offOnStation(), [](Situation& s) { s.steppedAside = here; s.hasLibraryStatus = true; }),
         Text::SteppedAside, Art::Preview},
    };
    for (const Case& c : cases) {
        // Every case shares these two assertions, so the trace labels any failure with the case's
        // name.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NowPlayingDisplay::text(c.situation), c.text);
        EXPECT_EQ(NowPlayingDisplay::art(c.situation), c.art);
    }
}

TEST(NowPlayingDisplayTest, Texts)
{
    // helpText takes the title first and shows the artist before it with an en dash. An empty
    // artist keeps the dash with a leading space. An empty title gives an empty string whatever
    // the artist.
    EXPECT_EQ(NowPlayingDisplay::helpText("Blue", "Miles"), QStringLiteral("Miles – Blue"));
    EXPECT_EQ(NowPlayingDisplay::helpText("Blue", ""), QStringLiteral(" – Blue"));
    EXPECT_EQ(NowPlayingDisplay::helpText("", "Miles"), QString());
    // artistSuffix pads the dash with two spaces on each side so it can follow the title, and is
    // empty when there is no artist.
    EXPECT_EQ(NowPlayingDisplay::artistSuffix("Miles"), QStringLiteral("  –  Miles"));
    EXPECT_EQ(NowPlayingDisplay::artistSuffix(""), QString());
    // quietText shows the given status only when its flag is set; otherwise the bar reads Nothing
    // playing, whatever the status passed.
    EXPECT_EQ(NowPlayingDisplay::quietText(true, "Paused"), QStringLiteral("Paused"));
    EXPECT_EQ(NowPlayingDisplay::quietText(false, "Off"), QStringLiteral("Nothing playing"));
}

TEST(NowPlayingDisplayTest, FrameAndSwipeHintChoice)
{
    // The round thumbnail of the glass display sits centred in the display's round end.
    EXPECT_DOUBLE_EQ(NowPlayingDisplay::leadingPadding(21, true), 3.5);
    // Without the glass look, padding and corner radius are a fixed 3 whatever the height of 21.
    // With it, the radius is half the height, 10.5, which makes the thumbnail round, and the
    // padding is 3.5.
    EXPECT_DOUBLE_EQ(NowPlayingDisplay::leadingPadding(21, false), 3);
    EXPECT_DOUBLE_EQ(NowPlayingDisplay::artCornerRadius(21, true), 10.5);
    EXPECT_DOUBLE_EQ(NowPlayingDisplay::artCornerRadius(21, false), 3);

    struct Case {
        double available;
        int choice;
    };
    // These are the hint texts' widths, widest first, and swipeChoice returns the index of the
    // first one that fits. 300 and 200 both hold 200, so 0. 199 falls short of 200 but holds 150,
    // so 1. 40 fits neither and still gets 1, the last choice.
    const QList<double> widths{200, 150};
    for (const Case& c : {Case{300, 0}, Case{200, 0}, Case{199, 1}, Case{150, 1}, Case{40, 1}}) {
        SCOPED_TRACE(c.available);
        EXPECT_EQ(NowPlayingDisplay::swipeChoice(widths, c.available), c.choice);
    }
    // One suffix per choice that the widths above stand for.
    EXPECT_EQ(NowPlayingDisplay::swipeSuffixes().size(), 2);
}

TEST(NowPlayingDisplayTest, OnlyALaterTrackChangeRenewsThePreview)
{
    // The preview is renewed only when the flag is set and the track differs from the one last
    // seen: 3 then 3 is no change, 3 then 4 is one. With the flag set, no track seen yet counts as
    // a change. With it unset, nothing does.
    EXPECT_FALSE(NowPlayingDisplay::previewTrackChanged(false, std::nullopt, 3));
    EXPECT_FALSE(NowPlayingDisplay::previewTrackChanged(true, 3, 3));
    EXPECT_TRUE(NowPlayingDisplay::previewTrackChanged(true, 3, 4));
    EXPECT_TRUE(NowPlayingDisplay::previewTrackChanged(true, std::nullopt, 1));
}

// ----- The bar over a live radio

class NowPlayingBarTest : public DialFixture {
protected:
    // A user who has learned the swipe, so the hint stays out of the way unless wanted.
    void SetUp() override { environment.defaults().setBool(SwipeDemo::learnedKey, true); }

    // Built on the same defaults store that SetUp writes the learned flag to. The presenter takes
    // this window state to know whether the player shows.
    PlayerWindowState window{environment.defaults()};
};

TEST_F(NowPlayingBarTest, PreviewFollowsTheStationsClockAndTurningAwayDropsTheSteppedAsideRow)
{
    Radio& r = startDial(3);
    SwipeDemo swipe;
    NowPlayingBarPresenter bar(r.lineup(), r.tuner(), r.dialMotion(), r.stationArt(), window, swipe,
                               environment.appearance());
    // With the radio off and the needle on a station, the bar opens on the preview row. It shows
    // what the station's own clock says is playing now.
    ASSERT_EQ(bar.textState(), NowPlayingBarPresenter::TextState::Preview);
    const std::optional<Station::Song> song = r.lineup().focusedStation().nowPlaying(Clock::shared().now());
    ASSERT_TRUE(song);
    EXPECT_EQ(bar.title(), song->title);
    EXPECT_EQ(bar.artistSuffix(), NowPlayingDisplay::artistSuffix(song->artist));

    // From here every state change is counted. A step aside over the focused station is one
    // change; a new live artist is not.
    QSignalSpy state(&bar, &NowPlayingBarPresenter::stateChanged);
    r.tuner().musicState().setSteppedAside(r.lineup().focusedStation().id);
    EXPECT_EQ(bar.textState(), NowPlayingBarPresenter::TextState::SteppedAside);
    EXPECT_EQ(state.count(), 1);
    r.tuner().musicState().setLiveArtist(QStringLiteral("Someone"));
    EXPECT_EQ(state.count(), 1) << "an unrelated change is no change of state";

    // Moving the dial and letting it rest leaves the stepped-aside station behind. The bar goes
    // back to the preview, now of the newly focused station's current song.
    r.dialMotion().moveDial(2);
    rest();
    EXPECT_EQ(bar.textState(), NowPlayingBarPresenter::TextState::Preview);
    const std::optional<Station::Song> next = r.lineup().focusedStation().nowPlaying(Clock::shared().now());
    ASSERT_TRUE(next);
    EXPECT_EQ(bar.title(), next->title);
}

// The library's status stays in the bar through the preview and a tune, until it is mended.
TEST_F(NowPlayingBarTest, TheLibrarysStatusHoldsUntilItIsCleared)
{
    Radio& r = startDial(3);
    SwipeDemo swipe;
    NowPlayingBarPresenter bar(r.lineup(), r.tuner(), r.dialMotion(), r.stationArt(), window, swipe,
                               environment.appearance());
    const QString status = QStringLiteral("The music folder \"/media/x\" is empty");
    // A non-empty library status switches the bar to the error text, and plainText gives it word
    // for word.
    r.tuner().setLibraryStatus(status);
    EXPECT_EQ(bar.textState(), NowPlayingBarPresenter::TextState::Error);
    EXPECT_EQ(bar.plainText(), status);
    EXPECT_EQ(bar.helpText(), status) << "whole in the tooltip, where the bar cuts it short";

    // A tune, five seconds of clock and then a live title would each move the bar to tuning or the
    // song, yet the library status stays ahead of them.
    tuneNow(1);
    time.advance(5);
    r.tuner().musicState().setLiveTitle(QStringLiteral("A song"));
    EXPECT_EQ(bar.plainText(), status) << "a tune does not replace it";

    // An empty string clears the status, and the live title set earlier shows at once as the song.
    r.tuner().setLibraryStatus(QString());
    EXPECT_EQ(bar.textState(), NowPlayingBarPresenter::TextState::Song);
}

TEST_F(NowPlayingBarTest, TheNeedleMovingWithinAStationChangesNothingButTheNextStationDoes)
{
    Radio& r = startDial(3);
    SwipeDemo swipe;
    NowPlayingBarPresenter bar(r.lineup(), r.tuner(), r.dialMotion(), r.stationArt(), window, swipe,
                               environment.appearance());
    // Fractional positions near the focused index keep the same focused station, as the ASSERT
    // below checks, so contentChanged must stay silent. Only a move to the next index, followed by
    // a rest, changes what shows.
    const int focused = r.lineup().focused();
    QSignalSpy content(&bar, &NowPlayingBarPresenter::contentChanged);
    // The dial steps at 120 Hz: the needle's place alone redraws nothing here.
    for (const double pos : {focused + 0.1, focused + 0.3, focused - 0.2})
        r.dialMotion().setPos(pos);
    ASSERT_EQ(r.lineup().focused(), focused);
    EXPECT_EQ(content.count(), 0);
    r.dialMotion().moveDial(focused + 1);
    rest();
    EXPECT_GE(content.count(), 1);
}

TEST_F(NowPlayingBarTest, TheStationsChangingAwayFromTheNeedleChangeNothingButWhatItShowsDoes)
{
    Radio& r = startDial(3);
    SwipeDemo swipe;
    NowPlayingBarPresenter bar(r.lineup(), r.tuner(), r.dialMotion(), r.stationArt(), window, swipe,
                               environment.appearance());
    QSignalSpy content(&bar, &NowPlayingBarPresenter::contentChanged);
    const int focused = r.lineup().focused();
    // The station after the focused one, wrapping to 0 past the end, so with three stations it is
    // never the one under the needle.
    const QString other = r.lineup().stations()[(focused + 1) % r.lineup().stations().size()].id;
    // A library arriving changes station after station (covers, names): the bar shows
    // only the one under the needle.
    for (int i = 0; i < 3; ++i)
        r.lineup().changeSoon(other, [i](Station& s) { s.name = QStringLiteral("Renamed %1").arg(i); });
    // advance(0) lets the queued changeSoon edits apply without moving the clock. The ASSERT
    // confirms the last of the three landed.
    time.advance(0);
    ASSERT_EQ(r.lineup().stations()[(focused + 1) % r.lineup().stations().size()].name, QStringLiteral("Renamed 2"));
    EXPECT_EQ(content.count(), 0);

    // Two changes to the music state count as a single content change. With no title, helpText is
    // empty whatever the artist, as the Texts test shows, so the artist alone need not change the
    // help text; the title then makes it Someone – Something.
    r.tuner().musicState().setLiveArtist(QStringLiteral("Someone"));
    r.tuner().musicState().setLiveTitle(QStringLiteral("Something"));
    EXPECT_EQ(content.count(), 1) << "the help text is made of both, and told once it changes";
    EXPECT_EQ(bar.helpText(), QStringLiteral("Someone – Something"));
}

TEST_F(NowPlayingBarTest, PreviewRowMovesOnWithTheSong)
{
    Radio& r = startDial(2);
    SwipeDemo swipe;
    NowPlayingBarPresenter bar(r.lineup(), r.tuner(), r.dialMotion(), r.stationArt(), window, swipe,
                               environment.appearance());
    const QString first = bar.title();
    ASSERT_FALSE(first.isEmpty());
    // The clock steps a second at a time, up to an hour, until the bar's title moves. The bound
    // keeps the test finite if the title never changes.
    for (int second = 0; second < 3600 && bar.title() == first; ++second)
        time.advance(1);
    // The station's schedule must agree that the song changed, and the bar must show that new
    // song.
    const std::optional<Station::Song> now = r.lineup().focusedStation().nowPlaying(Clock::shared().now());
    ASSERT_TRUE(now);
    EXPECT_NE(now->title, first);
    EXPECT_EQ(bar.title(), now->title);
}

TEST_F(NowPlayingBarTest, ThePreviewTimerRunsOnlyWhileThePlayerShowsAndCatchesUpWhenItShowsAgain)
{
    Radio& r = startDial(2);
    SwipeDemo swipe;
    NowPlayingBarPresenter bar(r.lineup(), r.tuner(), r.dialMotion(), r.stationArt(), window, swipe,
                               environment.appearance());
    ASSERT_EQ(bar.textState(), NowPlayingBarPresenter::TextState::Preview);
    // Pending timers are counted here so that the preview timer starting and stopping shows up as
    // a difference of one.
    const int shownTimers = time.pendingTimers();
    const QString first = bar.title();

    window.setVisible(false);
    EXPECT_EQ(time.pendingTimers(), shownTimers - 1);
    // Hidden through a song change: nothing ticks, so the row stays as it was.
    std::optional<Station::Song> now;
    // The clock advances a minute at a time, up to an hour, until the station's schedule reaches
    // another song. The hidden bar must still show the first one.
    for (int minute = 0; minute < 60; ++minute) {
        time.advance(60);
        now = r.lineup().focusedStation().nowPlaying(Clock::shared().now());
        ASSERT_TRUE(now);
        if (now->title != first)
            break;
    }
    ASSERT_NE(now->title, first);
    EXPECT_EQ(bar.title(), first);

    // Shown: the song the station reached, at once; the timer again, and the load of
    // the new song's artwork.
    const int hiddenTimers = time.pendingTimers();
    window.setVisible(true);
    // The title catches up inside setVisible itself, with no clock advance, so it cannot have come
    // from a tick.
    EXPECT_EQ(bar.title(), now->title);
    EXPECT_EQ(time.pendingTimers(), hiddenTimers + 2);
    window.setVisible(true);
    EXPECT_EQ(time.pendingTimers(), hiddenTimers + 2) << "one timer, however often it is told";
}

TEST_F(NowPlayingBarTest, RadioPausedButtonTunesBackIn)
{
    Radio& r = startDial(3);
    SwipeDemo swipe;
    NowPlayingBarPresenter bar(r.lineup(), r.tuner(), r.dialMotion(), r.stationArt(), window, swipe,
                               environment.appearance());
    // Stepped aside with Music paused on a picked song: the bar shows that song's title, dimmed to
    // 0.6 opacity.
    r.tuner().musicState().setSteppedAside(r.lineup().focusedStation().id);
    r.tuner().musicState().setLiveTitle(QStringLiteral("Picked"));
    r.tuner().musicState().setMusicPlaying(false);
    ASSERT_EQ(bar.textState(), NowPlayingBarPresenter::TextState::SteppedAside);
    EXPECT_EQ(bar.title(), QStringLiteral("Picked"));
    EXPECT_DOUBLE_EQ(bar.textOpacity(), 0.6);

    // Tuning back in turns the radio on, clears the step aside, tunes the focused station and
    // plays one switch sound. The bar then shows tuning with the station's cover.
    bar.tuneBackIn();
    EXPECT_TRUE(r.tuner().isOn());
    EXPECT_FALSE(r.tuner().musicState().steppedAside());
    EXPECT_EQ(r.tuner().tunedID(), r.lineup().focusedStation().id);
    EXPECT_EQ(bar.textState(), NowPlayingBarPresenter::TextState::Tuning);
    EXPECT_EQ(bar.artState(), NowPlayingBarPresenter::ArtState::StationCover);
    EXPECT_EQ(switchSounds, 1);

    // An error status then beats tuning, as in the precedence table. The text becomes the tuner's
    // status label in 10-point semibold, and the art falls back to Music's artwork.
    r.tuner().setStatusIsError(true);
    EXPECT_EQ(bar.textState(), NowPlayingBarPresenter::TextState::Error);
    EXPECT_EQ(bar.artState(), NowPlayingBarPresenter::ArtState::NowArtwork);
    EXPECT_EQ(bar.plainText(), r.tuner().statusLabel());
    EXPECT_DOUBLE_EQ(bar.plainTextSize(), 10);
    EXPECT_TRUE(bar.plainTextSemibold());
}

TEST_F(NowPlayingBarTest, SwipeHintUntilLearned)
{
    // Clearing the learned flag overrides SetUp before startDial runs and before the SwipeDemo
    // below is built, so the hint is wanted from the start.
    environment.defaults().setBool(SwipeDemo::learnedKey, false);
    Radio& r = startDial(3);
    SwipeDemo swipe;
    NowPlayingBarPresenter bar(r.lineup(), r.tuner(), r.dialMotion(), r.stationArt(), window, swipe,
                               environment.appearance());
    EXPECT_TRUE(bar.swipeHintShown());
    EXPECT_EQ(bar.textState(), NowPlayingBarPresenter::TextState::SwipeHint);
    EXPECT_EQ(bar.artSymbol(), QStringLiteral("hand.draw"));
    EXPECT_DOUBLE_EQ(bar.artSymbolSize(), 11);

    QSignalSpy state(&bar, &NowPlayingBarPresenter::stateChanged);
    // Learning the swipe is one state change. With the hint gone, the preview, next in precedence,
    // shows.
    swipe.learned();
    EXPECT_EQ(state.count(), 1);
    EXPECT_EQ(bar.textState(), NowPlayingBarPresenter::TextState::Preview);
}

TEST_F(NowPlayingBarTest, QuietStatusAndMusicsOwnSongOnThePlaceholder)
{
    Radio& r = startDial(3);
    SwipeDemo swipe;
    NowPlayingBarPresenter bar(r.lineup(), r.tuner(), r.dialMotion(), r.stationArt(), window, swipe,
                               environment.appearance());
    // Focusing index 0 puts the needle on the placeholder: quiet status text, dimmed, a music note
    // symbol and no help text.
    r.lineup().setFocused(0);
    ASSERT_EQ(bar.textState(), NowPlayingBarPresenter::TextState::Status);
    EXPECT_EQ(bar.plainText(), QStringLiteral("Nothing playing"));
    EXPECT_DOUBLE_EQ(bar.textOpacity(), 0.6);
    EXPECT_EQ(bar.artSymbol(), QStringLiteral("music.note"));
    EXPECT_EQ(bar.helpText(), QString());

    // Music's own title while it plays lifts the text to full opacity. With no artist, the help
    // text keeps the leading dash, as in helpText's empty-artist case.
    r.tuner().musicState().setLiveTitle(QStringLiteral("Own"));
    r.tuner().musicState().setMusicPlaying(true);
    EXPECT_EQ(bar.textState(), NowPlayingBarPresenter::TextState::Song);
    EXPECT_EQ(bar.title(), QStringLiteral("Own"));
    EXPECT_DOUBLE_EQ(bar.textOpacity(), 1);
    EXPECT_EQ(bar.helpText(), QStringLiteral(" – Own"));

    // Once artwork arrives it replaces the symbol, and with Music paused it shows at half opacity.
    QImage art(4, 4, QImage::Format_ARGB32);
    art.fill(Qt::red);
    r.stationArt().setNowArtwork(art);
    r.tuner().musicState().setMusicPlaying(false);
    EXPECT_EQ(bar.artwork(), art);
    EXPECT_DOUBLE_EQ(bar.artworkOpacity(), 0.5);
    EXPECT_EQ(bar.artSymbol(), QString());
}

TEST_F(NowPlayingBarTest, ColoursAndFrameFollowTheLook)
{
    Radio& r = startDial(2);
    SwipeDemo swipe;
    Appearance& look = environment.appearance();
    NowPlayingBarPresenter bar(r.lineup(), r.tuner(), r.dialMotion(), r.stationArt(), window, swipe,
                               look);
    // Before any glass, the padding is the fixed 3.
    EXPECT_DOUBLE_EQ(bar.leadingPadding(), 3);
    look.setDayTheme(ThemeStyle::Glass);
    // Both the day and night themes are set to glass so the look is glass whatever the time. The
    // system flag then turns on liquid glass, and one layoutChanged tells of it.
    look.setNightTheme(ThemeStyle::Glass);
    look.setGlassMode(GlassMode::Light);
    QSignalSpy layout(&bar, &NowPlayingBarPresenter::layoutChanged);
    bar.setSystemHasLiquidGlass(true);
    EXPECT_EQ(layout.count(), 1);
    EXPECT_TRUE(bar.liquidGlass());
    EXPECT_DOUBLE_EQ(bar.leadingPadding(), 3.5);
    EXPECT_DOUBLE_EQ(bar.artCornerRadius(), 10.5);
    EXPECT_EQ(bar.colors()->face(), Palette::themeDisplayFace(look, true));
    EXPECT_EQ(bar.colors()->edge(), Palette::themeEdge(look));
    // The art tint is the theme ink at 8% of its own alpha.
    QColor tint = Palette::themeInk(look);
    tint.setAlphaF(tint.alphaF() * 0.08f);
    EXPECT_EQ(bar.artTint(), tint);
}

} // namespace now_playing_bar_presenter_test
