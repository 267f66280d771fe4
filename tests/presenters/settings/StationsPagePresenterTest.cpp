// The Stations page over the radio: rows with their title, thumbnails following
// the default cover style, moves and deletes by list row (the title never takes
// part), the minus button, shuffle and the Covers picker; thumbnails made only for
// the rows read, a few kept.

#include "presenters/settings/AlbumArt.h"
#include "presenters/settings/ManagedStationRow.h"
#include "presenters/settings/StationsPagePresenter.h"
#include "radio/Dial.h"
#include "radio/Lineup.h"
#include "radio/Radio.h"
#include "radio/StationList.h"

#include "music/simulated/MusicFolder.h"
#include "presenters/settings/DialListModel.h"
#include "radio/RadioDefaults.h"

#include "support/AudioFileMaker.h"
#include "support/RadioFixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace stations_page_presenter_test {

class StationsPagePresenterTest : public RadioFixture {
protected:
    StationsPagePresenterTest()
    {
        radio->stationList().library().setAllPlaylists({PlaylistInfo{"p1", "Sunday Soul", 1}, PlaylistInfo{"p2", "rock", 4},
                                              PlaylistInfo{"p3", "Jazz", 0}});
        radio->stationList().library().setAllAlbums({AlbumInfo{"album:00000000000000ab", "Blue", "Joni", 10, "T1"}});
        radio->stationList().setDials({Dial{"A", "Main", {"p1", "p2", "p3", "album:00000000000000ab"}, std::nullopt}});
        radio->stationList().setDialID(QStringLiteral("A"));
        radio->stationList().setSelectedIDs({"p1", "p2", "p3", "album:00000000000000ab"});
        tester.emplace(page.stations(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    QStringList ids() const { return idsOf(made.stationList().selectedStations()); }

    Radio& made = makeRadio();
    AlbumArt art{bridge, time};
    SharedInstance<AlbumArt>::Scope artInstalled{art};
    StationsPagePresenter page{made.lineup(), made.stationList(), made.stationArt(), environment.appearance(), art};
    std::optional<QAbstractItemModelTester> tester;
};

TEST_F(StationsPagePresenterTest, RowsShowTitleNameDetailsAndInitials)
{
    const StationListModel& list = *page.stations();
    ASSERT_EQ(list.rowCount(), 5);
    EXPECT_TRUE(list.index(0).data(StationListModel::TitleRole).toBool());
    EXPECT_EQ(list.index(0).data(StationListModel::NameRole).toString(), QStringLiteral("Stations"));
    const struct {
        const char* name;
        const char* details;
        const char* initials;
        bool album;
    } rows[] = {
        {"Sunday Soul", "Playlist · 1 song", "SS", false},
        {"rock", "Playlist · 4 songs", "R", false},
        {"Jazz", "Playlist · 0 songs", "J", false},
        {"Blue", "Album · Joni · 10 songs", "B", true},
    };
    for (int i = 0; i < 4; ++i) {
        const QModelIndex row = list.index(i + 1);
        EXPECT_FALSE(row.data(StationListModel::TitleRole).toBool());
        EXPECT_EQ(row.data(StationListModel::NameRole).toString(), QString::fromUtf8(rows[i].name));
        EXPECT_EQ(row.data(StationListModel::DetailsRole).toString(), QString::fromUtf8(rows[i].details));
        EXPECT_EQ(row.data(StationListModel::InitialsRole).toString(), QString::fromUtf8(rows[i].initials));
        EXPECT_EQ(row.data(StationListModel::AlbumRole).toBool(), rows[i].album);
    }
}

TEST_F(StationsPagePresenterTest, InitialsFollowRenamesMovesAndNewStations)
{
    const struct {
        const char* step;
        QList<PlaylistInfo> playlists;
        QStringList selected;
        QStringList initials;  // by row, from the first station
    } steps[] = {
        {"renamed in place", {{"p1", "monday blues", 1}, {"p2", "rock", 4}, {"p3", "Jazz", 0}}, {"p1", "p2", "p3"}, {"MB", "R", "J"}},
        {"moved", {{"p1", "monday blues", 1}, {"p2", "rock", 4}, {"p3", "Jazz", 0}}, {"p2", "p1", "p3"}, {"R", "MB", "J"}},
        {"another station where one stood", {{"p1", "monday blues", 1}, {"p2", "rock", 4}, {"p4", "Quiet Storm", 2}}, {"p2", "p4", "p1"}, {"R", "QS", "MB"}},
        {"renamed and moved at once", {{"p1", "Après Ski", 1}, {"p2", "rock", 4}, {"p4", "Quiet Storm", 2}}, {"p1", "p2", "p4"}, {"AS", "R", "QS"}},
    };
    const StationListModel& list = *page.stations();
    for (const auto& step : steps) {
        made.stationList().library().setAllPlaylists(step.playlists);
        made.stationList().setSelectedIDs(step.selected);
        QStringList initials;
        for (int row = 1; row < list.rowCount(); ++row)
            initials << list.index(row).data(StationListModel::InitialsRole).toString();
        EXPECT_EQ(initials, step.initials) << step.step;
    }
}

TEST_F(StationsPagePresenterTest, TheTitleNamesTheCurrentDialOnceThereAreTwo)
{
    const auto title = [&] { return page.stations()->index(0).data(StationListModel::NameRole).toString(); };
    QSignalSpy changed(page.stations(), &QAbstractItemModel::dataChanged);
    radio->stationList().setDials({Dial{"A", "Main", {"p1"}, std::nullopt}, Dial{"B", "Late", {}, std::nullopt}});
    EXPECT_EQ(title(), QStringLiteral("Stations on Main"));
    EXPECT_FALSE(changed.isEmpty());
    radio->stationList().setDialID(QStringLiteral("gone"));
    EXPECT_EQ(title(), QStringLiteral("Stations on this dial"));
}

TEST_F(StationsPagePresenterTest, ADropMovesByStationOffsetsAndTheTitleNeverMoves)
{
    const struct {
        int dragged;
        int before;
        bool moved;
        QStringList order;
    } cases[] = {
        {2, 1, true, {"p2", "p1", "p3", "album:00000000000000ab"}},  // second row above the first
        {1, 4, true, {"p2", "p3", "p1", "album:00000000000000ab"}},  // first row below the third
        {1, 5, true, {"p2", "p3", "album:00000000000000ab", "p1"}},  // after the last
        {0, 3, false, {"p1", "p2", "p3", "album:00000000000000ab"}}, // the title
        {2, 0, false, {"p1", "p2", "p3", "album:00000000000000ab"}}, // above the title
        {2, 3, false, {"p1", "p2", "p3", "album:00000000000000ab"}}, // where it stood
        {6, 1, false, {"p1", "p2", "p3", "album:00000000000000ab"}}, // no such row
    };
    for (const auto& c : cases) {
        made.stationList().setSelectedIDs({"p1", "p2", "p3", "album:00000000000000ab"});
        EXPECT_EQ(page.dropRow(c.dragged, c.before), c.moved) << c.dragged << "→" << c.before;
        EXPECT_EQ(ids(), c.order) << c.dragged << "→" << c.before;
    }
    // The rows follow, identified by station.
    EXPECT_EQ(page.stations()->index(1).data(StationListModel::StationIdRole).toString(), QStringLiteral("p1"));
}

TEST_F(StationsPagePresenterTest, DeleteKeysRemoveTheSelectedRowsButNeverTheTitle)
{
    const struct {
        QList<int> rows;
        QStringList left;
    } cases[] = {
        {{0}, {"p1", "p2", "p3", "album:00000000000000ab"}},
        {{}, {"p1", "p2", "p3", "album:00000000000000ab"}},
        {{0, 2}, {"p1", "p3", "album:00000000000000ab"}},
        {{4, 1, 4}, {"p2", "p3"}},
        {{-1, 5, 9}, {"p1", "p2", "p3", "album:00000000000000ab"}},
        {{1, 2, 3, 4}, {}},
    };
    for (const auto& c : cases) {
        made.stationList().setSelectedIDs({"p1", "p2", "p3", "album:00000000000000ab"});
        page.removeRows(c.rows);
        EXPECT_EQ(ids(), c.left);
        EXPECT_EQ(page.stations()->stationCount(), c.left.size());
    }
}

TEST_F(StationsPagePresenterTest, ClicksSelectByStationAndDeleteRemovesTheSelection)
{
    StationListModel& list = *page.stations();
    const auto selected = [&list] {
        QList<int> rows;
        for (int row = 0; row < list.rowCount(); ++row) {
            if (list.index(row).data(StationListModel::SelectedRole).toBool())
                rows.append(row);
        }
        return rows;
    };
    list.select(0, false);  // the title
    EXPECT_TRUE(selected().isEmpty());
    list.select(2, false);
    list.select(4, true);
    EXPECT_EQ(selected(), (QList<int>{2, 4}));
    list.select(2, true);  // Ctrl on a selected row takes it out
    list.select(1, true);
    EXPECT_EQ(selected(), (QList<int>{1, 4}));
    list.select(3, false);  // a plain click selects that row alone
    EXPECT_EQ(selected(), (QList<int>{3}));

    // The selection is the stations': it follows a move, and a station that goes leaves it.
    list.select(4, true);  // p3 and the album
    ASSERT_TRUE(page.dropRow(4, 1));
    EXPECT_EQ(ids(), (QStringList{"album:00000000000000ab", "p1", "p2", "p3"}));
    EXPECT_EQ(list.selectedRows(), (QList<int>{1, 4}));
    page.removeStation(QStringLiteral("p3"));
    EXPECT_EQ(list.selectedRows(), (QList<int>{1}));
    list.select(2, true);
    page.removeSelected();
    EXPECT_EQ(ids(), (QStringList{"p2"}));
    EXPECT_TRUE(selected().isEmpty());
    page.removeSelected();  // nothing selected: nothing goes
    EXPECT_EQ(ids(), (QStringList{"p2"}));
}

TEST_F(StationsPagePresenterTest, ADragShowsWhereTheRowWouldLandAndADropPutsItThere)
{
    StationListModel& list = *page.stations();
    // Four stations: list rows 1 to 4 under the title.
    const struct {
        int row;
        double fraction;
        int dropBefore;
    } cases[] = {
        {0, 0.9, 1},   // over the title: before the first station
        {1, 0.2, 1},   {1, 0.5, 2}, {3, 0.49, 3}, {3, 0.7, 4},
        {4, 0.8, 5},   // the last row's lower half: after it
        {-1, 0.5, 5},  // outside every row: as it was
        {5, 0.5, 5},   // no such row: as it was
    };
    QSignalSpy dropChanges(&list, &StationListModel::dropBeforeChanged);
    for (const auto& c : cases) {
        page.dragOver(c.row, c.fraction);
        EXPECT_EQ(list.dropBefore(), c.dropBefore) << c.row << " " << c.fraction;
    }
    EXPECT_EQ(dropChanges.size(), 5);  // only the changes
    // The line: above the row it lands before, below the last one for the end.
    const auto lines = [&list] {
        QStringList shown;
        for (int row = 0; row < list.rowCount(); ++row) {
            if (list.index(row).data(StationListModel::DropAboveRole).toBool())
                shown << QStringLiteral("above %1").arg(row);
            if (list.index(row).data(StationListModel::DropBelowRole).toBool())
                shown << QStringLiteral("below %1").arg(row);
        }
        return shown;
    };
    EXPECT_EQ(lines(), QStringList{"below 4"});
    page.dragOver(2, 0.1);
    EXPECT_EQ(lines(), QStringList{"above 2"});

    // Let go: the second station goes first; the line and the selection go.
    list.select(3, false);
    page.dragOver(1, 0.1);
    EXPECT_TRUE(page.drop(2));
    EXPECT_EQ(ids(), (QStringList{"p2", "p1", "p3", "album:00000000000000ab"}));
    EXPECT_EQ(list.dropBefore(), -1);
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_TRUE(list.selectedRows().isEmpty());
    // Let go where it stood, or given up: nothing moves.
    page.dragOver(2, 0.9);
    EXPECT_FALSE(page.drop(2));
    page.dragOver(4, 0.9);
    page.cancelDrag();
    EXPECT_EQ(list.dropBefore(), -1);
    EXPECT_FALSE(page.drop(1));
    EXPECT_EQ(ids(), (QStringList{"p2", "p1", "p3", "album:00000000000000ab"}));
}

TEST_F(StationsPagePresenterTest, TheMinusButtonRemovesOnlyAStationOnTheDial)
{
    page.removeStation(QStringLiteral("p2"));
    EXPECT_EQ(ids(), (QStringList{"p1", "p3", "album:00000000000000ab"}));
    // Pressed twice (a second click before the row went): not added back.
    page.removeStation(QStringLiteral("p2"));
    EXPECT_EQ(ids(), (QStringList{"p1", "p3", "album:00000000000000ab"}));
}

TEST_F(StationsPagePresenterTest, ShuffleAndTheCoversPickerWriteThrough)
{
    QSignalSpy shuffle(&page, &StationsPagePresenter::shuffleChanged);
    page.setShuffle(!made.lineup().shuffle());
    EXPECT_EQ(page.shuffle(), made.lineup().shuffle());
    EXPECT_EQ(shuffle.count(), 1);

    Appearance& look = environment.appearance();
    const struct {
        CoverStyle style;
        int segment;
    } segments[] = {{CoverStyle::Mosaic, 0}, {CoverStyle::AppleMusic, 1}, {CoverStyle::Custom, -1}};
    for (const auto& c : segments) {
        look.player().setCoverStyle(c.style);
        EXPECT_EQ(page.coverSegment(), c.segment);
    }
    page.chooseCoverSegment(0);
    EXPECT_EQ(look.player().coverStyle(), CoverStyle::Mosaic);
    page.chooseCoverSegment(-1);
    EXPECT_EQ(look.player().coverStyle(), CoverStyle::Mosaic);
}

TEST_F(StationsPagePresenterTest, ThumbnailsFollowTheDefaultCoverStyle)
{
    Station station;
    station.id = QStringLiteral("p1");
    station.name = QStringLiteral("Sunday Soul");
    QImage mosaic(4, 4, QImage::Format_ARGB32);
    mosaic.fill(Qt::red);
    station.autoCover = mosaic;
    QImage music(4, 4, QImage::Format_ARGB32);
    music.fill(Qt::green);
    station.musicCover = music;
    made.lineup().setStations({Station{}, station});
    const auto thumbnail = [&] { return page.stations()->index(1).data(StationListModel::ThumbnailRole).value<QImage>(); };
    environment.appearance().player().setCoverStyle(CoverStyle::AppleMusic);
    EXPECT_EQ(thumbnail(), music);
    environment.appearance().player().setCoverStyle(CoverStyle::Mosaic);
    EXPECT_EQ(thumbnail(), mosaic);
}

TEST_F(StationsPagePresenterTest, OnlyTheRowsReadMakeThumbnailsWithTheSamePixels)
{
    const auto filled = [](QColor colour) {
        QImage image(40, 40, QImage::Format_ARGB32);
        image.fill(colour);
        return image;
    };
    QList<Station> stations = made.stationList().selectedStations();
    const QList<QColor> colours{Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta, Qt::gray};
    for (qsizetype i = 0; i < stations.size(); ++i)
        stations[i].autoCover = StationMosaic::fromArtworks(
            {filled(colours[i % 7]), filled(colours[(i + 1) % 7]), filled(colours[(i + 2) % 7]), filled(colours[(i + 3) % 7])});
    made.lineup().setStations(stations);
    const StationListModel& list = *page.stations();
    ASSERT_EQ(list.stationCount(), 4);
    // The picture the row showed when every row made its own.
    const auto before = [&](int row) {
        const Station& station = made.stationList().selectedStations().at(row - 1);
        return ManagedStationRow::thumbnail(station, station.effectiveCoverStyle(environment.appearance().player().coverStyle()));
    };
    const struct {
        QList<int> read;      // list rows read in this step, in order
        QStringList kept;     // after it, the last read first
    } steps[] = {
        {{}, {}},
        {{2}, {"p2"}},
        {{4, 2}, {"p2", "album:00000000000000ab"}},
        // The title row has no picture to make.
        {{0, 1}, {"p1", "p2", "album:00000000000000ab"}},
    };
    for (const auto& step : steps) {
        for (const int row : step.read) {
            const QImage shown = list.index(row).data(StationListModel::ThumbnailRole).value<QImage>();
            if (row == 0) {
                EXPECT_TRUE(shown.isNull());
                continue;
            }
            EXPECT_EQ(shown.size(), QSize(AlbumArt::thumbnailPixels, AlbumArt::thumbnailPixels)) << row;
            EXPECT_EQ(shown, before(row)) << row;
        }
        EXPECT_EQ(list.thumbnailsKept(), step.kept) << step.kept.join(u' ').toStdString();
    }

    // A station's new mosaic forgets its old thumbnail, and its row shows the new one.
    stations = made.lineup().stations();
    stations[1].autoCover = StationMosaic::fromArtworks({filled(Qt::black), filled(Qt::white), filled(Qt::red), filled(Qt::blue)});
    made.lineup().setStations(stations);
    EXPECT_EQ(list.thumbnailsKept(), QStringList({"p1", "album:00000000000000ab"}));
    EXPECT_EQ(list.index(2).data(StationListModel::ThumbnailRole).value<QImage>(), before(2));
    EXPECT_EQ(list.index(2).data(StationListModel::ThumbnailRole).value<QImage>().pixelColor(0, 0).rgb(), QColor(Qt::black).rgb());
}

// A first start on an ordinary music folder, folders of artists with folders of
// albums: no name looks like a station, so the dial stays empty and the settings
// open at Stations, which says "No stations yet". So too for a home that ran the
// demo library before the folder got its songs: the demo's stations are not the user's.
class FirstStartOnAnArtistAlbumFolder : public RadioFixture, public ::testing::WithParamInterface<bool> {
protected:
    // The demo library stands in for the folder: its first run picks its stations.
    void runTheDemo()
    {
        setLibrary(demoMusicLibrary());
        Radio& demo = makeRadio();
        demo.stationList().setLibraryIsDemo(true);
        startRadio();
        ASSERT_FALSE(demo.stationList().selectedIDs().isEmpty()) << "the demo's names look like stations";
        demo.stationList().addDial();
        settle();
        radio.reset();
    }
};

TEST_P(FirstStartOnAnArtistAlbumFolder, LeavesTheDialEmptyAndOpensStationsWithNoStationsYet)
{
    if (GetParam())
        runTheDemo();
    if (HasFatalFailure())
        return;
    for (const char* song : {"Ann Arbor/Night Songs/01 Blue.wav", "Ann Arbor/Night Songs/02 Green.wav",
                             "Bo Lindqvist/Winter/01 Snow.wav"}) {
        const QString path = environment.musicFolder() + u'/' + QString::fromUtf8(song);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        ASSERT_TRUE(AudioFileMaker::writeFile(path, AudioFileMaker::wavBytes(1)));
    }
    auto folder = std::make_shared<MusicFolder>(environment.musicFolder(), MusicFolder::defaultCacheFile(),
                                                std::make_shared<TagLibReader>(), [](const QString&) {});
    setApp(std::make_unique<SimulatedMusicApp>([folder] { return folder->scan(); }));
    Radio& r = makeRadio();
    int opened = 0;
    r.onOpenStations = [&] { ++opened; };
    startRadio();

    EXPECT_EQ(opened, 1) << "the settings open at Stations";
    EXPECT_EQ(r.stationList().library().allPlaylists().size(), 2) << "the artists' folders are there to add";
    AlbumArt art{bridge, time};
    SharedInstance<AlbumArt>::Scope artInstalled{art};
    StationsPagePresenter page{r.lineup(), r.stationList(), r.stationArt(), environment.appearance(), art};
    EXPECT_EQ(page.stations()->stationCount(), 0) << "the page says \"No stations yet\"";
    ASSERT_EQ(r.stationList().dials().size(), 1) << "nothing the demo left on the dial stays";
    EXPECT_EQ(dialSummary(r.stationList().dials()[0], r.stationList().library().names()), QStringLiteral("No stations yet"));
    EXPECT_EQ(idsOf(r.lineup().stations()), QStringList{QString()});
    EXPECT_EQ(RadioDefaults::texts(RadioDefaults::stations), std::optional<QStringList>(QStringList()));
    EXPECT_FALSE(environment.defaults().exists(RadioDefaults::demoStations));

    // The next start is no first run.
    radio.reset();
    Radio& again = makeRadio();
    opened = 0;
    again.onOpenStations = [&] { ++opened; };
    startRadio();
    EXPECT_EQ(opened, 0);
}

INSTANTIATE_TEST_SUITE_P(Homes, FirstStartOnAnArtistAlbumFolder, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "ThatRanTheDemo" : "Fresh"); });

} // namespace stations_page_presenter_test
