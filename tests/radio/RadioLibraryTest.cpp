/*
 * Tests the radio's start and its library through the fixture's simulated music app and virtual
 * clock. They cover how the dial is checked, migrated and saved from stored defaults, the library
 * load at start and its once-a-minute repeat, plays asked for before the library arrives, and how
 * station details and mosaics reach the lineup in batches. They also cover when albums are read
 * again, a failed load, and catalog queries. Each test writes defaults and the library first, then
 * builds the radio with makeRadio or startRadio.
 */
#include "radio/Radio.h"

#include "music/MusicBridge.h"
#include "platform/files/Defaults.h"
#include "radio/CoversStore.h"
#include "radio/Dial.h"
#include "radio/Lineup.h"
#include "radio/MusicCatalog.h"
#include "radio/RadioDefaults.h"
#include "radio/StationList.h"
#include "radio/Tuner.h"
#include "support/RadioFixture.h"

#include <QSignalSpy>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

namespace radio_library_test {

// Built by the fixture's playlistID and shared by every test here, so a stored station list, a
// dial and the library can all name the same playlists.
const QString P1 = playlistID(1);
const QString P2 = playlistID(2);

// Two playlists of three and two songs and an album of four. The album shares the name "Jazz FM"
// with P1, so names and ids of both kinds can be told apart.
LibraryBuilder twoPlaylistsAndAnAlbum()
{
    LibraryBuilder library;
    library.playlist(P1, QStringLiteral("Jazz FM"), 3, QStringLiteral("Blue Notes"))
        .playlist(P2, QStringLiteral("Workout"), 2)
        .album(QStringLiteral("Jazz FM"), QStringLiteral("Ada Moreno"), 4);
    return library;
}

using RadioStart = RadioFixture;

// The stored dial id "gone" names no dial, so validateDial falls back to the first dial, D1. The
// stored station list {P2} then replaces D1's own {P1}, and both the dial id and the dials are
// written back to the defaults.
TEST_F(RadioStart, ValidatesTheDialAndSavesIt)
{
    environment.defaults().setData(RadioDefaults::dials,
                                   dialsJSON({Dial{QStringLiteral("D1"), QStringLiteral("Main"), {P1}, {}},
                                              Dial{QStringLiteral("D2"), QStringLiteral("Two"), {}, {}}}));
    environment.defaults().setString(RadioDefaults::dial, QStringLiteral("gone"));
    RadioDefaults::setTexts(RadioDefaults::stations, {P2});
    // makeRadio does not start the radio, so validateDial is called here directly.
    Radio& r = makeRadio();

    r.stationList().validateDial();
    EXPECT_EQ(r.stationList().dialID(), QStringLiteral("D1"));
    // The stored station list wins over the dial's copy.
    EXPECT_EQ(r.stationList().dials()[0].stations, QStringList{P2});
    EXPECT_EQ(r.stationList().selectedIDs(), QStringList{P2});
    EXPECT_EQ(environment.defaults().stringValue(RadioDefaults::dial), std::optional<QString>(QStringLiteral("D1")));
    // The saved bytes must decode back to the dials held in memory, stations included.
    EXPECT_EQ(dialsFromJSON(*environment.defaults().dataValue(RadioDefaults::dials)), r.stationList().dials());
}

TEST_F(RadioStart, WithoutAStoredListTheDialKeepsItsStations)
{
    environment.defaults().setData(RadioDefaults::dials,
                                   dialsJSON({Dial{QStringLiteral("D1"), QStringLiteral("Main"), {P1}, {}}}));
    environment.defaults().setString(RadioDefaults::dial, QStringLiteral("D1"));
    // A plain string is not read as a stored list, so D1's own {P1} stays selected.
    environment.defaults().setString(RadioDefaults::stations, P2);  // not a list of texts
    Radio& r = makeRadio();
    r.stationList().validateDial();
    EXPECT_EQ(r.stationList().selectedIDs(), QStringList{P1});
}

// With no stored dials and only a stored station list, starting the radio makes one dial from that
// list, stores it and makes its id the current dial.
TEST_F(RadioStart, MigratedDialIsStoredAtStart)
{
    RadioDefaults::setTexts(RadioDefaults::stations, {P1});
    Radio& r = makeRadio();
    EXPECT_FALSE(environment.defaults().exists(RadioDefaults::dials));
    r.start();
    settle();
    const std::optional<QList<Dial>> stored
        = dialsFromJSON(environment.defaults().dataValue(RadioDefaults::dials).value_or(QByteArray()));
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 1);
    EXPECT_EQ((*stored)[0].stations, QStringList{P1});
    EXPECT_EQ(environment.defaults().stringValue(RadioDefaults::dial), std::optional<QString>((*stored)[0].id));
}

// Starting the radio reads the playlists and albums and reads now-playing once, but sends no play,
// pause or volume.
TEST_F(RadioStart, LoadsTheLibraryAndNeverPlays)
{
    setLibrary(twoPlaylistsAndAnAlbum());
    Radio& r = startRadio();

    EXPECT_EQ(r.stationList().library().allPlaylists(), (QList<PlaylistInfo>{PlaylistInfo{P1, QStringLiteral("Jazz FM"), 3},
                                                                   PlaylistInfo{P2, QStringLiteral("Workout"), 2}}));
    EXPECT_EQ(r.stationList().library().allAlbums().size(), 3);
    EXPECT_EQ(countOf<MusicScript::ReadNowPlaying>(), 1);

    time.advance(3 * 60);
    // Three virtual minutes give one load at start and one for each minute: 1 + 3 = 4.
    EXPECT_EQ(countOf<MusicScript::ListPlaylists>(), 4) << "the start's load and one a minute";
    EXPECT_FALSE(r.tuner().isOn());
    EXPECT_EQ(r.tuner().status(), QStringLiteral("Off"));
    EXPECT_EQ(countOf<MusicScript::PlayTrack>(), 0);
    EXPECT_EQ(countOf<MusicScript::Pause>(), 0);
    EXPECT_EQ(countOf<MusicScript::SetVolume>(), 0);
}

// Once the radio is destroyed, its once-a-minute load stops, so two more minutes add no
// ListPlaylists.
TEST_F(RadioStart, TimersFallSilentWithTheRadio)
{
    setLibrary(twoPlaylistsAndAnAlbum());
    startRadio();
    const int loads = countOf<MusicScript::ListPlaylists>();
    radio.reset();
    time.advance(120);
    EXPECT_EQ(countOf<MusicScript::ListPlaylists>(), loads);
}

// A play before the library arrives finds only "Radio Off" on the dial. Tuning that
// would write the empty id over the remembered station; the play waits for the
// library instead, and a stop meanwhile drops it.
TEST_F(RadioStart, APlayBeforeTheLibraryWaitsForItAndKeepsTheRememberedStation)
{
    // ask is repeated five times; stopAfter calls turnOff while the library is still held;
    // tunedAfterArrival is the id expected once the library arrives, or nullopt when nothing may
    // play.
    struct Case {
        const char* name;
        std::function<void(Radio&)> ask;
        bool stopAfter;
        std::optional<QString> tunedAfterArrival;
    };
    const Case cases[] = {
        {"play", [](Radio& r) { r.play(); }, false, P2},
        {"switch on", [](Radio& r) { r.switchOn(); }, false, P2},
        {"power button", [](Radio& r) { r.togglePower(); }, false, P2},
        {"play, then stop", [](Radio& r) { r.play(); }, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One fixture runs every case, so the radio from the last case is dropped before the
        // defaults and library are set again.
        radio.reset();
        setLibrary(twoPlaylistsAndAnAlbum());
        RadioDefaults::setTexts(RadioDefaults::stations, {P1, P2});
        // The remembered station is P2, so a play that waits must tune P2 once the library lists
        // it.
        environment.defaults().setString(RadioDefaults::lastStation, P2);
        Radio& r = makeRadio();
        const int playsBefore = countOf<MusicScript::PlayTrack>();
        holdQueue(2);  // the library load waits behind this
        r.start();
        // Five asks 0.2 s apart take one virtual second, and all of it passes while the library
        // load is held.
        for (int i = 0; i < 5; ++i) {  // asked again and again, as a script would
            c.ask(r);
            time.advance(0.2);
        }
        // The dial holds only the placeholder, the tuner stays off, and the remembered station is
        // not overwritten.
        EXPECT_EQ(r.lineup().stations().size(), 1);
        EXPECT_FALSE(r.tuner().isOn());
        EXPECT_EQ(environment.defaults().stringValue(RadioDefaults::lastStation), std::optional<QString>(P2));
        if (c.stopAfter)
            r.turnOff();

        time.advance(3);
        // Placeholder, P1 and P2: the library has arrived within the extra three seconds.
        ASSERT_EQ(r.lineup().stations().size(), 3);
        EXPECT_EQ(r.tuner().isOn(), c.tunedAfterArrival.has_value());
        EXPECT_EQ(r.tuner().isOn() ? r.tuner().tunedID() : std::nullopt, c.tunedAfterArrival);
        EXPECT_EQ(environment.defaults().stringValue(RadioDefaults::lastStation), std::optional<QString>(P2));
        time.advance(10);
        // Five asks still give at most one PlayTrack, so the waiting plays collapse into a single
        // pending play.
        EXPECT_EQ(countOf<MusicScript::PlayTrack>() - playsBefore, c.tunedAfterArrival ? 1 : 0);
    }
}

// Once the library is in, "Radio Off" on an empty dial is what the user has: a play
// tunes it at once, and the empty id is written as for any tune.
TEST_F(RadioStart, APlayAfterAnEmptyLibraryTunesRadioOff)
{
    // The library here is empty, so after start the dial holds only "Radio Off"; switching on then
    // tunes the empty id and writes it over P2.
    environment.defaults().setString(RadioDefaults::lastStation, P2);
    Radio& r = startRadio();
    ASSERT_EQ(r.lineup().stations().size(), 1);
    r.switchOn();
    EXPECT_TRUE(r.tuner().isOn());
    EXPECT_EQ(r.tuner().tunedID(), std::optional<QString>(QString()));
    EXPECT_EQ(environment.defaults().stringValue(RadioDefaults::lastStation), std::optional<QString>(QString()));
}

// ---- The refresh ----

using RadioRefresh = RadioFixture;

// Twenty-four playlists, each on four albums. The lineup must be notified three times: the bare
// list, then all songs at once, then all mosaics at once, rather than once per station.
TEST_F(RadioStart, DetailsArrivingTogetherChangeTheStationsOnceAndTheMosaicsOnceMore)
{
    constexpr int count = 24;
    LibraryBuilder library;
    QStringList ids;
    for (int n = 1; n <= count; ++n) {
        ids.append(playlistID(n));
        library.playlistOnAlbums(ids.last(), QStringLiteral("Station %1").arg(n),
                                 {QStringLiteral("A%1").arg(n), QStringLiteral("B%1").arg(n),
                                  QStringLiteral("C%1").arg(n), QStringLiteral("D%1").arg(n)});
    }
    setLibrary(library);
    RadioDefaults::setTexts(RadioDefaults::stations, ids);
    // The radio is made before it starts so the counter below is connected in time for the first
    // notification.
    Radio& r = makeRadio();
    // At each notification: how many stations have their songs, and how many their mosaic.
    QList<std::pair<int, int>> seen;
    QObject::connect(&r.lineup(), &Lineup::stationsChanged, [&] {
        int songs = 0;
        int mosaics = 0;
        for (const Station& station : r.lineup().stations()) {
            // The placeholder has no durations and no cover, so the expected totals are count, not
            // count + 1.
            songs += station.durations.isEmpty() ? 0 : 1;
            mosaics += station.autoCover.isNull() ? 0 : 1;
        }
        seen.append({songs, mosaics});
    });
    startRadio();
    // One virtual second is enough for the load, the details and every mosaic.
    time.advance(1);

    // The list itself, then every station's songs at once, then every mosaic at once.
    EXPECT_EQ(seen, (QList<std::pair<int, int>>{{0, 0}, {count, 0}, {count, count}}));
    // Made off the main thread, with the pixels the main thread made before.
    for (qsizetype i = 0; i < count; ++i) {
        // The expected mosaic is rebuilt from the simulated library: each track's artwork is
        // decoded in the playlist's track order and passed to makeMosaic at coverSize.
        const MusicPlaylist& playlist = music().library().playlists[i];
        QList<QImage> artworks;
        for (const QString& trackID : playlist.trackIDs) {
            for (const MusicTrack& track : music().library().tracks) {
                if (track.id == trackID)
                    artworks.append(QImage::fromData(track.artwork));
            }
        }
        const std::optional<Station> station = r.lineup().stationWithID(playlist.id);
        ASSERT_TRUE(station);
        // Dereferencing makeMosaic's result assumes it makes a mosaic from four artworks.
        EXPECT_EQ(station->autoCover, *CoversStore::makeMosaic(artworks, CoversStore::coverSize)) << i;
    }
}

// Albums are read once at start. Moving a track to another album keeps the track count, so no read
// follows; a forced refresh reads again, and adding a one-track album moves the count, so the next
// minute's load reads again.
TEST_F(RadioRefresh, AlbumsAreReadAgainOnlyWhenTheTrackCountMovesOrWhenForced)
{
    LibraryBuilder library = twoPlaylistsAndAnAlbum();
    setLibrary(library);
    Radio& r = startRadio();
    ASSERT_EQ(albumReads(), 1);
    const QList<AlbumInfo> albums = r.stationList().library().allAlbums();

    // One track swapped for another: the count stays, so the albums go stale.
    library.library.tracks.last().album = QStringLiteral("Another Album");
    setLibrary(library);
    QSignalSpy albumsChanged(&r.stationList().library(), &MusicCatalog::allAlbumsChanged);
    time.advance(60);
    EXPECT_EQ(albumReads(), 1);
    EXPECT_EQ(r.stationList().library().allAlbums(), albums);
    EXPECT_EQ(albumsChanged.count(), 0);

    r.refreshLibrary(true);
    settle();
    EXPECT_EQ(albumReads(), 2);
    EXPECT_NE(r.stationList().library().allAlbums(), albums);

    // A new one-track album adds a track, so the next minute's load reads the albums again.
    library.album(QStringLiteral("New"), QStringLiteral("Someone"), 1);
    setLibrary(library);
    time.advance(60);
    EXPECT_EQ(albumReads(), 3);
    // MusicBridge derives the album id from name and artist, the same way the catalog keys it.
    EXPECT_TRUE(r.stationList().library().albumInfo(MusicBridge::albumID(QStringLiteral("New"), QStringLiteral("Someone"))));
}

// With automation refused, the next minute's load fails: the tuner shows the error text, while the
// catalog, the lineup and the selection keep what the last good load gave.
TEST_F(RadioRefresh, AFailedLoadShowsTheErrorAndKeepsTheLibrary)
{
    setLibrary(twoPlaylistsAndAnAlbum());
    RadioDefaults::setTexts(RadioDefaults::stations, {P1});
    Radio& r = startRadio();
    const QList<PlaylistInfo> playlists = r.stationList().library().allPlaylists();
    const QList<AlbumInfo> albums = r.stationList().library().allAlbums();

    music().setAutomationAllowed(false);
    QSignalSpy stations(&r.lineup(), &Lineup::stationsChanged);
    time.advance(60);
    EXPECT_EQ(r.tuner().status(), QStringLiteral("Allow Music in Settings › Privacy › Automation"));
    EXPECT_TRUE(r.tuner().statusIsError());
    EXPECT_EQ(r.stationList().library().allPlaylists(), playlists);
    EXPECT_EQ(r.stationList().library().allAlbums(), albums);
    EXPECT_EQ(stations.count(), 0);
    EXPECT_EQ(r.stationList().selectedIDs(), QStringList{P1});
}

// ---- Queries ----

using RadioQueries = RadioFixture;

// The catalog is filled directly, without a load, with two cross-kind entries: a playlist whose id
// has the album prefix and an album whose id is P2.
TEST_F(RadioQueries, AnswerFromTheLoadedLibrary)
{
    Radio& r = makeRadio();
    EXPECT_TRUE(r.stationList().library().names().isEmpty());

    const QString albumID = QStringLiteral("album:00000000000000aa");
    const QString missingAlbum = QStringLiteral("album:00000000000000bb");
    r.stationList().library().setAllPlaylists({PlaylistInfo{P1, QStringLiteral("Jazz"), 3},
                                     PlaylistInfo{missingAlbum, QStringLiteral("Odd"), 9}});
    r.stationList().library().setAllAlbums({AlbumInfo{albumID, QStringLiteral("Jazz"), QStringLiteral("Ada"), 12, {}},
                                  AlbumInfo{P2, QStringLiteral("Not a playlist"), QStringLiteral("Ada"), 1, {}}});

    // names merges both kinds, so P1 and the album each map to "Jazz", keyed by their different
    // ids.
    const QHash<QString, QString> names = r.stationList().library().names();
    EXPECT_EQ(names.value(P1), QStringLiteral("Jazz"));
    EXPECT_EQ(names.value(albumID), QStringLiteral("Jazz"));
    EXPECT_EQ(r.stationList().library().songCounts().value(albumID), 12);

    EXPECT_EQ(r.stationList().library().songCount(P1), std::optional<int>(3));
    EXPECT_EQ(r.stationList().library().songCount(albumID), std::optional<int>(12));
    EXPECT_EQ(r.stationList().library().songCount(missingAlbum), std::nullopt) << "album ids never look at the playlists";
    EXPECT_EQ(r.stationList().library().songCount(QStringLiteral("unknown")), std::nullopt);
    EXPECT_EQ(r.stationList().library().albumInfo(albumID)->artist, QStringLiteral("Ada"));
    EXPECT_EQ(r.stationList().library().albumInfo(P2), std::nullopt) << "only album ids name albums";
}

} // namespace radio_library_test
