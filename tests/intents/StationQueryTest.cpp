/*
 * Tests the station lists that RadioIntents gives to shortcuts and the assistant:
 * suggestedEntities for all stations, entitiesFor for given ids, and entitiesMatching for typed or
 * spoken text. Each test starts the fixture's radio and reads StationEntity values, mostly reduced
 * to their ids by idsOf so that order can be compared. Stations follow the dials in order, each
 * station once. Names come from the library, or, for a station gone from it, only from the current
 * dial.
 */
#include "IntentsFixture.h"

#include "intents/SpokenName.h"
#include "intents/StationEntity.h"
#include "radio/Radio.h"
#include "radio/StationList.h"

#include <gtest/gtest.h>

namespace station_query_test {

using StationQueryTest = IntentsFixture;

// Order and duplicates are kept, so a comparison checks both the order of an answer and that each
// station appears once.
QStringList idsOf(const QList<StationEntity>& entities)
{
    QStringList ids;
    for (const StationEntity& entity : entities)
        ids.append(entity.id);
    return ids;
}

TEST_F(StationQueryTest, TheListWalksTheDialsInOrderEachStationOnce)
{
    RadioIntents& q = start();
    const QList<StationEntity> list = q.suggestedEntities();
    // KXR is Main's, at Main's place; P9 is named by nothing and left out.
    EXPECT_EQ(idsOf(list), (QStringList{kxr, album, lofi, smooth, jazz, morning}));
    // kxr is a playlist with no artist, so its subtitle is empty; the album carries its artist,
    // which the subtitle names.
    EXPECT_EQ(list[0], (StationEntity{kxr, QStringLiteral("KXR Jazz 99"), std::nullopt}));
    EXPECT_EQ(list[1], (StationEntity{album, QStringLiteral("Blue Hour"), QStringLiteral("Ada Vale")}));
    EXPECT_EQ(list[1].subtitle(), QStringLiteral("Album by Ada Vale"));
    EXPECT_EQ(list[0].subtitle(), QString());
    // The synonyms are the spoken variants of the name, the forms that text matching also accepts.
    EXPECT_EQ(list[0].synonyms(), spokenVariants(QStringLiteral("KXR Jazz 99")));
}

TEST_F(StationQueryTest, AStationGoneFromTheLibraryKeepsItsNameOnlyOnTheCurrentDial)
{
    RadioIntents& q = start();
    // kxr and smooth are removed from the playlists and every album from the library, and both
    // lists are written back.
    QList<PlaylistInfo> playlists = radio->stationList().library().allPlaylists();
    playlists.removeIf([&](const PlaylistInfo& p) { return p.id == kxr || p.id == smooth; });
    radio->stationList().library().setAllPlaylists(playlists);
    QList<AlbumInfo> albums = radio->stationList().library().allAlbums();
    albums.clear();
    radio->stationList().library().setAllAlbums(albums);

    const QList<StationEntity> list = q.suggestedEntities();
    // KXR and the album stay as the current dial names them; Smooth, only on Work, goes.
    EXPECT_EQ(idsOf(list), (QStringList{kxr, album, lofi, jazz, morning}));
    EXPECT_EQ(list[0].name, QStringLiteral("KXR Jazz 99"));
    EXPECT_EQ(list[1].name, QStringLiteral("Blue Hour"));
    // The artist comes only from the album record, so without it the entity has no artist and no
    // subtitle.
    EXPECT_EQ(list[1].artist, std::nullopt) << "no album, no artist";
    EXPECT_EQ(list[1].subtitle(), QString());
}

TEST_F(StationQueryTest, IdsComeBackInListOrderOnceAndUnknownOnesAreDropped)
{
    RadioIntents& q = start();
    // Duplicates, unknown ids, the empty id and a station named by nothing are dropped, and the
    // answer follows list order, not the order asked.
    EXPECT_EQ(idsOf(q.entitiesFor({morning, kxr, QStringLiteral("nope"), kxr, QString(), gone})),
              (QStringList{kxr, morning}));
    EXPECT_TRUE(q.entitiesFor({}).isEmpty());
    // 100,000 copies of one id still yield a single entity.
    QStringList many;
    for (int i = 0; i < 100000; ++i)
        many.append(lofi);
    EXPECT_EQ(idsOf(q.entitiesFor(many)), QStringList{lofi});
}

TEST_F(StationQueryTest, TextsMatchNamesAndTheirSpokenForms)
{
    RadioIntents& q = start();
    const struct {
        const char* text;
        QStringList ids;
    } cases[] = {
        {"K.X.R", {kxr}},
        {"K X R", {kxr}},
        {"kxr", {kxr}},
        {"ninety nine", {kxr}},
        {"lo fi twenty four", {lofi}},
        {"LoFi", {lofi}},
        // Every station that holds the text, in list order.
        {"jazz", {kxr, smooth, jazz}},
        {"blue-hour", {album}},
        {" .-", {}},
        {"", {}},
        {"Ada Vale", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(idsOf(q.entitiesMatching(QString::fromUtf8(c.text))), c.ids) << c.text;
    // A text of 1,048,576 characters matches nothing.
    EXPECT_TRUE(q.entitiesMatching(QString(1 << 20, u'k')).isEmpty());
}

// The current dial's stations are the selection as it stands: its copy among the
// dials follows only at the next save, which on a first run comes a turn after
// the library has arrived, while a command that started Mivaro is answered.
TEST_F(StationQueryTest, TheCurrentDialListsTheSelectionBeforeItIsSaved)
{
    RadioIntents& q = start();
    // The new selection changes the current dial's stations, while the dial's stored copy still
    // holds the old three until a save.
    radio->stationList().setSelectedIDs({morning, album});
    ASSERT_EQ(radio->stationList().dials().front().stations, (QStringList{kxr, album, lofi})) << "not saved yet";
    EXPECT_EQ(idsOf(q.entitiesMatching(QStringLiteral("morning"))), (QStringList{morning}));
    // The selection leads the list, ahead of the stations from the other dials.
    EXPECT_EQ(idsOf(q.suggestedEntities()), (QStringList{morning, album, smooth, kxr, jazz, lofi}));
}

TEST_F(StationQueryTest, BeforeTheApplicationIsPublishedEveryListIsEmpty)
{
    RadioIntents& q = start();
    // Clearing published after start makes every query answer with an empty list rather than an
    // error.
    published = false;
    EXPECT_TRUE(q.suggestedEntities().isEmpty());
    EXPECT_TRUE(q.entitiesFor({kxr}).isEmpty());
    EXPECT_TRUE(q.entitiesMatching(QStringLiteral("kxr")).isEmpty());
}

TEST_F(StationQueryTest, TheAssistantsEntityNamesTheAlbumsArtistAsItsOwner)
{
    RadioIntents& q = start();
    const QList<StationEntity> list = q.suggestedEntities();
    // The playlist converts with no owner and true in its fourth value; the album converts with
    // its artist as owner and nullopt there.
    const SiriStationEntity playlist = SiriStationEntity::from(list[0]);
    EXPECT_EQ(playlist, (SiriStationEntity{kxr, QStringLiteral("KXR Jazz 99"), std::nullopt, true, std::nullopt}));
    EXPECT_EQ(playlist.synonyms(), list[0].synonyms());
    EXPECT_EQ(SiriStationEntity::from(list[1]),
              (SiriStationEntity{album, QStringLiteral("Blue Hour"), QStringLiteral("Ada Vale"), std::nullopt,
                                 std::nullopt}));
}

} // namespace station_query_test
