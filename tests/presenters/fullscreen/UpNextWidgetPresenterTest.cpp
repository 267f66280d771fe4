/*
 * Tests the up-next helper, the countdown formatter and the presenter that shows them. The helper
 * works out from a station's own clock which two songs come next and how long until the next one
 * starts. The anchored helper fixes a station's memory so a chosen track sits at a chosen offset
 * at a given moment, which makes upNextSongs a function of station and time alone. The presenter
 * reads nothing until shown, redraws each second while shown, and asks the song art cache for
 * covers, which here reach a held web search.
 */
#include "presenters/fullscreen/SongArt.h"
#include "presenters/fullscreen/widgets/UpNextWidgetPresenter.h"
#include "radio/Lineup.h"
#include "radio/Radio.h"

#include "support/HeldSearch.h"
#include "support/RadioFixture.h"

#include "platform/files/Defaults.h"
#include "radio/Station.h"

#include <QSignalSpy>

#include <cmath>
#include <limits>

namespace up_next_widget_presenter_test {

// Songs of 100, 110, 120 … s; the clock anchored so that at `now` the given track
// (0-based, in the identity order) plays at `offset`.
Station anchored(int songs, int track, double offset, EpochSeconds now)
{
    Station station = stationWithSongs(QStringLiteral("P1"), songs);
    // Sums the durations of the tracks before the wanted one to find where it starts in the cycle.
    // With songs of 100, 110 and 120 s, track 2 at offset 30 gives 210 + 30 = 240.
    double start = 0;
    for (int i = 0; i < track; ++i)
        start += station.durations[i];
    // The memory pairs that cycle position with `now`, so the station's time at `now` is the start
    // plus the offset.
    station.memory = Station::Memory{start + offset, now};
    return station;
}

// Collects the 1-based track numbers of an answer, or an empty list when there is none.
QList<int> tracksOf(const std::optional<UpNextSongs>& next)
{
    QList<int> tracks;
    if (next) {
        for (const UpNextSong& song : next->songs)
            tracks.append(song.track);
    }
    return tracks;
}

class UpNextTest : public RadioFixture {};

TEST_F(UpNextTest, SongsFollowTheStationsOwnClock)
{
    const EpochSeconds now = time.now();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        Station station;
        std::optional<QList<int>> tracks;  // none: no answer
        double secondsToNext;
    };
    Station shortNames = anchored(4, 0, 10, now);
    shortNames.trackNames.resize(2);  // two names for four songs: one song, as for a station of two
    // Zero and negative durations make songs 2 and 3 unplayable, so after song 1 the list jumps to
    // 4, then wraps to 1.
    Station unplayable = anchored(4, 0, 10, now);
    unplayable.durations[1] = 0;
    unplayable.durations[2] = -5;
    Station notANumber = anchored(3, 0, 10, now);
    notANumber.durations[2] = nan;
    Station noArtists = anchored(3, 0, 10, now);
    noArtists.artists.clear();
    Station farMemory = anchored(3, 0, 10, now);
    // An offset of 1e300 seconds gives no answer.
    farMemory.memory->offset = 1e300;
    // Track 3 of 3 at 30 s leaves 120 − 30 = 90 s, and the following songs come from the next
    // cycle: 1, then 2.
    Station lastSlot = anchored(3, 2, 30, now);

    // Anchored 10 s into the 100 s first song leaves 90 s. Track 2 (110 s) at 100 s leaves 10 s.
    const QList<Case> cases = {
        {"placeholder", Station::placeholder(), std::nullopt, 0},
        {"one song", anchored(1, 0, 10, now), std::nullopt, 0},
        {"two songs: one", anchored(2, 0, 10, now), QList<int>{2}, 90},
        {"three songs: two", anchored(3, 0, 10, now), QList<int>{2, 3}, 90},
        {"memory moves the clock", anchored(3, 1, 100, now), QList<int>{3, 1}, 10},
        {"into the next cycle", lastSlot, QList<int>{1, 2}, 90},
        {"unplayable songs skipped", unplayable, QList<int>{4, 1}, 90},
        {"names shorter than durations", shortNames, QList<int>{2}, 90},
        {"no artists", noArtists, QList<int>{2, 3}, 90},
        {"duration not a number", notANumber, std::nullopt, 0},
        {"memory far off", farMemory, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<UpNextSongs> next = upNextSongs(c.station, now);
        ASSERT_EQ(next.has_value(), c.tracks.has_value());
        if (!next)
            continue;
        EXPECT_EQ(tracksOf(next), *c.tracks);
        EXPECT_DOUBLE_EQ(next->secondsToNext, c.secondsToNext);
        for (const UpNextSong& song : next->songs) {
            // Titles and artists are read by 0-based index. QList::value gives an empty string
            // when an index is past the end.
            EXPECT_EQ(song.title, c.station.trackNames.value(song.track - 1));
            EXPECT_EQ(song.artist, c.station.artists.value(song.track - 1));
        }
    }
}

TEST_F(UpNextTest, WithShuffleOnTheSongsAfterTheLastSlotComeFromTheNextCyclesOrder)
{
    // Shuffle is switched on through the shared defaults, so each cycle can have its own play
    // order.
    Defaults::standard().setBool(QStringLiteral("shuffleStations"), true);
    Station station = stationWithSongs(QStringLiteral("P1"), 8);
    const EpochSeconds now = time.now();
    // Five seconds before the cycle ends, the clock sits in the last of the eight slots.
    station.memory = Station::Memory{station.cycleLength() - 5, now};
    const std::optional<Station::Position> position = station.clockPosition(station.stationTime(now));
    ASSERT_TRUE(position);
    ASSERT_EQ(position->slot, 7);
    const QList<int> next = station.playOrder(position->cycle + 1);
    // The next cycle's order must differ from this one, or the check could not tell the two orders
    // apart.
    ASSERT_NE(next, station.playOrder(position->cycle));
    // playOrder holds 0-based tracks, while the answer's track numbers are 1-based.
    EXPECT_EQ(tracksOf(upNextSongs(station, now)), (QList<int>{next[0] + 1, next[1] + 1}));
}

TEST(FormatCountdown, RoundsUpToWholeSeconds)
{
    // Rounds up to whole seconds: 185.2 s becomes 186 s, shown as 3:06, and 59.1 s becomes 1:00.
    // Minutes never roll into hours, so 3600 s is 60:00. Zero, negative and NaN all give 0:00.
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{185.2, "3:06"}, {59.1, "1:00"}, {60, "1:00"}, {0.01, "0:01"}, {0, "0:00"}, {-4, "0:00"},
                 {std::numeric_limits<double>::quiet_NaN(), "0:00"}, {3600, "60:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(formatCountdown(c.seconds), QString::fromUtf8(c.text)) << c.seconds;
}

TEST_F(UpNextTest, TheWidgetRedrawsEverySecondOnlyWhileShown)
{
    HeldSearch web;
    // With the held search installed, cover fetches are recorded without being answered.
    SharedInstance<ArtworkSearch>::Scope webInstalled(web);
    Radio& r = makeRadio();
    Station station = anchored(3, 0, 10, time.now());
    station.name = QStringLiteral("Jazz <b>FM</b>");
    // Track 1's artist is emptied, yet the first detail still shows Artist, because the first song
    // up next is track 2.
    station.artists[0] = QString();
    r.lineup().setStations({Station::placeholder(), station});
    r.lineup().setFocused(1);
    SongArt art(bridge);
    UpNextWidgetPresenter presenter(r.lineup(), r.stationList(), art);
    EXPECT_FALSE(presenter.hasSongs()) << "nothing is read before it shows";

    // Once shown, the presenter gives the caption with the name unchanged, the first song's artist
    // with the 90 s countdown, and the second song's title.
    presenter.setShown(true);
    EXPECT_EQ(presenter.caption(), QStringLiteral("Up next on Jazz <b>FM</b>"));
    EXPECT_EQ(presenter.firstDetail(), QStringLiteral("Artist · in 1:30"));
    EXPECT_EQ(presenter.secondTitle(), station.trackNames[2]);
    QSignalSpy changes(&presenter, &UpNextWidgetPresenter::changed);
    // Three seconds give three change signals, and the countdown falls to 1:27.
    time.advance(3);
    EXPECT_EQ(changes.size(), 3);
    EXPECT_EQ(presenter.firstDetail(), QStringLiteral("Artist · in 1:27"));
    // Two covers asked for, each once, however often drawn.
    EXPECT_EQ(web.calls.size(), 2);

    // The needle on the placeholder: nothing to show.
    r.lineup().setFocused(0);
    EXPECT_FALSE(presenter.hasSongs());
    EXPECT_TRUE(presenter.caption().isEmpty());

    // Once hidden, neither a focus change nor five seconds produce a change signal.
    presenter.setShown(false);
    changes.clear();
    r.lineup().setFocused(1);
    time.advance(5);
    EXPECT_EQ(changes.size(), 0);
}

} // namespace up_next_widget_presenter_test
