// The add list: the trimmed query, playlists by name and albums by name or
// artist under the locale's case-insensitive match, labels while searching, the
// texts shown instead of rows; adding from it, and album covers asked only for
// rows shown, each arrival changing its own row.

#include "presenters/settings/AddListModel.h"
#include "presenters/settings/AlbumArt.h"
#include "presenters/settings/StationsPagePresenter.h"
#include "radio/Radio.h"
#include "radio/StationList.h"

#include "support/PictureBytes.h"
#include "support/RadioFixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace add_list_model_test {

// The cases cover Unicode spaces at the ends, which go; a double space inside, which stays; and
// line breaks at either end, which stay.
TEST(AddListQueryTest, SpacesAndTabsAtTheEndsGoLineBreaksStay)
{
    const struct {
        QString filter;
        QString query;
    } cases[] = {
        {"", ""},
        {"   ", ""},
        {"\t jazz \t", "jazz"},
        {QStringLiteral("\u00a0\u2003soul\u3000"), "soul"}, // no-break, em and ideographic spaces
        {" a  b ", "a  b"},
        {"jazz\n", "jazz\n"},
        {"\njazz", "\njazz"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(addListQuery(c.filter), c.query) << c.filter.toStdString();
    // 10,002 characters trim to exactly 10,000, so long input is trimmed, never cut short.
    const QString long10k = QStringLiteral(" ") + QString(10000, u'x') + QStringLiteral(" ");
    EXPECT_EQ(addListQuery(long10k).size(), 10000);
}

// A row as text: "[Label]", "P:name" or "A:name/artist".
QStringList shown(const AddListContent& content)
{
    // Rows keep the content's order and the empty text goes last, so one expectation can list
    // both.
    QStringList rows;
    for (const AddListContent::Row& row : content.rows) {
        switch (row.type) {
        case AddListContent::Row::Type::Label:
            rows << QStringLiteral("[%1]").arg(row.text);
            break;
        case AddListContent::Row::Type::Playlist:
            rows << QStringLiteral("P:") + row.text;
            break;
        case AddListContent::Row::Type::Album:
            rows << QStringLiteral("A:%1/%2").arg(row.text, row.artist);
            break;
        }
    }
    // An empty text adds no line, so the empty library under playlists shows nothing at all.
    if (!content.emptyText.isEmpty())
        rows << content.emptyText;
    return rows;
}

TEST(AddListContentTest, FiltersLabelsAndTexts)
{
    const QList<PlaylistInfo> playlists{{"p1", "SUNDAY Soul", 3}, {"p2", "Rock", 4}, {"p3", "Straße", 1}};
    const QList<AlbumInfo> albums{{"album:1", "Blue", "Joni", 10, "T1"},
                                  {"album:2", "Hits", "Various Artists", 20, "T2"},
                                  {"album:3", "Soul Food", "Band", 5, "T3"}};
    // Under the German locale "STRASSE" finds nothing while "straße" finds Straße, so the
    // case-insensitive match does not equate ß with ss.
    const AddListLibrary library(playlists, albums, QLocale(QLocale::German));
    // With nothing in the library, the playlists half is blank and the albums half shows its hint.
    const AddListLibrary empty({}, {}, QLocale(QLocale::German));
    const auto playlistsKind = AddListKind::Playlists;
    const auto albumsKind = AddListKind::Albums;
    const struct {
        // Held by reference; library and empty outlive the case array.
        const AddListLibrary& library;
        QStringList selected;
        QString filter;
        AddListKind kind;
        QStringList rows;
    } cases[] = {
        // Nothing searched: the chosen half, less the dial's stations.
        {library, {}, "", playlistsKind, {"P:SUNDAY Soul", "P:Rock", "P:Straße"}},
        {library, {"p2"}, "  ", playlistsKind, {"P:SUNDAY Soul", "P:Straße"}},
        {library, {"album:1"}, "", albumsKind, {"A:Hits/Various Artists", "A:Soul Food/Band"}},
        {library, {"p1", "p2", "p3"}, "", playlistsKind, {"Every playlist is already a station."}},
        {library, {"album:1", "album:2", "album:3"}, "", albumsKind, {"Every album is already a station."}},
        {empty, {}, "", playlistsKind, {}},
        {empty, {}, "", albumsKind, {"No albums in your library yet. Add some in the Music app."}},
        // Searching: both halves under their labels, whatever the picker shows.
        {library, {}, " soul ", albumsKind, {"[Playlists]", "P:SUNDAY Soul", "[Albums]", "A:Soul Food/Band"}},
        {library, {}, "JONI", playlistsKind, {"[Albums]", "A:Blue/Joni"}},
        {library, {}, "ious art", playlistsKind, {"[Albums]", "A:Hits/Various Artists"}},
        {library, {}, "STRASSE", playlistsKind, {"No matching playlists or albums."}},
        {library, {}, "straße", playlistsKind, {"[Playlists]", "P:Straße"}},
        {library, {}, "sunday  soul", playlistsKind, {"No matching playlists or albums."}},
        {library, {}, "rock\n", playlistsKind, {"No matching playlists or albums."}},
        {library, {"p1", "album:3"}, "soul", playlistsKind, {"No matching playlists or albums."}},
        {library, {}, QString(10000, u'o'), playlistsKind, {"No matching playlists or albums."}},
        {empty, {}, "x", albumsKind, {"No matching playlists or albums."}},
    };
    // Among the search cases, "ious art" matches inside the artist. A doubled inner space misses
    // "SUNDAY Soul" and a trailing line break misses "Rock". Items already on the dial stay out of
    // search results too.
    for (const auto& c : cases)
        EXPECT_EQ(shown(c.library.content(c.selected, c.filter, c.kind)), c.rows) << c.filter.toStdString();
}

class AddListModelTest : public RadioFixture {
protected:
    AddListModelTest()
    {
        // Builds thirty one-track albums, each track given the same 40 by 40 picture as artwork.
        // The ids are zero-padded 16-digit hex, so 10 gives album:000000000000000a, and firstTrack
        // is that album's track id.
        LibraryBuilder builder;
        for (int i = 0; i < 30; ++i)
            builder.album(QStringLiteral("Album %1").arg(i), QStringLiteral("Artist"), 1);
        QImage picture(40, 40, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        for (MusicTrack& track : builder.library.tracks)
            track.artwork = pngBytes(picture);
        setLibrary(builder);
        QList<AlbumInfo> albums;
        for (int i = 0; i < 30; ++i)
            albums.append(AlbumInfo{QStringLiteral("album:%1").arg(i, 16, 16, QLatin1Char('0')),
                                    QStringLiteral("Album %1").arg(i), QStringLiteral("Artist"), 1,
                                    builder.library.tracks.at(i).id});
        radio->stationList().library().setAllAlbums(albums);
        // Both playlists contain "jazz", so a jazz search finds two.
        radio->stationList().library().setAllPlaylists({PlaylistInfo{"p1", "Jazz", 3}, PlaylistInfo{"p2", "Jazz Trio", 4}});
        // Built last, after the library is loaded; Fatal makes any inconsistent model signal fail
        // the test at once.
        tester.emplace(page.addList(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    QStringList ids()
    {
        // Labels have an empty id, so a search lists "" before each group.
        QStringList ids;
        for (const AddListContent::Row& row : page.addList()->content().rows)
            ids << row.id();
        return ids;
    }

    // Members are built in declaration order, so made and art exist before page takes them. The
    // Scope, declared after art, ends before art is destroyed.
    Radio& made = makeRadio();
    AlbumArt art{bridge, time};
    SharedInstance<AlbumArt>::Scope artInstalled{art};
    StationsPagePresenter page{made.lineup(), made.stationList(), made.stationArt(), environment.appearance(), art};
    // Optional, so the tester can be created in the constructor body once the rows exist.
    std::optional<QAbstractItemModelTester> tester;
};

TEST_F(AddListModelTest, AddingTakesTheItemOutOfTheResults)
{
    QSignalSpy searching(&page, &StationsPagePresenter::filterChanged);
    // The trailing space is trimmed; "jazz" matches both playlists and no album.
    page.setFilter(QStringLiteral("jazz "));
    EXPECT_TRUE(page.searching());
    EXPECT_EQ(ids(), (QStringList{"", "p1", "p2"}));
    page.addStation(QStringLiteral("p1"));
    page.addStation(QStringLiteral("p1")); // a second click does not take it off
    EXPECT_EQ(made.stationList().selectedIDs(), (QStringList{"p1"}));
    EXPECT_EQ(ids(), (QStringList{"", "p2"}));
    page.addStation(QStringLiteral("p2"));
    // With both playlists added, the search has nothing left and shows the no-match text.
    EXPECT_EQ(page.addList()->emptyText(), QStringLiteral("No matching playlists or albums."));
    // The picker keeps its choice through a search; spaces only are no search.
    page.setKind(1);
    page.setFilter(QStringLiteral("   "));
    EXPECT_FALSE(page.searching());
    EXPECT_EQ(page.kind(), 1);
    // Kind 1 lists the 30 albums.
    EXPECT_EQ(page.addList()->rowCount(), 30);
    // The station list keeps the raw filter with its spaces; only the query is trimmed.
    EXPECT_EQ(made.stationList().playlistFilter(), QStringLiteral("   "));
    // One filterChanged per setFilter call: "jazz " and "   ".
    EXPECT_EQ(searching.count(), 2);
}

// The names a search compares are those of the library as it stands, also when
// it changed since the last search.
TEST_F(AddListModelTest, ASearchAfterTheLibraryChangedFindsItsNewNames)
{
    page.setFilter(QStringLiteral("jazz"));
    EXPECT_EQ(ids(), (QStringList{"", "p1", "p2"}));
    // Replacing the playlists refilters the standing search: p2 is gone, and Blues does not match
    // jazz.
    made.stationList().library().setAllPlaylists({PlaylistInfo{"p3", "Blues", 2}, PlaylistInfo{"p1", "Jazz", 3}});
    EXPECT_EQ(ids(), (QStringList{"", "p1"}));
    page.setFilter(QStringLiteral("blue"));
    EXPECT_EQ(ids(), (QStringList{"", "p3"}));
    page.setFilter(QString());
    // The albums change while no search stands; the next search still finds the new album, under
    // its own label after the playlists.
    made.stationList().library().setAllAlbums({AlbumInfo{"album:b", "Kind of Blue", "Miles", 5, {}}});
    page.setFilter(QStringLiteral("blue"));
    EXPECT_EQ(ids(), (QStringList{"", "p3", "", "album:b"}));
}

TEST_F(AddListModelTest, CoversAreAskedForRowsShownAndReachOnlyTheirRow)
{
    page.setKind(1);
    AddListModel& list = *page.addList();
    QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
    // Rows 0, 1 and 2 are shown, with 1 shown twice; -1 and 99 lie outside the 30 rows, so only
    // three covers arrive.
    for (int row : {0, 1, 2, 1, -1, 99})
        list.rowShown(row);
    // Advancing by the gather interval sends the batch, and settle lets the replies land.
    time.advance(AlbumArt::gatherSeconds);
    settle();
    EXPECT_EQ(art.asked(list.content().rows.at(1).id()), true);
    EXPECT_EQ(art.asked(list.content().rows.at(3).id()), false);
    // Three dataChanged signals, one per row, each spanning a single index, each carrying a cover
    // scaled from 40 to thumbnailPixels.
    ASSERT_EQ(changed.count(), 3);
    for (int i = 0; i < 3; ++i) {
        const QModelIndex row = changed.at(i).at(0).value<QModelIndex>();
        EXPECT_EQ(row, changed.at(i).at(1).value<QModelIndex>());
        EXPECT_LT(row.row(), 3);
        EXPECT_EQ(row.data(AddListModel::CoverRole).value<QImage>().width(), AlbumArt::thumbnailPixels);
    }
    // Row 3 was never shown, so it has no cover.
    EXPECT_TRUE(list.index(3).data(AddListModel::CoverRole).value<QImage>().isNull());
}

} // namespace add_list_model_test
