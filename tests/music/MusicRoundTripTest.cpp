// The bridge against the simulated Music app: every script the bridge sends must
// be one the app understands, and every answer must read as the bridge expects.

#include "support/TestEnvironment.h"
#include "RoundTripFixture.h"

#include "music/MusicReply.h"
#include "music/MusicScripts.h"
#include "music/MusicVolume.h"

#include "platform/files/Defaults.h"

#include <QColor>
#include <QSet>

#include <atomic>
#include <cstdio>

// Lets gtest print an album field by field, as id, name, artist, count and first track, when a
// list comparison fails.
inline void PrintTo(const AlbumInfo& album, std::ostream* out)
{
    *out << '{' << album.id.toStdString() << ", '" << album.name.toStdString() << "', '"
         << album.artist.toStdString() << "', " << album.count << ", " << album.firstTrack.toStdString() << '}';
}

inline void PrintTo(const PlaylistInfo& playlist, std::ostream* out)
{
    *out << '{' << playlist.id.toStdString() << ", '" << playlist.name.toStdString() << "', " << playlist.count
         << '}';
}

namespace music_round_trip_test {

// Reads the literal as UTF-8, so escaped bytes in the test data become the characters they encode
// rather than Latin-1 ones.
QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// The album id, worked out here from its definition rather than taken from the
// bridge: FNV-1a (64 bits) over the UTF-8 of the lower-cased display artist,
// U+001F and the album name, trimmed of spaces and tabs, as 16 lower-case hex digits.
QString expectedAlbumID(const QString& displayArtist, const QString& albumName)
{
    // Artist and name are joined with U+001F and the whole is lower-cased, so "Mara Quinn" and
    // "mara quinn" give one key and one id.
    QString key = (displayArtist + QChar(0x1F) + albumName).toLower();
    // A blank is a tab or any character in the Unicode space-separator category; a newline, for
    // one, is not trimmed.
    auto blank = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    // Trimming runs on the joined key, so only the artist's leading blanks and the name's trailing
    // blanks go; blanks next to U+001F stay.
    while (!key.isEmpty() && blank(key.front()))
        key.remove(0, 1);
    while (!key.isEmpty() && blank(key.back()))
        key.chop(1);
    // The FNV-1a 64-bit offset basis; each byte is XORed in before the multiply by the FNV prime,
    // which is what makes it 1a.
    std::uint64_t hash = 14695981039346656037ULL;
    // toStdString gives UTF-8, so a non-ASCII character feeds several bytes; unsigned char keeps
    // bytes above 0x7F from sign-extending before the XOR.
    for (const unsigned char byte : key.toStdString()) {
        hash ^= byte;
        hash *= 1099511628211ULL;
    }
    // Sixteen hex digits plus the terminating NUL; %016llx pads a small hash with leading zeros,
    // so every id has the same length.
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return S("album:") + QLatin1String(digits);
}

// Distinct artwork colours; tests decode an image and compare its pixel (0, 0) with these to tell
// which track's artwork came back.
const QColor red(200, 30, 30);
const QColor green(30, 160, 60);
const QColor blue(40, 60, 210);

// Harbour Lights: two discs stored out of order; its third track spells the
// album, its artist and its id in lower case.
const QString H1 = S("0000000000000A01");
const QString H2 = S("0000000000000A02");
// Because this id is in lower case, answers are expected to carry H3.toUpper(), while lookups
// given H3 still reach the track.
const QString H3 = S("0000000000000a03");
// Late Night Lounge: a compilation without album artist.
const QString L1 = S("0000000000000B01");
const QString L2 = S("0000000000000B02");  // switched off
const QString L3 = S("0000000000000B03");  // artwork that does not decode
// An album whose tag has spaces at its ends.
const QString P1 = S("0000000000000C01");
const QString P2 = S("0000000000000C02");
// "Blue" by two track artists, no album artist: two albums.
const QString U1 = S("0000000000000D01");
const QString U2 = S("0000000000000D02");
const QString Q1 = S("0000000000000E01");  // quotes and a backslash in the album name
const QString N1 = S("0000000000000E02");  // no album
const QString N2 = S("0000000000000E03");  // an album name of blanks only
const QString V1 = S("0000000000000E04");  // compilation with an album artist
const QString G1 = S("0000000000000E05");
const QString G2 = S("0000000000000E06");

const QString jazz = S("1122334455667788");
const QString mix = S("aabbccddeeff0011");  // given in lower case; Music spells it in upper case
const QString moods = S("2233445566778899");
const QString statuses = S("33445566778899AA");
// A playlist with no tracks, whose details come back as default-constructed lists rather than an
// error.
const QString empty = S("445566778899AABB");

// Every cloud status, each on one track of "Cloud States", whether Music can play it.
const std::pair<MusicCloudStatus, bool> cloudCases[] = {
    {MusicCloudStatus::Unknown, true},       {MusicCloudStatus::Purchased, true},
    {MusicCloudStatus::Matched, true},       {MusicCloudStatus::Uploaded, true},
    {MusicCloudStatus::Ineligible, false},   {MusicCloudStatus::Removed, false},
    {MusicCloudStatus::Error, false},        {MusicCloudStatus::Duplicate, false},
    {MusicCloudStatus::Subscription, true},  {MusicCloudStatus::Prerelease, true},
    {MusicCloudStatus::NoLongerAvailable, false},
};

// Two zero-padded decimal digits end the id: i = 3 gives "0000000000000F03" and i = 10 gives
// "0000000000000F10", so every id stays sixteen characters long.
QString cloudTrackID(int i)
{
    return S("0000000000000F%1").arg(i, 2, 10, QLatin1Char('0'));
}

// The library the simulated app serves in each MusicRoundTripTest; the expectations below depend
// on its exact tracks, their order and the volume 40.
MusicLibrary smallLibrary()
{
    MusicLibrary library;
    // Designated initializers name only the fields a track needs; the rest keep their defaults, so
    // a track without .disc or .number takes the default values.
    library.tracks = {
        {.id = H1, .name = "Blue Line", .artist = "Mara Quinn", .album = "Harbour Lights",
         .albumArtist = "Mara Quinn", .duration = 200, .cloudStatus = MusicCloudStatus::Matched, .disc = 2,
         .number = 1, .artwork = pngBytes(red)},
        {.id = H2, .name = "Second Wind", .artist = "Mara Quinn feat. Ode", .album = "Harbour Lights",
         .albumArtist = "Mara Quinn", .duration = 150.5, .cloudStatus = MusicCloudStatus::Purchased, .disc = 1,
         .number = 2},
        {.id = H3, .name = "First Light", .artist = "mara quinn", .album = "harbour lights",
         .albumArtist = "mara quinn", .duration = 180, .cloudStatus = MusicCloudStatus::Uploaded, .disc = 1,
         .number = 1, .artwork = pngBytes(green)},
        {.id = L1, .name = "Lounge One", .artist = "Ada Moreno", .album = "Late Night Lounge", .compilation = true,
         .duration = 120, .cloudStatus = MusicCloudStatus::Subscription, .number = 1, .artwork = pngBytes(blue)},
        {.id = L2, .name = "Lounge Two", .artist = "Ben Ito", .album = "Late Night Lounge", .compilation = true,
         .duration = 130, .enabled = false, .cloudStatus = MusicCloudStatus::Matched, .number = 2},
        {.id = L3, .name = "Lounge Three", .artist = "Cleo Ray", .album = "Late Night Lounge", .compilation = true,
         .duration = 140, .number = 3, .artwork = "not an image"},
        {.id = P1, .name = "Edge", .artist = " Kasper Lind ", .album = "  Padded  ", .duration = 210, .number = 2},
        {.id = P2, .name = "Margin", .artist = "Kasper Lind", .album = "  Padded  ", .duration = 190, .number = 1},
        {.id = U1, .name = "Blue One", .artist = "Ruby Sato", .album = "Blue", .duration = 100},
        {.id = U2, .name = "Blue Two", .artist = "Theo Park", .album = "Blue", .duration = 101},
        {.id = Q1, .name = "Quoted", .artist = "Ruby Sato", .album = "Say \"Hi\" \\ Bye", .duration = 60},
        {.id = N1, .name = "Loose", .artist = "Nobody", .duration = 90},
        {.id = N2, .name = "Blank", .artist = "Nobody", .album = " \t ", .duration = 91},
        {.id = V1, .name = "Night Drive", .artist = "Mo", .album = "Night Drive", .albumArtist = "dj ode",
         .compilation = true, .duration = 300},
        {.id = G1, .name = "Ten", .artist = "10 Years", .album = "Ten", .duration = 240},
        {.id = G2, .name = "Nine", .artist = "9 Lives", .album = "Nine", .duration = 241},
    };
    QStringList cloudTracks;
    for (int i = 0; i < int(std::size(cloudCases)); ++i) {
        // Case i becomes track i + 1 of "Cloud States" with duration 100 + i, so a duration names
        // its case: case 4 lasts 104 s.
        library.tracks.append({.id = cloudTrackID(i), .name = S("State %1").arg(i), .artist = "Nia Vale",
                               .album = "Cloud States", .albumArtist = "Nia Vale", .duration = 100.0 + i,
                               .cloudStatus = cloudCases[i].first, .number = i + 1});
        // The ids are collected in case order, so Every Status lists the cloud tracks in that
        // order, with L2 after them.
        cloudTracks << cloudTrackID(i);
    }
    library.playlists = {
        {.id = jazz, .name = "Jazz FM", .trackIDs = {H1, H2, L1, H3, L3}},
        {.id = mix,
         .name = S("  Late   Night \xF0\x9F\x8C\x99 Mix #2 \xE2\xAD\x90\xEF\xB8\x8F "),  // moon, star
         .trackIDs = {L1, L2, L1}},
        {.id = moods, .name = S("\xF0\x9F\x8E\xA7 \xF0\x9F\x8E\xB6"), .trackIDs = {U1}},  // headphones, notes
        {.id = statuses, .name = "Every Status", .trackIDs = cloudTracks + QStringList{L2}},
        {.id = empty, .name = "Empty"},
    };
    // Music's starting sound volume, read by the volume model as 0.4 and expected unchanged after
    // rejected scripts.
    library.volume = 40;
    return library;
}

// Runs each test against smallLibrary() as served by the fixture's simulated app, with the bridge,
// queue and clock the fixture provides.
class MusicRoundTripTest : public RoundTripFixture {
protected:
    MusicRoundTripTest()
        : RoundTripFixture(smallLibrary())
    {
    }

    // The failure of a bridge operation run on the queue, if it failed.
    template <typename Work>
    std::optional<MusicError> failureOf(Work work)
    {
        // An empty result, like a successful one, yields no error; the failure cases then fail on
        // has_value().
        const auto result = onQueue(std::move(work));
        if (!result || result->ok())
            return std::nullopt;
        return result->error();
    }

    // The play at a station's second, in one piece of work as the radio runs it:
    // silence Music, play, jump, fade in with the jump checked amid it. Gives a
    // snapshot taken right after the jump.
    MusicResult<std::optional<PlayerSnapshot>> playAt(const StationSource& source, int index,
                                                      const std::optional<QString>& trackID, double second)
    {
        // Each step returns the first failure's error, so a failed play is never followed by a
        // jump or a fade.
        if (const MusicResult<void> prepared = bridge.prepareFadeIn(); !prepared)
            return prepared.error();
        if (const MusicResult<bool> played = bridge.playTrack(source, index, trackID, {}); !played)
            return played.error();
        if (const MusicResult<void> moved = bridge.setPosition(second); !moved)
            return moved.error();
        // Taken before the fade, so its position is the jump's alone; the player's position read
        // later also includes the time the fade took.
        MusicResult<std::optional<PlayerSnapshot>> snapshot = bridge.playerSnapshot();
        // Pairs the target second with a deadline positionCheckDelay after the current monotonic
        // time, which fadeIn receives to check the jump during the fade.
        const MusicBridge::PositionCheck check{second,
                                               Clock::shared().monotonic() + MusicBridge::positionCheckDelay};
        if (const MusicResult<void> faded = bridge.fadeIn({}, 1.0, check); !faded)
            return faded.error();
        return snapshot;
    }

    std::optional<qint64> keptFadeVolume() const
    {
        // Read from the shared defaults: the volume prepareFadeIn kept, or nullopt once fadeIn or
        // restoreFadeVolume has given it back.
        return Defaults::standard().integerValue(MusicBridge::fadeInVolumeKey);
    }

    // The volumes sent to Music, in order.
    QList<int> volumesSent() const
    {
        // The setVolume script with its final "0" cut off serves as the prefix of every volume
        // script, so the number must end the script: a script for 37 yields 37.
        const QString prefix = MusicScripts::setVolume(0).chopped(1);
        QList<int> out;
        for (const QString& source : music.sources(prefix))
            out << source.mid(prefix.size()).toInt();
        return out;
    }

    int checksSent(const QString& trackID) const
    {
        // Counts exact matches of the play check for this track, so checks for other tracks are
        // not counted.
        return int(music.sources().count(MusicScripts::playCheck(trackID)));
    }
};

// --- The library --------------------------------------------------------------

TEST_F(MusicRoundTripTest, PlaylistsComeInMusicsOrderWithCleanNamesAndTheirCounts)
{
    const auto playlists = onQueue([this] { return bridge.loadPlaylists(); });
    ASSERT_TRUE(playlists && playlists->ok()) << whyNot(playlists);
    // Ids keep their given spelling except mix, which comes back upper-cased; names are trimmed
    // with inner runs of spaces collapsed, and the moods name comes back empty.
    const QList<PlaylistInfo> expected = {
        {jazz, S("Jazz FM"), 5},
        {mix.toUpper(), S("Late Night Mix #2"), 3},  // a repeated track counts twice
        {moods, S(""), 1},
        {statuses, S("Every Status"), 12},
        {empty, S("Empty"), 0},
    };
    EXPECT_EQ(playlists->value(), expected);
}

TEST_F(MusicRoundTripTest, TheAlbumIDHelperAgreesWithHashesWorkedOutElsewhere)
{
    // Worked out separately, so that the helper above is no copy of the bridge.
    EXPECT_EQ(expectedAlbumID(S("Mara Quinn"), S("Harbour Lights")), S("album:fe2ec11eef2d0e20"));
    // Late Night Lounge is a compilation without album artist, so its display artist, and with it
    // the input to its id, is "Various Artists".
    EXPECT_EQ(expectedAlbumID(S("Various Artists"), S("Late Night Lounge")), S("album:e5d5de183d18d84d"));
}

TEST_F(MusicRoundTripTest, AlbumsGroupByDisplayArtistAndSortLikeFinder)
{
    // The id is computed from the same artist and name the album displays, so a wrong display
    // artist also shows up as a wrong id.
    auto album = [](const char* artist, const char* name, int count, const QString& first) {
        return AlbumInfo{expectedAlbumID(S(artist), S(name)), S(name), S(artist), count, first};
    };
    // Sorted by display artist, then name, comparing digit runs by value: "9 Lives" comes before
    // "10 Years", though as text '1' sorts before '9'.
    const QList<AlbumInfo> expected = {
        album("9 Lives", "Nine", 1, G2),  // runs of digits compare by value
        album("10 Years", "Ten", 1, G1),
        album("dj ode", "Night Drive", 1, V1),  // the album artist wins over the compilation flag; case is ignored
        album("Kasper Lind", "Padded", 2, P1),  // trimmed name and artist
        album("Mara Quinn", "Harbour Lights", 3, H1),  // letter case makes no other album
        album("Nia Vale", "Cloud States", int(std::size(cloudCases)), cloudTrackID(0)),
        album("Ruby Sato", "Blue", 1, U1),
        album("Ruby Sato", "Say \"Hi\" \\ Bye", 1, Q1),
        album("Theo Park", "Blue", 1, U2),
        album("Various Artists", "Late Night Lounge", 3, L1),
    };
    // Filled by loadAlbums, keyed by album id, with the album name as stored, which album stations
    // need to find albums whose stored name is untrimmed.
    QHash<QString, QString> tags;
    const auto albums = onQueue([&] { return bridge.loadAlbums(&tags); });
    ASSERT_TRUE(albums && albums->ok()) << whyNot(albums);
    EXPECT_EQ(albums->value(), expected);

    // The tag is the album name as Music stores it on the first track, untrimmed.
    ASSERT_EQ(tags.size(), expected.size());
    // Each tag equals its album's displayed name except Padded's, which keeps the spaces it is
    // stored with.
    for (const AlbumInfo& info : expected)
        EXPECT_EQ(tags.value(info.id), info.name == S("Padded") ? S("  Padded  ") : info.name);
}

// --- Station tracks -----------------------------------------------------------

TEST_F(MusicRoundTripTest, PlaylistSongsKeepTheirPlaceAndUnplayableOnesLengthZero)
{
    const auto details = onQueue([this] { return bridge.playlistDetails(statuses); });
    ASSERT_TRUE(details && details->ok()) << whyNot(details);
    const PlaylistDetails& songs = details->value();
    // One entry per cloud track plus L2, which Every Status lists last.
    ASSERT_EQ(songs.durations.size(), qsizetype(std::size(cloudCases)) + 1);
    for (int i = 0; i < int(std::size(cloudCases)); ++i) {
        SCOPED_TRACE(musicCloudStatusName(cloudCases[i].first).toStdString());
        // An unplayable song is listed with length 0 rather than left out, so indices stay aligned
        // with playlist positions: case 4 gives 0, case 3 gives 103.
        EXPECT_EQ(songs.durations[i], cloudCases[i].second ? 100.0 + i : 0.0);
        EXPECT_EQ(songs.trackIDs[i], cloudTrackID(i));
    }
    EXPECT_EQ(songs.durations.last(), 0.0) << "a switched-off song";
    EXPECT_EQ(songs.names.last(), S("Lounge Two"));

    // A playlist id in lower case reaches the same playlist; an empty one has five empty lists.
    const auto jazzSongs = onQueue([this] { return bridge.stationDetails(StationSource::playlist(jazz.toLower())); });
    // The five lists in order: names, artists, durations, album names and ids, all parallel by
    // playlist position.
    const PlaylistDetails expectedJazz{
        {S("Blue Line"), S("Second Wind"), S("Lounge One"), S("First Light"), S("Lounge Three")},
        {S("Mara Quinn"), S("Mara Quinn feat. Ode"), S("Ada Moreno"), S("mara quinn"), S("Cleo Ray")},
        {200, 150.5, 120, 180, 140},
        {S("Harbour Lights"), S("Harbour Lights"), S("Late Night Lounge"), S("harbour lights"), S("Late Night Lounge")},
        {H1, H2, L1, H3.toUpper(), L3}};
    EXPECT_EQ(jazzSongs->value(), expectedJazz);
    // An empty playlist gives a default-constructed PlaylistDetails, five empty lists, and no
    // error.
    EXPECT_EQ(onQueue([this] { return bridge.playlistDetails(empty); })->value(), PlaylistDetails());
}

TEST_F(MusicRoundTripTest, AlbumStationsListTheirOwnArtistsSongsInDiscAndTrackOrder)
{
    struct Case {
        StationSource source;
        QStringList trackIDs;
        QList<double> durations;
    };
    // Each case gives a station with the ids and durations expected in disc-then-track order; an
    // empty list means no match, which is not an error.
    const Case cases[] = {
        // Both letter cases of the album and its artist; disc 1 before disc 2.
        {StationSource::album(S("Harbour Lights"), S("Mara Quinn")), {H3.toUpper(), H2, H1}, {180, 150.5, 200}},
        {StationSource::album(S("Late Night Lounge"), S("Various Artists")), {L1, L2, L3}, {120, 0, 140}},
        {StationSource::album(S("Blue"), S("ruby sato")), {U1}, {100}},
        {StationSource::album(S("Blue"), S("Theo Park")), {U2}, {101}},
        {StationSource::album(S("Say \"Hi\" \\ Bye"), S("Ruby Sato")), {Q1}, {60}},
        // Music matches names literally: the padded album is found through its tag only.
        {StationSource::album(S("Padded"), S("Kasper Lind"), S("  Padded  ")), {P2, P1}, {190, 210}},
        {StationSource::album(S("Padded"), S("Kasper Lind")), {}, {}},
        {StationSource::album(S("Harbour Lights"), S("Somebody Else")), {}, {}},
    };
    for (const Case& c : cases) {
        // Every case here is an album source, so asAlbum() is dereferenced without a check.
        const StationSource::Album& album = *c.source.asAlbum();
        SCOPED_TRACE(QString(album.queryName() + S(" by ") + album.artist).toStdString());
        const auto details = onQueue([&] { return bridge.stationDetails(c.source); });
        ASSERT_TRUE(details && details->ok()) << whyNot(details);
        EXPECT_EQ(details->value().trackIDs, c.trackIDs);
        EXPECT_EQ(details->value().durations, c.durations);
        // The names list must be as long as the ids, keeping the lists parallel.
        EXPECT_EQ(details->value().names.size(), c.trackIDs.size());
    }
}

TEST_F(MusicRoundTripTest, EveryAlbumStationListsAsManySongsAsTheAlbumCounted)
{
    QHash<QString, QString> tags;
    const auto albums = onQueue([&] { return bridge.loadAlbums(&tags); });
    ASSERT_TRUE(albums && albums->ok()) << whyNot(albums);
    for (const AlbumInfo& album : albums->value()) {
        SCOPED_TRACE(album.name.toStdString());
        // Name and artist are as loadAlbums displays them, and the tag supplies the stored name;
        // without it the padded album would list nothing.
        const StationSource source = StationSource::album(album.name, album.artist, tags.value(album.id));
        const auto details = onQueue([&] { return bridge.stationDetails(source); });
        ASSERT_TRUE(details && details->ok()) << whyNot(details);
        // The station must list exactly as many songs as the album counted, and include the
        // album's first track.
        EXPECT_EQ(details->value().trackIDs.size(), album.count);
        EXPECT_TRUE(details->value().trackIDs.contains(album.firstTrack));
    }
}

TEST_F(MusicRoundTripTest, EachListedSongIsTheTrackItsReferencePlays)
{
    const StationSource stations[] = {
        StationSource::playlist(jazz),
        StationSource::playlist(mix),
        StationSource::album(S("Harbour Lights"), S("Mara Quinn")),
        StationSource::album(S("Padded"), S("Kasper Lind"), S("  Padded  ")),
    };
    for (const StationSource& station : stations) {
        const auto details = onQueue([&] { return bridge.stationDetails(station); });
        ASSERT_TRUE(details && details->ok()) << whyNot(details);
        const QStringList ids = details->value().trackIDs;
        ASSERT_FALSE(ids.isEmpty());
        for (int i = 0; i < ids.size(); ++i) {
            SCOPED_TRACE(MusicBridge::trackReference(station, i + 1, ids[i]).toStdString());
            // Album stations name their tracks by id; give it in lower case, as a user's file might.
            const auto played = onQueue([&] { return bridge.playTrack(station, i + 1, ids[i].toLower(), {}); });
            ASSERT_TRUE(played && played->ok()) << whyNot(played);
            const SimulatedMusicApp::PlayerStatus player = app.player();
            // The simulated app must end up on the very track the details listed at that position.
            EXPECT_EQ(player.trackID, ids[i]);
            if (const StationSource::Playlist* playlist = station.asPlaylist()) {
                // Music reports playlist ids upper-cased, so mix, given in lower case, is compared
                // upper-cased.
                EXPECT_EQ(player.playlistID, playlist->id.toUpper());
                EXPECT_EQ(player.index, i + 1);
            } else {
                EXPECT_EQ(player.playlistID, QString()) << "an album plays from the library";
            }
        }
    }
}

// --- What Music plays ---------------------------------------------------------

TEST_F(MusicRoundTripTest, SnapshotAndNowPlayingFollowThePlayer)
{
    const auto stoppedSnapshot = onQueue([this] { return bridge.playerSnapshot(); });
    // With nothing playing, the snapshot is nullopt and now-playing has an empty name and artist
    // with the state text "stopped".
    EXPECT_EQ(stoppedSnapshot->value(), std::nullopt);
    EXPECT_EQ(onQueue([this] { return bridge.musicNowPlaying(); })->value(), (NowPlaying{{}, {}, S("stopped")}));

    // The user picks the third song of a playlist in Music's own window.
    ASSERT_TRUE(app.userPlays(jazz, 3));
    // Ten virtual seconds of playback, so the snapshot reads position 10.0 and carries the clock's
    // current time.
    time.advance(10);
    const auto snapshot = onQueue([this] { return bridge.playerSnapshot(); });
    // Index 3 is the position the user picked in jazz, which holds L1.
    EXPECT_EQ(snapshot->value(), (PlayerSnapshot{3, 10.0, S("Lounge One"), L1, time.now()}));
    EXPECT_EQ(onQueue([this] { return bridge.musicNowPlaying(); })->value(),
              (NowPlaying{S("Lounge One"), S("Ada Moreno"), S("playing")}));

    app.userPauses();
    time.advance(5);
    EXPECT_EQ(onQueue([this] { return bridge.musicNowPlaying(); })->value(),
              (NowPlaying{S("Lounge One"), S("Ada Moreno"), S("paused")}));
    const auto paused = onQueue([this] { return bridge.playerSnapshot(); });
    ASSERT_TRUE(paused->value().has_value());
    EXPECT_EQ(paused->value()->index, 3);
    // Five more seconds passed while paused, yet the position stays at 10.0.
    EXPECT_EQ(paused->value()->position, 10.0);
}

TEST_F(MusicRoundTripTest, APlayAtASecondPlaysThatTrackFromItsStationAndFadesIn)
{
    // A fractional second, so the jump is checked to keep the fraction rather than round it.
    const double second = 95.4;
    struct Case {
        StationSource source;
        int index;
        std::optional<QString> trackID;
        QString playing;
        QString playlist;
        int musicIndex;  // in the container Music plays from
        PlayerNotice notice;
    };
    // For an album the play comes from the library, so the playlist id is empty and 3 is H3's
    // place among the library's tracks, not its place in the album.
    const Case cases[] = {
        {StationSource::playlist(jazz), 2, std::nullopt, H2, jazz, 2,
         {S("Second Wind"), S("Mara Quinn feat. Ode"), S("Playing")}},
        // The repeated track at its second place in the playlist, by a lower-case playlist id.
        {StationSource::playlist(mix), 3, L1, L1, mix.toUpper(), 3, {S("Lounge One"), S("Ada Moreno"), S("Playing")}},
        {StationSource::album(S("Harbour Lights"), S("Mara Quinn")), 1, H3, H3.toUpper(), QString(), 3,
         {S("First Light"), S("mara quinn"), S("Playing")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(MusicBridge::trackReference(c.source, c.index, c.trackID).toStdString());
        // Each case starts stopped at volume 64 with shuffle and repeat-one on, so playAt is seen
        // to turn both off and fade back to 64.
        app.userStops();
        app.setSoundVolume(64);
        app.setShuffleEnabled(true);
        app.setSongRepeat(SimulatedMusicApp::SongRepeat::One);
        time.advance(0);
        // Cleared after the settling advance, so notices and sent scripts hold only what this play
        // caused.
        notices.clear();
        music.clear();
        const double start = time.monotonic();

        const auto jumped = onQueue([&] { return playAt(c.source, c.index, c.trackID, second); }, 5);
        ASSERT_TRUE(jumped && jumped->ok()) << whyNot(jumped);
        ASSERT_TRUE(jumped->value().has_value());
        EXPECT_EQ(jumped->value()->trackID, c.playing);
        EXPECT_EQ(jumped->value()->index, c.musicIndex);
        EXPECT_NEAR(jumped->value()->position, second, 1e-6) << "the jump waits for nothing in Music";

        const SimulatedMusicApp::PlayerStatus player = app.player();
        EXPECT_EQ(player.state, SimulatedMusicApp::PlayerState::Playing);
        EXPECT_EQ(player.trackID, c.playing);
        EXPECT_EQ(player.playlistID, c.playlist);
        EXPECT_EQ(player.index, c.musicIndex);
        // Music keeps playing through the fade, so its position is the jump target plus the
        // virtual time elapsed since start.
        EXPECT_NEAR(player.position, second + (time.monotonic() - start), 1e-6);
        EXPECT_FALSE(app.shuffleEnabled());
        EXPECT_EQ(app.songRepeat(), SimulatedMusicApp::SongRepeat::Off);
        EXPECT_EQ(notices, std::vector<PlayerNotice>{c.notice});
        // Faded in to the user's volume, and nothing kept any more.
        EXPECT_EQ(app.soundVolume(), 64);
        EXPECT_EQ(keptFadeVolume(), std::nullopt);
        // value(0, -1) gives -1 when no volume was sent, so an empty list fails here too.
        EXPECT_EQ(volumesSent().value(0, -1), 0) << "Music silenced first";
    }
}

TEST_F(MusicRoundTripTest, APlayNoLongerWantedStopsAskingMusic)
{
    app.setStartDelay(2);  // Music takes its time, and the radio moves on meanwhile
    const double start = time.monotonic();
    // The play goes stale 0.52 s in, long before the 2 s start delay ends.
    const double movedOn = start + 0.52;
    std::atomic<bool> positioned = false;
    const auto played = onQueue(
        [&]() -> MusicResult<bool> {
            // The callback reports whether the play is still wanted; once it returns false, the
            // bridge stops waiting and playTrack answers false.
            const MusicResult<bool> result = bridge.playTrack(StationSource::playlist(jazz), 1, std::nullopt,
                                                              [&] { return Clock::shared().monotonic() < movedOn; });
            // The jump follows only a play that was confirmed and still wanted, so positioned
            // stays false here.
            if (result && *result)
                positioned = bridge.setPosition(30).ok();
            return result;
        },
        10);
    ASSERT_TRUE(played && played->ok()) << whyNot(played);
    EXPECT_FALSE(played->value());
    EXPECT_FALSE(positioned);
    // Checks at 0, 0.05, up to 0.50 s make 11; the next, at 0.55 s, would come after movedOn.
    EXPECT_EQ(checksSent(H1), 11) << "a check every 0.05 s until the play went stale";
    for (const FakeScriptHost::Sent& sent : music.sent())
        EXPECT_LT(sent.at, movedOn) << sent.source.toStdString();
    // The one play script plus its eleven checks, and nothing after the play went stale.
    EXPECT_EQ(music.sent().size(), 1 + 11);
}

TEST_F(MusicRoundTripTest, ATrackThatRefusesToPlayIsWaitedForTwelveSeconds)
{
    app.setRefusesToPlay(H1);
    const auto played = startOnQueue(
        [this] { return bridge.playTrack(StationSource::playlist(jazz), 1, std::nullopt, [] { return true; }); },
        11.9);
    // At 11.9 virtual seconds the bridge is still waiting; the next 0.2 s passes the twelve-second
    // limit.
    EXPECT_FALSE(played->has_value()) << "still waiting for Music";
    time.advance(0.2);
    ASSERT_TRUE(played->has_value());
    ASSERT_TRUE(played->value().ok());
    // The wait running out is no failure: the answer is only whether the play is still wanted.
    EXPECT_TRUE(played->value().value());
    // Twelve seconds of checks every 0.05 s gives about 240; the tolerance of one allows for where
    // the first and last check fall.
    EXPECT_NEAR(checksSent(H1), 240, 1);
    // The refused track never starts, so the player stays stopped even though playTrack answered
    // true.
    EXPECT_EQ(app.player().state, SimulatedMusicApp::PlayerState::Stopped);
}

TEST_F(MusicRoundTripTest, ASlowStartStillEndsPlaying)
{
    app.setStartDelay(1.5);
    std::atomic<double> confirmedAt = -1;
    const auto played = onQueue(
        [&] {
            MusicResult<bool> result = bridge.playTrack(StationSource::album(S("Blue"), S("Theo Park")), 1, U2, {});
            confirmedAt = Clock::shared().monotonic();
            return result;
        },
        3);
    ASSERT_TRUE(played && played->ok()) << whyNot(played);
    EXPECT_TRUE(played->value());
    // Confirmation comes at the first check after the 1.5 s start delay, within one 0.05 s check
    // interval.
    EXPECT_GE(confirmedAt, 1.5 - 1e-9);
    EXPECT_LT(confirmedAt, 1.55 + 1e-9);
    EXPECT_EQ(app.player().state, SimulatedMusicApp::PlayerState::Playing);
    EXPECT_EQ(app.player().trackID, U2);
    EXPECT_EQ(notices, (std::vector<PlayerNotice>{{S("Blue Two"), S("Theo Park"), S("Playing")}}));
}

// --- Volume and the fade --------------------------------------------------------

TEST_F(MusicRoundTripTest, VolumeCommandsReachMusicClamped)
{
    // Pairs of asked and expected volume: values above 100 become 100 and values below 0 become 0,
    // so 130 gives 100 and -5 gives 0.
    const std::pair<qint64, int> cases[] = {{37, 37}, {130, 100}, {-5, 0}, {100, 100}, {0, 0}};
    for (const auto& [asked, kept] : cases) {
        ASSERT_TRUE(onQueue([&] { return bridge.setVolume(asked); })->ok());
        EXPECT_EQ(app.soundVolume(), kept) << asked;
        EXPECT_EQ(onQueue([this] { return bridge.soundVolume(); })->value(), kept);
        // With no fade under way, Music's sound volume and the user's volume agree.
        EXPECT_EQ(onQueue([this] { return bridge.userVolume(); })->value(), kept);
    }
}

TEST_F(MusicRoundTripTest, AFadeSilencesMusicThenBringsTheKeptVolumeBack)
{
    app.setSoundVolume(64);
    ASSERT_TRUE(onQueue([this] { return bridge.prepareFadeIn(); })->ok());
    EXPECT_EQ(app.soundVolume(), 0);
    EXPECT_EQ(keptFadeVolume(), 64);
    // While Music is silenced, userVolume reports the kept 64, not Music's 0.
    EXPECT_EQ(onQueue([this] { return bridge.userVolume(); })->value(), 64);

    music.clear();
    ASSERT_TRUE(onQueue([this] { return bridge.fadeIn([] { return true; }, 1.0); }, 2)->ok());
    EXPECT_EQ(app.soundVolume(), 64);
    EXPECT_EQ(keptFadeVolume(), std::nullopt);
    const QList<int> steps = volumesSent();
    // This fade sends twenty volume steps, none lower than the one before, ending at the kept
    // volume.
    ASSERT_EQ(steps.size(), 20);
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
    EXPECT_EQ(steps.last(), 64);

    // Music at 0 has nothing to fade back to.
    app.setSoundVolume(0);
    music.clear();
    ASSERT_TRUE(onQueue([this] { return bridge.prepareFadeIn(); })->ok());
    // With Music already at 0, prepareFadeIn keeps nothing and sends no volume script.
    EXPECT_EQ(keptFadeVolume(), std::nullopt);
    EXPECT_TRUE(volumesSent().isEmpty());
}

TEST_F(MusicRoundTripTest, AStaleFadeKeepsTheUsersVolumeUntilARestoreGivesItBack)
{
    app.setSoundVolume(64);
    // The fade goes stale 0.5 s in, so it stops at whatever step it had reached.
    const double movedOn = time.monotonic() + 0.5;
    const auto faded = onQueue(
        [&]() -> MusicResult<void> {
            if (const MusicResult<void> prepared = bridge.prepareFadeIn(); !prepared)
                return prepared;
            return bridge.fadeIn([&] { return Clock::shared().monotonic() < movedOn; }, 1.0);
        },
        2);
    ASSERT_TRUE(faded && faded->ok()) << whyNot(faded);
    const int cutAt = app.soundVolume();
    // The step the fade stopped at lies strictly between silence and the user's 64, while the kept
    // volume stays.
    EXPECT_GT(cutAt, 0);
    EXPECT_LT(cutAt, 64);
    EXPECT_EQ(keptFadeVolume(), 64);

    // The volume model shows the user's volume, not the step the fade stopped at.
    MusicVolume volume{bridge};
    volume.refresh();
    time.advance(0);
    // Level is the volume as a fraction of 100, so the kept 64 reads as 0.64.
    EXPECT_EQ(volume.level(), 0.64);

    // Preparing again keeps the user's volume, not the lowered one.
    ASSERT_TRUE(onQueue([this] { return bridge.prepareFadeIn(); })->ok());
    // A second prepare must not overwrite the kept 64 with Music's lowered volume.
    EXPECT_EQ(keptFadeVolume(), 64);
    EXPECT_EQ(app.soundVolume(), 0);

    // restoreFadeVolume's outcome is not examined; the lambda returns a MusicResult<bool> of its
    // own, as onQueue expects a result from the work.
    onQueue([this] {
        bridge.restoreFadeVolume();
        return MusicResult<bool>(true);
    });
    EXPECT_EQ(app.soundVolume(), 64);
    EXPECT_EQ(keptFadeVolume(), std::nullopt);
}

TEST_F(MusicRoundTripTest, TheVolumeModelReadsMusicAndSendsOnlyTheNewestWhileBusy)
{
    MusicVolume volume{bridge};
    volume.refresh();
    time.advance(0);
    EXPECT_TRUE(volume.known());
    // The library's starting volume 40 reads as 0.4.
    EXPECT_EQ(volume.level(), 0.4);

    music.clear();
    // Nine levels in quick succession: the first is sent at once, and of the rest only the newest,
    // 90, is sent once the first has finished.
    for (int i = 1; i <= 9; ++i)
        volume.setLevel(i / 10.0);
    time.advance(1);
    EXPECT_EQ(app.soundVolume(), 90);
    EXPECT_EQ(volumesSent(), (QList<int>{10, 90}));

    // Once the user let go, a refresh reads what Music has (set in Music's own window here).
    app.setSoundVolume(25);
    time.advance(1);
    volume.refresh();
    time.advance(0);
    // The 25 set in Music's own window reads as 0.25 after the refresh.
    EXPECT_EQ(volume.level(), 0.25);

    // With Music quit, a refresh asks nothing, so it does not start Music either.
    app.setRunning(false);
    music.clear();
    volume.refresh();
    time.advance(1);
    EXPECT_TRUE(music.sent().isEmpty());
    EXPECT_FALSE(app.isRunning());
    // With Music quit, refresh sends no script, Music stays quit and the level keeps its last
    // value.
    EXPECT_EQ(volume.level(), 0.25);
}

// --- Artwork ------------------------------------------------------------------

TEST_F(MusicRoundTripTest, TrackArtworkKeepsTrackOrderAndMissingArtworkAddsNothing)
{
    using Tracks = QList<MusicBridge::ArtworkTrack>;
    struct Case {
        StationSource source;
        Tracks tracks;
        QList<QColor> colours;
    };
    // Jazz positions 1 to 5 hold H1 (red), H2 (none), L1 (blue), H3 (green) and L3 (undecodable),
    // and 9 is past the end, giving red, blue, green.
    const Case cases[] = {
        // No artwork on track 2, artwork that does not decode on track 5, no track 9.
        {StationSource::playlist(jazz), Tracks{{1, {}}, {2, {}}, {3, {}}, {4, {}}, {5, {}}, {9, {}}},
         {red, blue, green}},
        {StationSource::album(S("Harbour Lights"), S("Mara Quinn")),
         Tracks{{1, H3}, {2, H2}, {3, H1}, {4, std::nullopt}},
         {green, red}},
        {StationSource::playlist(empty), Tracks{{1, {}}}, {}},
    };
    for (const Case& c : cases) {
        const auto images = onQueue([&] { return bridge.trackArtwork(c.source, c.tracks); });
        ASSERT_TRUE(images && images->ok()) << whyNot(images);
        QList<QColor> colours;
        for (const QImage& image : images->value())
            colours << image.pixelColor(0, 0);
        EXPECT_EQ(colours, c.colours);
    }
}

TEST_F(MusicRoundTripTest, ArtworkByTrackIDHoldsOnlyTheIDsWithImages)
{
    const auto images = onQueue([this] {
        // H3 as given, H1 written with dashes, an empty id, a lone dash, an unknown id and L3 with
        // undecodable artwork; only H3 and H1 have images.
        return bridge.artworkByTrackID({H3, H2, S("0000-0000-0000-0A01"), S(""), S("-"), S("FFFFFFFFFFFFFFFF"), L3});
    });
    ASSERT_TRUE(images && images->ok()) << whyNot(images);
    const QHash<QString, QImage>& byID = images->value();
    // Keyed by the ids as given, cleaned to their digits.
    EXPECT_EQ(QSet<QString>(byID.keyBegin(), byID.keyEnd()), (QSet<QString>{H3, H1}));
    EXPECT_EQ(byID.value(H3).pixelColor(0, 0), green);
    EXPECT_EQ(byID.value(H1).pixelColor(0, 0), red);
}

// --- Failures -----------------------------------------------------------------

TEST_F(MusicRoundTripTest, MusicsFailuresReachTheCallerWithTheirCodeAndMessage)
{
    // Each case sets up one fault in the app, makes one call, and expects Music's error code and
    // part of its message.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::function<std::optional<MusicError>()> call;
        int code;
        QString message;  // contained in the error's message
    };
    const Case cases[] = {
        {"automation not allowed", [this] { app.setAutomationAllowed(false); },
         [this] { return failureOf([this] { return bridge.loadAlbums(); }); }, -1743,
         S("Not authorized to send Apple events to Music.")},
        {"Music cannot start",
         [this] {
             app.setRunning(false);
             app.setCanStart(false);
         },
         [this] { return failureOf([this] { return bridge.musicNowPlaying(); }); }, -600,
         S("Application isn’t running.")},
        {"an unknown playlist", [] {},
         [this] { return failureOf([this] { return bridge.playlistDetails(S("FFFFFFFFFFFFFFFF")); }); }, -1728,
         S("Can’t get")},
        {"a position past the playlist's end", [] {},
         [this] { return failureOf([this] { return bridge.playTrack(StationSource::playlist(jazz), 6, {}, {}); }); },
         -1728, S("Can’t get")},
        {"position 0", [] {},
         [this] { return failureOf([this] { return bridge.playTrack(StationSource::playlist(jazz), 0, {}, {}); }); },
         -1728, S("Can’t get")},
        {"an album track without an id", [] {},
         [this] {
             return failureOf([this] {
                 return bridge.playTrack(StationSource::album(S("Blue"), S("Ruby Sato")), 1, std::nullopt, {});
             });
         },
         -1728, S("Can’t get")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        // Cleared after arrange, so the count of sent scripts covers the failing call alone.
        music.clear();
        const std::optional<MusicError> error = c.call();
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->code, c.code);
        EXPECT_TRUE(error->message.contains(c.message)) << error->message.toStdString();
        EXPECT_EQ(music.sent().size(), 1) << "one script, and no check after a failed play";
        EXPECT_EQ(app.player().state, SimulatedMusicApp::PlayerState::Stopped);
        // Reset after each case; running is not reset, so Music stays quit until a later script
        // starts it, which the final check relies on.
        app.setAutomationAllowed(true);
        app.setCanStart(true);
    }
    EXPECT_TRUE(onQueue([this] { return bridge.loadPlaylists(); })->ok()) << "Music starts again when it can";
}

TEST_F(MusicRoundTripTest, AScriptMusicDoesNotKnowFailsAndChangesNothing)
{
    // Each text differs from a script the bridge sends by one small change: the form of a number,
    // a trailing newline, spacing, line endings or the application named.
    const QString nearMisses[] = {
        MusicScripts::setVolume(7).replace(S("to 7"), S("to 7.0")),
        MusicScripts::setVolume(7) + QLatin1Char('\n'),
        MusicScripts::playTrack(MusicBridge::trackReference(StationSource::playlist(jazz), 1))
            .replace(S("off      --"), S("off --")),
        MusicScripts::positionCheck(30).replace(S(" - 2)"), S(" - 2.0)")),
        QString(MusicScripts::loadPlaylists).replace(QLatin1Char('\n'), S("\r\n")),
        QString(MusicScripts::pause).replace(S("Music"), S("iTunes")),
    };
    for (const QString& text : nearMisses) {
        SCOPED_TRACE(text.toStdString());
        const auto result = onQueue([&] { return bridge.runScript(text); });
        ASSERT_TRUE(result.has_value());
        ASSERT_FALSE(result->ok());
        EXPECT_EQ(result->error().code, -2741);
        EXPECT_FALSE(result->error().message.isEmpty());
    }
    // The rejected scripts leave the volume at 40, the player stopped and no notices posted.
    EXPECT_EQ(app.soundVolume(), 40);
    EXPECT_EQ(app.player().state, SimulatedMusicApp::PlayerState::Stopped);
    EXPECT_TRUE(notices.empty());
}

// --- The radio's own scripts ----------------------------------------------------

TEST_F(MusicRoundTripTest, TheRadiosScriptsPauseCountAndFetchTheCurrentArtwork)
{
    // The reply is an empty text when nothing plays or the track has no artwork, and image bytes
    // otherwise.
    auto currentArtwork = [this] {
        return onQueue([this] { return bridge.runScript(MusicScripts::nowPlayingArtwork); })->value();
    };
    EXPECT_EQ(currentArtwork(), Descriptor::text(QString())) << "nothing plays";

    const auto count = onQueue([this] { return bridge.runScript(MusicScripts::trackCount); });
    // The track-count script answers with the library's number of tracks, read through
    // MusicReply::integerOf.
    EXPECT_EQ(MusicReply::integerOf(count->value()), app.library().tracks.size());

    ASSERT_TRUE(app.userPlays(jazz, 1));
    // value_or gives an empty array when the reply holds no data, so a missing image fails the
    // colour comparison instead of breaking the test.
    EXPECT_EQ(QImage::fromData(currentArtwork().dataValue().value_or(QByteArray())).pixelColor(0, 0), red);
    ASSERT_TRUE(onQueue([this] { return bridge.runScript(MusicScripts::pause); })->ok());
    EXPECT_EQ(app.player().state, SimulatedMusicApp::PlayerState::Paused);
    // Pausing through a script posts a Paused notice for the current track.
    EXPECT_EQ(notices.back(), (PlayerNotice{S("Blue Line"), S("Mara Quinn"), S("Paused")}));

    ASSERT_TRUE(app.userPlays(jazz, 2));
    EXPECT_EQ(currentArtwork(), Descriptor::text(QString())) << "a track without artwork";
}

// --- A library file -------------------------------------------------------------

// The library as the app finds it through MIVARO_MUSIC_LIBRARY.
MusicLibrary libraryFromFile()
{
    // The variable's previous value is saved and put back afterwards so other tests see it
    // unchanged; a null value means it was unset.
    const QByteArray before = qgetenv("MIVARO_MUSIC_LIBRARY");
    qputenv("MIVARO_MUSIC_LIBRARY", testDataPath(QStringLiteral("music/small-library.json")).toUtf8());
    MusicLibrary library = musicLibraryForPath(MusicLibrarySource::fromEnvironment().file);
    if (before.isNull())
        qunsetenv("MIVARO_MUSIC_LIBRARY");
    else
        qputenv("MIVARO_MUSIC_LIBRARY", before);
    return library;
}

class LibraryFileRoundTripTest : public RoundTripFixture {
protected:
    LibraryFileRoundTripTest()
        : RoundTripFixture(libraryFromFile())
    {
    }
};

TEST_F(LibraryFileRoundTripTest, ItsAlbumsKeepTheirIDsAndItsCoversDecodeThroughTheBridge)
{
    // Six tracks show that the file loaded, before any later check depends on its contents.
    ASSERT_EQ(app.library().tracks.size(), 6) << "the file did not load";
    QHash<QString, QString> tags;
    const auto albums = onQueue([&] { return bridge.loadAlbums(&tags); });
    ASSERT_TRUE(albums && albums->ok()) << whyNot(albums);
    // Ids worked out separately from the album id's definition.
    const QList<AlbumInfo> expected = {
        {S("album:0fd6da3e3a1cf032"), S("Dusk"), S("Ines Park"), 1, S("00000000000001AE")},
        {S("album:c0a7b18dfa414425"), S("Seaside"), S("Ines Park"), 1, S("00000000000001AF")},
        {S("album:371990cc1d47b3aa"), S("Seaside"), S("Ola Berg"), 2, S("00000000000001AA")},
        {S("album:ae5ef7bb51080534"), S("Summer Mix"), S("Various Artists"), 2, S("00000000000001AC")},
    };
    EXPECT_EQ(albums->value(), expected);
    // The tag keeps the stored name with its spaces, while the displayed name is trimmed.
    EXPECT_EQ(tags.value(S("album:0fd6da3e3a1cf032")), S(" Dusk "));

    const auto playlists = onQueue([this] { return bridge.loadPlaylists(); });
    EXPECT_EQ(playlists->value(), (QList<PlaylistInfo>{{S("00000000000002AA"), S("Morning Radio"), 4}}));
    // Given in lower case, the id still reaches "00000000000002AA".
    const StationSource morning = StationSource::playlist(S("00000000000002aa"));
    const auto details = onQueue([&] { return bridge.stationDetails(morning); });
    // An error state and a switched-off song cannot play.
    EXPECT_EQ(details->value().durations, (QList<double>{0, 201.5, 0, 240}));

    // Covers come from the files beside the library; a missing file is no artwork.
    const auto images = onQueue([&] { return bridge.trackArtwork(morning, {{1, {}}, {2, {}}, {3, {}}, {4, {}}}); });
    // Two of the four tracks have covers that decode; the missing file adds no entry, so the list
    // is shorter rather than padded.
    ASSERT_EQ(images->value().size(), 2);
    EXPECT_EQ(images->value()[0].pixelColor(0, 0), QColor(0x20, 0x90, 0x90));
    EXPECT_EQ(images->value()[1].pixelColor(0, 0), QColor(0xE0, 0x60, 0x40));
}

} // namespace music_round_trip_test
