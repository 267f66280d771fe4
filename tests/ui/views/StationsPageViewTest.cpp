// The Stations page offscreen: a station dragged by its handle with real mouse
// events, Delete on a selected row, album rows asking for their covers and
// station rows made, with their thumbnails, only as they scroll into view, each
// at its own place in the list.

#include "presenters/panel/PlayerWindowState.h"
#include "PlayerViewFixture.h"
#include "../../presenters/settings/FakeLoginItem.h"
#include "../../sleep/SleepAlarmFixture.h"

#include "presenters/settings/AlbumArt.h"
#include "presenters/settings/SettingsModel.h"
#include "presenters/settings/StationListModel.h"
#include "stats/ListeningStats.h"
#include "ui/windows/SettingsWindow.h"
#include "radio/Radio.h"
#include "radio/StationList.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QQuickWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace stations_page_view_test {

// Fixture for the Stations page: a radio with playlists p1, p2 and p3 on one dial, all three
// selected, 300 albums in the library, an alarm and listening stats; the window itself is built
// only by open().
class StationsPageViewTest : public SleepAlarmFixture {
protected:
    StationsPageViewTest()
    {
        makeRadio();
        radio->stationList().library().setAllPlaylists({PlaylistInfo{"p1", "Jazz", 3}, PlaylistInfo{"p2", "Rock", 4}, PlaylistInfo{"p3", "Soul", 2}});
        QList<AlbumInfo> albums;
        // Ids are padded to 16 hexadecimal digits: i = 10 gives "album:000000000000000a", and its
        // last field is i + 1, "000000000000000b". Three hundred rows are far more than one view
        // holds, so the cover test can tell rows shown from rows never reached.
        for (int i = 0; i < 300; ++i)
            albums.append(AlbumInfo{QStringLiteral("album:%1").arg(i, 16, 16, QLatin1Char('0')),
                                    QStringLiteral("Album %1").arg(i), QStringLiteral("Artist"), 1,
                                    QStringLiteral("%1").arg(i + 1, 16, 16, QLatin1Char('0'))});
        radio->stationList().library().setAllAlbums(albums);
        // One dial "A" holding p1, p2 and p3, made current and fully selected, so the page lists
        // rows station-p1, station-p2 and station-p3 in that order; the drag test starts from this
        // order.
        radio->stationList().setDials({Dial{"A", "Morning", {"p1", "p2", "p3"}, std::nullopt}});
        radio->stationList().setDialID(QStringLiteral("A"));
        radio->stationList().setSelectedIDs({"p1", "p2", "p3"});
        makeAlarm();
        stats = std::make_unique<ListeningStats>(*radio, environment.dataHome() + QStringLiteral("/Mivaro/Stats"));
    }
    ~StationsPageViewTest() override
    {
        // The window holds a reference to *stats, so it has to go before stats does; stats sits
        // behind a pointer only so that this order can be chosen.
        window.reset();
        stats.reset();
        // Any QML warning or error caught during the test fails it here, with the messages joined
        // one per line.
        EXPECT_TRUE(qmlMessages.messages().isEmpty()) << qmlMessages.messages().join(u'\n').toStdString();
    }
    void open()
    {
        // Built here rather than in the constructor, so a test can replace the station list first,
        // as the thumbnail test does.
        window = std::make_unique<SettingsWindow>(*radio, playerWindow, model, SettingsActions(), environment.defaults(), *alarm, *stats, nullptr);
        model.setPage(SettingsPage::Stations);
        window->showInFront();
        // ASSERT in a void helper returns only from open(), and the test then goes on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Processes events for 50 ms, so queued layout and loading work has run before the test
        // looks up items.
        QTest::qWait(50);
    }
    // Along the visual tree: a repeater's items have no object parent.
    QQuickItem* find(const QString& name, QQuickItem* from = nullptr) const
    {
        // Breadth-first over childItems from the given item, or from the view's root: the
        // shallowest match wins, and starting at a row keeps the search inside that row. Returns
        // nullptr when nothing has the name.
        QList<QQuickItem*> items{from ? from : window->view()->rootObject()};
        while (!items.isEmpty()) {
            QQuickItem* item = items.takeFirst();
            if (item->objectName() == name)
                return item;
            items += item->childItems();
        }
        return nullptr;
    }
    QPoint centre(QQuickItem* item, double dy = 0) const
    {
        // Scene point of the item's centre, moved down by dy (up when it is negative): for a row
        // 40 high, dy = -10 is 10 above the centre, in the upper half.
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2 + dy)).toPoint();
    }
    int albumsAsked() const
    {
        // Counts how many of the library's albums the shared AlbumArt has been asked for.
        int asked = 0;
        for (const AlbumInfo& album : radio->stationList().library().allAlbums())
            asked += art.asked(album.id) ? 1 : 0;
        return asked;
    }

    // Declared first, so it is already catching when everything after it is built.
    QmlMessageCatcher qmlMessages;
    AlbumArt art{bridge, time};
    // Installs art as the shared AlbumArt for as long as the fixture lives; that is the instance
    // the album rows ask.
    SharedInstance<AlbumArt>::Scope artInstalled{art};
    FakeLoginItem login;
    PlayerWindowState playerWindow{environment.defaults()};
    SettingsModel model{login, environment.defaults(), [] { return true; }};
    std::unique_ptr<ListeningStats> stats;
    std::unique_ptr<SettingsWindow> window;
};

TEST_F(StationsPageViewTest, AStationDraggedByItsHandleAndOneDeletedByKey)
{
    open();
    QQuickItem* first = find(QStringLiteral("station-p1"));
    QQuickItem* third = find(QStringLiteral("station-p3"));
    ASSERT_TRUE(first && third);
    QQuickItem* handle = find(QStringLiteral("dragHandle"), third);
    ASSERT_TRUE(handle);
    // The third row dropped on the upper half of the first: it goes first.
    QWidget* view = window->view();
    // The handle is pressed, then moved in four steps. from is recomputed before each step, so if
    // the row follows the mouse each step covers its fraction of what remains, and the 1.0 step
    // always lands on the target.
    QTest::mousePress(view, Qt::LeftButton, {}, centre(handle));
    for (double step : {0.25, 0.5, 0.75, 1.0}) {
        const QPoint from = centre(handle);
        const QPoint to = centre(first, -first->height() / 4);
        QTest::mouseMove(view, from + (to - from) * step);
    }
    // Released a quarter row above the first row's centre, which is its upper half, so p3 goes
    // before p1.
    QTest::mouseRelease(view, Qt::LeftButton, {}, centre(first, -first->height() / 4));
    QTest::qWait(20);
    EXPECT_EQ(radio->stationList().selectedIDs(), (QStringList{"p3", "p1", "p2"}));

    // A click selects a row; Delete removes it; the title row is never selected.
    QTest::mouseClick(view, Qt::LeftButton, {}, centre(find(QStringLiteral("stationsTitle"))));
    // The details area of p1 is clicked; the earlier click on the title must select nothing, so
    // Delete removes only p1.
    QTest::mouseClick(view, Qt::LeftButton, {}, centre(find(QStringLiteral("details"), find(QStringLiteral("station-p1")))));
    QTest::keyClick(view, Qt::Key_Delete);
    QTest::qWait(20);
    EXPECT_EQ(radio->stationList().selectedIDs(), (QStringList{"p3", "p2"}));
    // The minus button of a row.
    QTest::mouseClick(view, Qt::LeftButton, {}, centre(find(QStringLiteral("removeStation"), find(QStringLiteral("station-p2")))));
    // The minus button acts on its own row, whatever is selected.
    QTest::qWait(20);
    EXPECT_EQ(radio->stationList().selectedIDs(), (QStringList{"p3"}));
}

TEST_F(StationsPageViewTest, AlbumRowsAskForCoversOnlyAsTheyComeIntoView)
{
    open();
    QQuickItem* kind = find(QStringLiteral("kind1"));
    ASSERT_TRUE(kind);
    // Emits the kind button's clicked signal directly, which opens the add list; the count check
    // below shows it lists the 300 albums.
    QMetaObject::invokeMethod(kind, "clicked");
    QQuickItem* list = nullptr;
    // Waits up to 20 s for the list to exist and for at least one cover to be asked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (list = find(QStringLiteral("addList"))) && albumsAsked() > 0; }, 20'000));
    EXPECT_EQ(list->property("count").toInt(), 300);
    const int first = albumsAsked();
    // Only the rows in view ask, not all 300.
    EXPECT_LT(first, 20);
    // Scrolled a stretch down: the rows shown on the way are asked, none past them.
    list->setProperty("contentY", 1500);
    // After contentY is set to 1500, the rows passed on the way ask too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return albumsAsked() > first; }, 20'000));
    QTest::qWait(50);
    const int after = albumsAsked();
    // At most about one more view's worth (first + first + 1); rows 100 and 299 lie beyond the
    // scrolled stretch and must never be asked.
    EXPECT_LT(after, 2 * first + 2);
    EXPECT_FALSE(art.asked(radio->stationList().library().allAlbums().at(100).id));
    EXPECT_FALSE(art.asked(radio->stationList().library().allAlbums().last().id));
}

TEST_F(StationsPageViewTest, StationRowsAreMadeWithTheirThumbnailsOnlyNearTheView)
{
    // p0 to p299, all put on the dial and selected before open(), so the page starts with 300
    // rows.
    QList<PlaylistInfo> playlists;
    QStringList ids;
    for (int i = 0; i < 300; ++i) {
        playlists.append(PlaylistInfo{QStringLiteral("p%1").arg(i), QStringLiteral("Playlist %1").arg(i), 2});
        ids.append(playlists.last().id);
    }
    radio->stationList().library().setAllPlaylists(playlists);
    radio->stationList().setDials({Dial{"A", "Morning", ids, std::nullopt}});
    radio->stationList().setSelectedIDs(ids);
    // Every station gets the same 8×8 red picture as its cover; thumbShown compares a row's
    // thumbnail image against it.
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QList<Station> stations = radio->stationList().selectedStations();
    for (Station& station : stations)
        station.autoCover = picture;
    radio->lineup().setStations(stations);
    open();
    QQuickItem* rows = find(QStringLiteral("stationRows"));
    ASSERT_TRUE(rows);
    auto* list = qobject_cast<StationListModel*>(rows->property("model").value<QObject*>());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->stationCount(), 300);
    // Walks up to the nearest Flickable, since the page scrolls the list rather than the rows
    // scrolling themselves.
    QQuickItem* page = rows->parentItem();
    while (page && !page->inherits("QQuickFlickable"))
        page = page->parentItem();
    ASSERT_TRUE(page);
    // True only when the row is made, has a thumbnail item and that item shows the picture.
    const auto thumbShown = [&](const QString& id) {
        QQuickItem* row = find(QStringLiteral("station-") + id);
        QQuickItem* thumb = row ? find(QStringLiteral("stationThumb"), row) : nullptr;
        return thumb && thumb->property("image").value<QImage>() == picture;
    };
    // Only the rows near the top are made, and make a thumbnail.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->thumbnailsKept().contains(QStringLiteral("p0")); }, 20'000));
    EXPECT_TRUE(thumbShown(QStringLiteral("p0")));
    // At the top, row 0 is made and keeps its thumbnail; rows 150 and 299 are neither.
    const struct {
        const char* id;
        bool shown;
    } atTop[] = {{"p0", true}, {"p150", false}, {"p299", false}};
    for (const auto& c : atTop) {
        EXPECT_EQ(list->thumbnailsKept().contains(QString::fromUtf8(c.id)), c.shown) << c.id;
        EXPECT_EQ(thumbShown(QString::fromUtf8(c.id)), c.shown) << c.id;
    }
    EXPECT_LT(list->thumbnailsKept().size(), 100);
    // Counts the station rows currently made among the rows' content children.
    const auto rowsMade = [&] {
        int made = 0;
        for (const QQuickItem* item : rows->property("contentItem").value<QQuickItem*>()->childItems())
            made += item->objectName().startsWith(QLatin1String("station-")) ? 1 : 0;
        return made;
    };
    EXPECT_GT(rowsMade(), 0);
    EXPECT_LT(rowsMade(), 60) << "a page's height either side of the view, not all 300";

    // Scrolled to the end: the last rows make theirs, the first let theirs go.
    page->setProperty("contentY", page->property("contentHeight").toDouble() - page->height());
    // Scrolled to the last possible contentY, p299 is made with its thumbnail, p0's row is gone
    // and the model keeps no more than its limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->thumbnailsKept().contains(QStringLiteral("p299")); }, 20'000));
    EXPECT_TRUE(thumbShown(QStringLiteral("p299")));
    EXPECT_FALSE(thumbShown(QStringLiteral("p0")));
    EXPECT_FALSE(list->thumbnailsKept().contains(QStringLiteral("p150")));
    EXPECT_LE(list->thumbnailsKept().size(), StationListModel::thumbnailsKeptAtMost);

    // A row made however far the page jumped stands where the whole list puts it:
    // below the title, its index times the row height down the list.
    QQuickItem* stationList = find(QStringLiteral("stationList"));
    ASSERT_TRUE(stationList);
    const double rowHeight = stationList->property("rowHeight").toDouble();
    const double titleHeight = stationList->property("titleHeight").toDouble();
    ASSERT_GT(rowHeight, titleHeight);
    // The list is as tall as all 300 rows, made or not: with a 30 title and 50 rows it would be 30
    // + 15000 = 15030.
    EXPECT_DOUBLE_EQ(stationList->height(), titleHeight + 300 * rowHeight);
    // -1 when the row isn't made, otherwise its top in the list's coordinates.
    const auto placeOf = [&](const QString& id) {
        QQuickItem* row = find(QStringLiteral("station-") + id);
        return row ? row->mapToItem(stationList, QPointF()).y() : -1.0;
    };
    // The list's top inside the page's content, so a row's scroll position is listTop + title +
    // index × rowHeight.
    const double listTop = stationList->mapToItem(page->property("contentItem").value<QQuickItem*>(), QPointF()).y();
    // Jumps forward, back, to the end and to the top, in that order.
    for (const int index : {150, 40, 299, 0}) {
        SCOPED_TRACE(index);
        // Clamped to the page's last scroll position, so index 299 doesn't scroll past the end.
        page->setProperty("contentY", std::min(listTop + titleHeight + index * rowHeight,
                                               page->property("contentHeight").toDouble() - page->height()));
        const QString id = QStringLiteral("p%1").arg(index);
        ASSERT_TRUE(QTest::qWaitFor([&] { return placeOf(id) >= 0; }, 20'000));
        // Wherever the page jumped, the row sits at the title height plus index rows, to within
        // half a pixel.
        EXPECT_NEAR(placeOf(id), titleHeight + index * rowHeight, 0.5);
        // Rows left behind go (their items a turn later).
        EXPECT_TRUE(QTest::qWaitFor([&] { return rowsMade() < 60; }, 20'000));
    }
}

} // namespace stations_page_view_test
