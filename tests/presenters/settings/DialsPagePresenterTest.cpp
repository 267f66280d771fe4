// The Dials page's rows and operations: summaries, rows kept by dial id through
// renames, switches, additions and deletions, and the confirmation before a delete.

#include "FakeLoginItem.h"

#include "presenters/settings/DialsPagePresenter.h"
#include "presenters/settings/SettingsModel.h"
#include "radio/Radio.h"
#include "radio/StationList.h"

#include "support/RadioFixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace dials_page_presenter_test {

// Builds a dial with std::nullopt for the last field, so the tables below only give id, name and
// stations.
Dial dial(const QString& id, const QString& name, const QStringList& stations = {})
{
    return Dial{id, name, stations, std::nullopt};
}

// Only ids found in the names table count, and at most three names are listed before "…". For
// example, {"e","x","d","c","b","a"} has five known ids, so "5 stations", and the names follow the
// dial's order: Blues, Folk, Soul.
TEST(DialSummaryTest, CountsAndNamesTheStationsTheLibraryKnows)
{
    const QHash<QString, QString> names{{"a", "Jazz"}, {"b", "Rock"}, {"c", "Soul"}, {"d", "Folk"}, {"e", "Blues"}};
    const struct {
        QStringList stations;
        const char* summary;
    } cases[] = {
        {{}, "No stations yet"},
        {{"gone", "lost"}, "No stations yet"},
        {{"b"}, "1 station: Rock"},
        {{"gone", "b"}, "1 station: Rock"},
        {{"a", "b", "c"}, "3 stations: Jazz, Rock, Soul"},
        {{"a", "b", "c", "d"}, "4 stations: Jazz, Rock, Soul, …"},
        {{"e", "x", "d", "c", "b", "a"}, "5 stations: Blues, Folk, Soul, …"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dialSummary(dial("D", "D", c.stations), names), QString::fromUtf8(c.summary))
            << c.stations.join(u',').toStdString();
}

class DialsPagePresenterTest : public RadioFixture {
protected:
    DialsPagePresenterTest()
    {
        // Seeds two playlists and three dials, with A current. Dial C has no stations.
        radio->stationList().library().setAllPlaylists({PlaylistInfo{"p1", "Jazz", 3}, PlaylistInfo{"p2", "Rock", 4}});
        radio->stationList().setDials({dial("A", "Morning", {"p1"}), dial("B", "Evening", {"p2", "p1"}), dial("C", "Night")});
        radio->stationList().setDialID(QStringLiteral("A"));
        // The tester is attached last, in Fatal mode, so any inconsistency in the row model during
        // a test aborts it.
        tester.emplace(page.dials(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    // Lists each row's dial name, with "*" on the current one, the form every expectation
    // compares.
    QStringList names()
    {
        QStringList names;
        for (const DialListModel::Row& row : page.dials()->rows())
            names << row.dial.name + (row.current ? QStringLiteral("*") : QString());
        return names;
    }

    Radio& made = makeRadio();
    FakeLoginItem login;
    SettingsModel model{login, environment.defaults(), [] { return true; }};
    // Members are built before the constructor body, so the page exists over made's station list
    // before the dials are seeded.
    DialsPagePresenter page{made.stationList(), model};
    std::optional<QAbstractItemModelTester> tester;
};

TEST_F(DialsPagePresenterTest, RowsFollowTheDialsAndTheLibrary)
{
    EXPECT_EQ(names(), (QStringList{"Morning*", "Evening", "Night"}));
    // Evening lists p2 then p1, and the summary keeps that order.
    EXPECT_EQ(page.dials()->rows().at(1).summary, QStringLiteral("2 stations: Rock, Jazz"));
    EXPECT_EQ(page.dials()->rows().at(2).summary, QStringLiteral("No stations yet"));
    // Playlists deleted in Music: the summary says so.
    radio->stationList().library().setAllPlaylists({});
    // With the library emptied, the dial's ids are no longer known, so the row reads as empty
    // although the dial itself is unchanged.
    EXPECT_EQ(page.dials()->rows().at(1).summary, QStringLiteral("No stations yet"));
}

TEST_F(DialsPagePresenterTest, ARenameOrASwitchChangesRowsInPlaceNeverResets)
{
    DialListModel& rows = *page.dials();
    // Reset, remove and insert must all stay at zero: a rename or a switch may only send
    // dataChanged.
    QSignalSpy reset(&rows, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&rows, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);

    // Letter by letter, as typed; an empty name never submitted stays empty.
    for (const QString& typed : {QString(), QStringLiteral("E"), QStringLiteral("Ev")})
        page.rename(QStringLiteral("B"), typed);
    EXPECT_EQ(radio->stationList().dials().at(1).name, QStringLiteral("Ev"));
    // Each of the three renames, the empty one included, sends one dataChanged. The last one is
    // for row 1, dial B.
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(changed.last().at(0).toModelIndex().row(), 1);

    page.switchDial(QStringLiteral("B"));
    EXPECT_EQ(names(), (QStringList{"Morning", "Ev*", "Night"}));
    // The current dial's own button does nothing.
    page.switchDial(QStringLiteral("B"));
    EXPECT_EQ(radio->stationList().dialID(), QStringLiteral("B"));
    // The sum covers every step above, the repeated switch included.
    EXPECT_EQ(reset.count() + removed.count() + inserted.count(), 0);
}

TEST_F(DialsPagePresenterTest, ReturnOnABlankNameGivesDial)
{
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {{"", "Dial"}, {"  \t ", "Dial"}, {" Late ", " Late "}, {"🌙 عربي", "🌙 عربي"}};
    for (const auto& c : cases) {
        // rename comes first, as typing does, then submitName, as Return does.
        page.rename(QStringLiteral("C"), QString::fromUtf8(c.typed));
        page.submitName(QStringLiteral("C"), QString::fromUtf8(c.typed));
        EXPECT_EQ(radio->stationList().dials().at(2).name, QString::fromUtf8(c.stored)) << c.typed;
    }
}

TEST_F(DialsPagePresenterTest, NewAndDeletedDialsInsertAndRemoveTheirRows)
{
    // With "Dial 4" and "Dial 5" present, the added dial is named "Dial 6" and, as the "*" shows,
    // becomes current.
    radio->stationList().setDials({dial("A", "Morning"), dial("B", "Dial 4"), dial("C", "Dial 5")});
    QSignalSpy inserted(page.dials(), &QAbstractItemModel::rowsInserted);
    page.addDial();
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(radio->stationList().dials().last().name, QStringLiteral("Dial 6"));
    EXPECT_EQ(names().last(), QStringLiteral("Dial 6*"));

    // Asked first; "Cancel" leaves every dial.
    QStringList asked;
    std::function<void()> confirm;
    // The stub records the message and reason and keeps the callback, so nothing is deleted until
    // confirm() runs.
    page.confirmDelete = [&](const QString& message, const QString& reason, std::function<void()> confirmed) {
        asked << message << reason;
        confirm = std::move(confirmed);
    };
    const QString current = radio->stationList().dialID();
    page.askToDelete(current);
    EXPECT_EQ(asked.value(0), QStringLiteral("Delete the dial “Dial 6”?"));
    // Four dials still remain after asking, because the delete waits for the callback.
    EXPECT_EQ(radio->stationList().dials().size(), 4);
    // "Delete Dial": the first remaining dial becomes current.
    confirm();
    EXPECT_EQ(names(), (QStringList{"Morning*", "Dial 4", "Dial 5"}));

    QSignalSpy canDelete(&page, &DialsPagePresenter::canDeleteChanged);
    for (const QString& id : {QStringLiteral("B"), QStringLiteral("C")}) {
        page.askToDelete(id);
        confirm();
    }
    EXPECT_EQ(names(), QStringList{"Morning*"});
    EXPECT_FALSE(page.canDelete());
    // canDeleteChanged fires once, when only one dial is left and canDelete turns false.
    EXPECT_EQ(canDelete.count(), 1);
    // An id that is gone asks nothing.
    asked.clear();
    // B is already deleted, so the stub is not called at all.
    page.askToDelete(QStringLiteral("B"));
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(DialsPagePresenterTest, EditStationsShowsTheStationsPage)
{
    page.editStations();
    // editStations switches the shared model to the Stations page.
    EXPECT_EQ(model.page(), SettingsPage::Stations);
}

} // namespace dials_page_presenter_test
