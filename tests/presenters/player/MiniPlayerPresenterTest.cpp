/*
 * Tests MiniPlayerPresenter and its song band. First come the pure rules: the song lines, their
 * opacity and how far each cover slides. Then a lazily built presenter is followed as the dial
 * needle moves, the tuner switches on and the station's clock runs on in virtual time. The last
 * tests check that the song is re-read every second only while the card is shown, by counting
 * pending timers.
 */
#include "look/ThemePalette.h"
#include "presenters/player/MiniPlayerPresenter.h"
#include "presenters/player/PlayerHover.h"
#include "radio/DialMotion.h"
#include "radio/Radio.h"
#include "support/RadioFixture.h"

#include <QSignalSpy>

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

namespace mini_player_presenter_test {

// ----- Mini player

TEST(MiniPlayerRules, SongLines)
{
    const Station::Song previewed{QStringLiteral("Blue"), QStringLiteral("Joni"), 1};
    const QString live = QStringLiteral("Live");
    const QString artist = QStringLiteral("Band");
    struct Case {
        const char* name;
        bool previewing;
        std::optional<Station::Song> song;
        bool placeholder;
        bool on;
        MiniPlayerSong::Lines expected;
    };
    // A previewed song is shown as it is. Every other case falls back to the live title and
    // artist, except a placeholder that is off, which shows no lines.
    const Case cases[] = {
        {"previewing a song", true, previewed, false, false, {previewed.title, previewed.artist}},
        {"previewing without a song", true, std::nullopt, false, true, {live, artist}},
        {"placeholder, off", false, std::nullopt, true, false, {}},
        {"placeholder, on", false, std::nullopt, true, true, {live, artist}},
        {"a station, off, not previewing", false, std::nullopt, false, false, {live, artist}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MiniPlayerSong::linesFor(c.previewing, c.song, c.placeholder, c.on, live, artist), c.expected);
    }
    // An empty title is hidden, and any other title shows at 0.85.
    EXPECT_EQ(MiniPlayerSong::opacityFor(QString()), 0);
    EXPECT_EQ(MiniPlayerSong::opacityFor(QStringLiteral("x")), 0.85);
}

TEST(MiniPlayerRules, CoversSlideThroughTheWindow)
{
    // Halfway between two stations both show 44 pt of a 96-pt window, 8 pt apart.
    const double right = MiniPlayerPresenter::coverShift(0.5, 96).value();
    const double left = MiniPlayerPresenter::coverShift(-0.5, 96).value();
    EXPECT_EQ(right, 52);
    EXPECT_EQ(left, -52);
    EXPECT_EQ(96 - right, 44);
    EXPECT_EQ(left + 96, 44);
    EXPECT_EQ(right - (left + 96), 8);
    EXPECT_EQ(MiniPlayerPresenter::coverShift(1, 96), 104.0);
    EXPECT_EQ(MiniPlayerPresenter::coverShift(1.49, 20), 1.49 * 28);
    // A distance of 1.5 stations or more, or NaN, gives no shift, whatever the window size.
    for (double d : {1.5, -1.5, 2.0, -2.5, std::nan("")})
        for (double side : {96.0, 1000.0}) {
            SCOPED_TRACE(d);
            EXPECT_FALSE(MiniPlayerPresenter::coverShift(d, side));
        }
}

class MiniPlayerPresenterTest : public DialFixture {
protected:
    // Made on first use, on the radio as it stands then.
    MiniPlayerPresenter& mini()
    {
        // It is built on first use, so a test can position the dial first. There is no expand
        // callback.
        if (!m_mini)
            m_mini = std::make_unique<MiniPlayerPresenter>(radio->lineup(), radio->tuner(), radio->dialMotion(), hover, nullptr, environment.appearance(), false);
        return *m_mini;
    }
    // Each cover's station index and shift.
    static std::vector<std::pair<int, double>> shownCovers(const MiniPlayerPresenter& mini, double side = 96)
    {
        std::vector<std::pair<int, double>> shown;
        for (const QVariant& cover : mini.covers(side)) {
            const QVariantMap map = cover.toMap();
            shown.emplace_back(map.value(QStringLiteral("index")).toInt(), map.value(QStringLiteral("x")).toDouble());
        }
        return shown;
    }

    // Shared with each presenter, so the tests can read the dots hover.
    PlayerHover hover;

private:
    std::unique_ptr<MiniPlayerPresenter> m_mini;
};

TEST_F(MiniPlayerPresenterTest, CardAndExpandDot)
{
    Radio& r = startDial(4);
    QList<bool> asked;
    MiniPlayerPresenter mini(r.lineup(), r.tuner(), r.dialMotion(), hover, [&](bool wanted) { asked.append(wanted); }, environment.appearance(), false);
    // 7-point margins around the 96-point cover, plus 30 for the song band.
    EXPECT_EQ(mini.cardWidth(), 7 + 96 + 7);
    EXPECT_EQ(mini.cardHeight(), 7 + 96 + 30 + 7);
    EXPECT_EQ(mini.expandDot()->fill(), QColor(0x28, 0xC8, 0x40));
    EXPECT_EQ(mini.expandDot()->symbol(), QStringLiteral("plus"));
    EXPECT_EQ(mini.helpText(), r.lineup().focusedStation().name);
    EXPECT_EQ(mini.cornerRadius(), 10);
    EXPECT_EQ(mini.coverCornerRadius(), 6);
    EXPECT_EQ(mini.border(), Palette::themeEdge(environment.appearance()));

    // Hovering the expand dot shows its symbol and sets the shared dots hover.
    mini.expandDot()->setHovered(true);
    EXPECT_TRUE(mini.expandDot()->symbolShown());
    EXPECT_TRUE(hover.dots());
    mini.expandDot()->setHovered(false);
    EXPECT_FALSE(hover.dots());
    EXPECT_TRUE(asked.isEmpty());
    // Activating the dot calls the callback once, with false.
    mini.expandDot()->activate();
    EXPECT_EQ(asked, QList<bool>{false});
}

TEST_F(MiniPlayerPresenterTest, LiquidGlassCardHasNoBorder)
{
    Radio& r = startDial(2);
    Appearance& look = environment.appearance();
    look.setNightSwitch(false);
    look.setDayTheme(ThemeStyle::Glass);
    look.setGlassMode(GlassMode::Light);
    // With liquid true and a light glass look, the card gets larger radii and no border, and the
    // covers are outlined instead.
    MiniPlayerPresenter mini(r.lineup(), r.tuner(), r.dialMotion(), hover, {}, look, true);
    EXPECT_EQ(mini.cornerRadius(), 18);
    EXPECT_EQ(mini.coverCornerRadius(), 11);
    EXPECT_EQ(mini.border().alpha(), 0);
    EXPECT_EQ(mini.coverOutline(), Palette::themeEdge(look));
    QSignalSpy lookChanged(&mini, &MiniPlayerPresenter::lookChanged);
    // Dark glass is not liquid, so the radius goes back to 10 and lookChanged fires.
    look.setGlassMode(GlassMode::Dark);
    EXPECT_GE(lookChanged.count(), 1);
    EXPECT_EQ(mini.cornerRadius(), 10);
    mini.expandDot()->activate();  // without a callback: nothing
}

TEST_F(MiniPlayerPresenterTest, CoversNearTheNeedle)
{
    Radio& r = startDial(4);  // the placeholder and four stations
    r.dialMotion().setPos(1);
    using Shown = std::vector<std::pair<int, double>>;
    // At position 1, indices 0 to 2 lie within reach, at −104, 0 and 104. Index 3 is two stations
    // away and left out.
    EXPECT_EQ(shownCovers(mini()), (Shown{{0, -104.0}, {1, 0.0}, {2, 104.0}}));
    QSignalSpy moved(&mini(), &MiniPlayerPresenter::coversChanged);
    // At 1.5, indices 1 and 2 lie half a station away, at ∓52. Indices 0 and 3 are 1.5 away and
    // out of reach.
    r.dialMotion().setPos(1.5);
    EXPECT_EQ(moved.count(), 1);
    // 1.5 stations away on either side is out of reach.
    EXPECT_EQ(shownCovers(mini()), (Shown{{1, -52.0}, {2, 52.0}}));
}

TEST_F(MiniPlayerPresenterTest, SongBandOnThePlaceholder)
{
    Radio& r = startDial(2);
    r.dialMotion().setPos(0);
    r.lineup().setFocused(0);
    r.tuner().musicState().setLiveTitle(QStringLiteral("Other song"));
    r.tuner().musicState().setLiveArtist(QStringLiteral("Someone"));
    // The focused placeholder is off, so its band is empty and hidden even though a live title is
    // set.
    EXPECT_EQ(mini().song()->title(), QString());
    EXPECT_EQ(mini().song()->opacity(), 0);
    EXPECT_FALSE(mini().showsOnAirDot());
    QSignalSpy song(mini().song(), &MiniPlayerSong::changed);
    // Switching on emits one change and shows the live title and artist at 0.85.
    r.tuner().setIsOn(true);
    EXPECT_EQ(song.count(), 1);
    EXPECT_EQ(mini().song()->title(), QStringLiteral("Other song"));
    EXPECT_EQ(mini().song()->artist(), QStringLiteral("Someone"));
    EXPECT_EQ(mini().song()->opacity(), 0.85);
}

TEST_F(MiniPlayerPresenterTest, PreviewFollowsTheStationClockEverySecond)
{
    Radio& r = startDial(2);
    r.dialMotion().setPos(1);
    r.lineup().setFocused(1);
    ASSERT_TRUE(r.tuner().isPreviewing());
    // The song the focused station's schedule gives at the current virtual time.
    auto clockSong = [&] { return r.lineup().focusedStation().nowPlaying(time.now()); };
    ASSERT_TRUE(clockSong());
    EXPECT_EQ(mini().song()->title(), clockSong()->title);
    const QString first = clockSong()->title;
    // Steps a second at a time, up to 4000 seconds, until the station's song changes. One more
    // second then lets the presenter's next read pick it up.
    for (int second = 0; second < 4000 && clockSong()->title == first; ++second)
        time.advance(1);
    ASSERT_NE(clockSong()->title, first);
    time.advance(1);
    EXPECT_EQ(mini().song()->title(), clockSong()->title);
    EXPECT_EQ(mini().song()->artist(), clockSong()->artist);
}

TEST_F(MiniPlayerPresenterTest, TheSongIsReadEverySecondOnlyWhileTheCardShows)
{
    Radio& r = startDial(2);
    r.dialMotion().setPos(1);
    r.lineup().setFocused(1);
    ASSERT_TRUE(r.tuner().isPreviewing());
    auto clockSong = [&] { return r.lineup().focusedStation().nowPlaying(time.now()); };
    ASSERT_TRUE(clockSong());
    MiniPlayerPresenter& card = mini();
    ASSERT_TRUE(card.shown()) << "shown until the view says otherwise";
    // The number of timers while the card shows, including the song timer.
    const int timersShown = time.pendingTimers();

    QSignalSpy shownChanged(&card, &MiniPlayerPresenter::shownChanged);
    card.setShown(false);
    // A repeated setShown(false) emits nothing more.
    card.setShown(false);
    EXPECT_EQ(shownChanged.count(), 1);
    EXPECT_EQ(time.pendingTimers(), timersShown - 1) << "the song timer stops";
    card.setShown(true);
    EXPECT_EQ(time.pendingTimers(), timersShown) << "and starts again, once";
    card.setShown(false);

    // Hidden, the song goes stale while the station's clock moves on.
    const QString first = card.song()->title();
    QSignalSpy song(card.song(), &MiniPlayerSong::changed);
    for (int second = 0; second < 4000 && clockSong()->title == first; ++second)
        time.advance(1);
    ASSERT_NE(clockSong()->title, first);
    time.advance(3);
    EXPECT_EQ(song.count(), 0);
    EXPECT_EQ(card.song()->title(), first);

    // Shown again, it is read at once and every second from then on.
    card.setShown(true);
    // Four changes: hidden, shown, hidden and shown again. The repeated false counted nothing.
    EXPECT_EQ(shownChanged.count(), 4);
    EXPECT_EQ(card.song()->title(), clockSong()->title);
    const QString second = card.song()->title();
    for (int s = 0; s < 4000 && clockSong()->title == second; ++s)
        time.advance(1);
    // Steps until the song changes, then one second more for the timer's read.
    time.advance(1);
    EXPECT_EQ(card.song()->title(), clockSong()->title);
}

} // namespace mini_player_presenter_test
