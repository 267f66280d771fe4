// The lineup alone: the stations on the dial, the needle's station and the shuffle
// switch of their clocks, with the notifications the radio passes on.

#include "radio/Lineup.h"

#include "platform/files/Defaults.h"
#include "platform/time/Scheduler.h"
#include "platform/time/VirtualTime.h"
#include "radio/RadioDefaults.h"
#include "support/RadioFixture.h"
#include "support/TestEnvironment.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace lineup_test {

class LineupTest : public ::testing::Test {
protected:
    LineupTest() { time.install(); }

    VirtualTime time;
    TestEnvironment environment;
};

TEST_F(LineupTest, StartsOnThePlaceholderWithTheStoredShuffle)
{
    Lineup fresh;
    ASSERT_EQ(fresh.stations().size(), 1);
    EXPECT_TRUE(fresh.focusedStation().isPlaceholder());
    EXPECT_EQ(fresh.focusedStation().name, QStringLiteral("Radio Off"));
    EXPECT_EQ(fresh.focused(), 0);
    EXPECT_FALSE(fresh.shuffle());

    environment.defaults().setBool(RadioDefaults::shuffleStations, true);
    EXPECT_TRUE(Lineup().shuffle());

    // An empty list, placeholder and all, still reads as the radio off.
    fresh.setStations({});
    EXPECT_TRUE(fresh.focusedStation().isPlaceholder());
}

TEST_F(LineupTest, StationsNotifyOnEveryAssignmentAndTheNeedleOnlyOnAMove)
{
    Lineup lineup;
    QSignalSpy stations(&lineup, &Lineup::stationsChanged);
    QSignalSpy focused(&lineup, &Lineup::focusedChanged);
    QSignalSpy focusedStation(&lineup, &Lineup::focusedStationChanged);

    lineup.setStations({Station::placeholder(), stationWithSongs(QStringLiteral("A"), 2)});
    lineup.setStations(lineup.stations());
    lineup.changeStation(1, [](Station& s) { s.name = QStringLiteral("Renamed"); });
    lineup.changeStation(2, [](Station&) { ADD_FAILURE() << "outside the list"; });
    lineup.changeStation(-1, [](Station&) { ADD_FAILURE() << "outside the list"; });
    EXPECT_EQ(stations.count(), 3);
    EXPECT_EQ(focusedStation.count(), 3);
    EXPECT_EQ(lineup.stations()[1].name, QStringLiteral("Renamed"));

    lineup.setFocused(1);
    lineup.setFocused(1);
    EXPECT_EQ(focused.count(), 1);
    EXPECT_EQ(focusedStation.count(), 4);
    EXPECT_EQ(lineup.focusedStation().id, QStringLiteral("A"));

    lineup.setFocused(5);
    EXPECT_TRUE(lineup.focusedStation().isPlaceholder()) << "outside the list: the placeholder";
    lineup.setFocused(-1);
    EXPECT_TRUE(lineup.focusedStation().isPlaceholder());
}

TEST_F(LineupTest, LooksStationsUpByIdFirstMatchFirst)
{
    Lineup lineup;
    Station second = stationWithSongs(QStringLiteral("A"), 1);
    second.name = QStringLiteral("second");
    lineup.setStations({Station::placeholder(), stationWithSongs(QStringLiteral("A"), 2), second});
    EXPECT_EQ(lineup.stationIndex(QStringLiteral("A")), 1);
    EXPECT_EQ(lineup.stationWithID(QStringLiteral("A"))->durations.size(), 2);
    EXPECT_EQ(lineup.stationIndex(QString()), 0);
    EXPECT_EQ(lineup.stationWithID(QString())->name, QStringLiteral("Radio Off"));
    EXPECT_EQ(lineup.stationIndex(QStringLiteral("B")), -1);
    EXPECT_FALSE(lineup.stationWithID(QStringLiteral("B")));
}

TEST_F(LineupTest, ShuffleReanchorsEveryStationWithASchedule)
{
    Lineup lineup;
    lineup.setStations({Station::placeholder(), stationWithSongs(QStringLiteral("abc"), 5),
                        stationWithSongs(QStringLiteral("none"), 0), stationWithSongs(QStringLiteral("xyz"), 7)});
    time.advance(987.25);
    const EpochSeconds now = Clock::shared().now();
    QList<std::optional<Station::Song>> before;
    for (const Station& s : lineup.stations())
        before.append(s.nowPlaying(now));
    QSignalSpy shuffle(&lineup, &Lineup::shuffleChanged);
    QSignalSpy stations(&lineup, &Lineup::stationsChanged);
    // The flag is stored before the stations change, so observers see the new order.
    QObject::connect(&lineup, &Lineup::stationsChanged, [&] {
        EXPECT_EQ(environment.defaults().boolValue(RadioDefaults::shuffleStations), std::optional<bool>(true));
        EXPECT_EQ(shuffle.count(), 1);
    });

    lineup.setShuffle(true);
    EXPECT_TRUE(lineup.shuffle());
    EXPECT_EQ(shuffle.count(), 1);
    EXPECT_EQ(stations.count(), 2);
    for (qsizetype i = 0; i < lineup.stations().size(); ++i) {
        EXPECT_EQ(lineup.stations()[i].nowPlaying(now), before[i]) << i;
        EXPECT_EQ(lineup.stations()[i].memory.has_value(), i == 1 || i == 3) << i;
    }
    lineup.setShuffle(true);
    EXPECT_EQ(shuffle.count(), 1);
    EXPECT_EQ(stations.count(), 2);
}

TEST_F(LineupTest, ChangesMadeSoonArriveTogetherInOneNotificationAtTheNextTurn)
{
    Lineup lineup;
    lineup.setStations({Station::placeholder(), stationWithSongs(QStringLiteral("A"), 1),
                        stationWithSongs(QStringLiteral("B"), 1)});
    QSignalSpy stations(&lineup, &Lineup::stationsChanged);
    QSignalSpy focusedStation(&lineup, &Lineup::focusedStationChanged);
    QStringList order;
    // Each row: the id changed, whether it has a change, and what `then` must hear.
    struct Row {
        QString id;
        bool changes;
        bool found;
    };
    const Row rows[] = {
        {QStringLiteral("A"), true, true},
        {QStringLiteral("gone"), true, false},
        {QStringLiteral("B"), false, true},
        {QStringLiteral("A"), true, true},
    };
    for (const Row& row : rows) {
        std::function<void(Station&)> change;
        if (row.changes)
            change = [&order, id = row.id](Station& s) {
                order.append(QStringLiteral("change ") + id);
                s.name += u'+';
            };
        lineup.changeSoon(row.id, change, [&, row](bool found) {
            EXPECT_EQ(found, row.found) << qPrintable(row.id);
            EXPECT_EQ(stations.count(), 1) << "told after the one notification";
            order.append(QStringLiteral("then ") + row.id);
        });
    }
    EXPECT_EQ(stations.count(), 0) << "nothing before the next turn";
    EXPECT_EQ(lineup.stations()[1].name, QStringLiteral("A"));

    time.advance(0);
    EXPECT_EQ(stations.count(), 1);
    EXPECT_EQ(focusedStation.count(), 1);
    EXPECT_EQ(lineup.stations()[1].name, QStringLiteral("A++"));
    EXPECT_EQ(order, (QStringList{"change A", "change A", "then A", "then gone", "then B", "then A"}));

    // Nothing found or nothing to change: no notification, only the `then`s.
    int told = 0;
    lineup.changeSoon(QStringLiteral("gone"), [](Station&) { ADD_FAILURE(); }, [&](bool found) {
        EXPECT_FALSE(found);
        ++told;
    });
    lineup.changeSoon(QStringLiteral("B"), {}, [&](bool found) {
        EXPECT_TRUE(found);
        ++told;
    });
    time.advance(0);
    EXPECT_EQ(told, 2);
    EXPECT_EQ(stations.count(), 1);
}

// A library of many stations arriving at once: a batch per turn, each one
// notification, every change applied once and every `then` in the order asked.
TEST_F(LineupTest, ManyChangesMadeSoonGoABatchPerTurn)
{
    Lineup lineup;
    lineup.setStations({Station::placeholder(), stationWithSongs(QStringLiteral("A"), 1)});
    QSignalSpy stations(&lineup, &Lineup::stationsChanged);
    const qsizetype asked = 2 * Lineup::soonBatch + 3;
    QList<qsizetype> thens;
    for (qsizetype i = 0; i < asked; ++i)
        lineup.changeSoon(QStringLiteral("A"), [](Station& s) { s.name += u'+'; },
                          [&thens, i](bool found) {
                              EXPECT_TRUE(found);
                              thens.append(i);
                          });
    time.advance(0);
    EXPECT_EQ(stations.count(), 3);
    EXPECT_EQ(lineup.stations()[1].name, QStringLiteral("A") + QString(asked, u'+'));
    ASSERT_EQ(thens.size(), asked);
    for (qsizetype i = 0; i < asked; ++i)
        EXPECT_EQ(thens[i], i);
}

// A few changes look their stations up one by one, more in a table made for the turn:
// either way the first station with an id is the one changed, and an id not on the
// dial is told not found.
TEST_F(LineupTest, ChangesMadeSoonFindTheFirstStationWithTheirIdHoweverMany)
{
    for (const qsizetype changes : {qsizetype(1), Lineup::soonLookedUpInTurn + 1}) {
        SCOPED_TRACE(changes);
        Lineup lineup;
        lineup.setStations({Station::placeholder(), stationWithSongs(QStringLiteral("A"), 1),
                            stationWithSongs(QStringLiteral("A"), 2)});
        int found = 0;
        int lost = 0;
        for (qsizetype i = 0; i < changes; ++i)
            lineup.changeSoon(QStringLiteral("A"), [](Station& s) { s.name += u'+'; }, [&](bool f) { found += f; });
        lineup.changeSoon(QStringLiteral("gone"), [](Station&) { ADD_FAILURE(); }, [&](bool f) { lost += !f; });
        time.advance(0);
        EXPECT_EQ(lineup.stations()[1].name, QStringLiteral("A") + QString(changes, u'+'));
        EXPECT_EQ(lineup.stations()[2].name, QStringLiteral("A"));
        EXPECT_EQ(found, changes);
        EXPECT_EQ(lost, 1);
    }
}

// A frame asked for while changes wait: the first batch is shown in it, the rest
// waits for a later turn rather than holding the frame up.
TEST_F(LineupTest, AFrameDueBeforeTheSecondBatchComesBetweenTheBatches)
{
    Lineup lineup;
    lineup.setStations({Station::placeholder(), stationWithSongs(QStringLiteral("A"), 1)});
    QSignalSpy stations(&lineup, &Lineup::stationsChanged);
    for (qsizetype i = 0; i < Lineup::soonBatch + 1; ++i)
        lineup.changeSoon(QStringLiteral("A"), [](Station& s) { s.name += u'+'; });
    qsizetype shownAtFrame = -1;
    Scheduler::shared().after(0, &lineup, [&] { shownAtFrame = stations.count(); });
    time.advance(0);
    EXPECT_EQ(shownAtFrame, 1) << "one batch before the frame";
    EXPECT_EQ(stations.count(), 2);
    EXPECT_EQ(lineup.stations()[1].name, QStringLiteral("A") + QString(Lineup::soonBatch + 1, u'+'));
}

} // namespace lineup_test
