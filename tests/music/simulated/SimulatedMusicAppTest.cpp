/*
 * Drives SimulatedMusicApp with the script texts from ScriptTexts.h and checks replies, error
 * numbers and messages, player state, and the player notifications it posts. The fixture installs
 * a VirtualTime clock and records each MusicPlayerInfo notification with its name, state and
 * virtual time. run() sends a script through a MusicQueue and advances the clock so the outcome
 * comes back. The tests cover library reads, playback moving on over virtual time, pause and seek,
 * artwork, AirPlay, rejected near-miss texts, consent and start failures, and a library loaded on
 * its own thread; two standalone tests cover clock replacement and the install helper.
 */
#include "ScriptTexts.h"

#include "music/MusicPlayerInfo.h"
#include "music/MusicQueue.h"
#include "music/simulated/SimulatedMusic.h"
#include "music/simulated/SimulatedMusicApp.h"
#include "music/simulated/SimulatedMusicKitLibrary.h"
#include "platform/process/NotificationCenter.h"
#include "platform/time/VirtualTime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <optional>
#include <thread>
#include <vector>

// Readable failures: a reply as AppleScript would print it.
static void PrintTo(const Descriptor& value, std::ostream* out)
{
    // Prints recursively, so nested list replies show in full in gtest failure messages.
    switch (value.type()) {
    case Descriptor::Type::None: *out << "nothing"; break;
    case Descriptor::Type::Text: *out << '"' << value.stringValue()->toStdString() << '"'; break;
    case Descriptor::Type::Integer: *out << *value.int32Value(); break;
    case Descriptor::Type::Real: *out << "real " << *value.doubleValue(); break;
    case Descriptor::Type::Boolean: *out << (*value.booleanValue() ? "true" : "false"); break;
    case Descriptor::Type::Enumeration: {
        // Prints the four bytes from most to least significant, so the code built from "kPur"
        // prints as «kPur».
        const quint32 code = *value.enumCodeValue();
        *out << "«" << char(code >> 24) << char(code >> 16) << char(code >> 8) << char(code) << "»";
        break;
    }
    case Descriptor::Type::Data: *out << "data(" << value.dataValue()->toStdString() << ")"; break;
    case Descriptor::Type::List:
        *out << '{';
        // Items are numbered from 1, as in AppleScript.
        for (int i = 1; i <= value.numberOfItems(); ++i) {
            if (i > 1)
                *out << ", ";
            PrintTo(*value.item(i), out);
        }
        *out << '}';
        break;
    }
}

namespace simulated_music_app_test {

using State = SimulatedMusicApp::PlayerState;

// Persistent IDs: the A IDs are tracks and the B IDs playlists. Tests also pass lowercase copies
// to show that IDs match regardless of case.
const QString A01 = QStringLiteral("0000000000000A01");
const QString A02 = QStringLiteral("0000000000000A02");
const QString A03 = QStringLiteral("0000000000000A03");
const QString A04 = QStringLiteral("0000000000000A04");
const QString A05 = QStringLiteral("0000000000000A05");
const QString B1 = QStringLiteral("00000000000000B1");
const QString B2 = QStringLiteral("00000000000000B2");
const QByteArray artA01("png bytes of Blue Line");
const QByteArray artA04("png bytes of Lounge One");
// An AirPlay name holding both a quote and a backslash, to exercise the escaping in
// texts::airPlay.
const QString denName = QStringLiteral("Den \"A\\B\"");

// One-letter builders so that expected replies read like AppleScript lists.
Descriptor T(const QString& text) { return Descriptor::text(text); }
Descriptor I(qint32 value) { return Descriptor::integer(value); }
Descriptor R(double value) { return Descriptor::real(value); }
Descriptor B(bool value) { return Descriptor::boolean(value); }
// Takes a four-character literal plus its terminator, hence the array size of 5.
Descriptor E(const char (&code)[5]) { return Descriptor::enumeration(Descriptor::fourCharCode(code)); }
Descriptor D(const QByteArray& bytes) { return Descriptor::data(bytes); }
Descriptor L(const QList<Descriptor>& items) { return Descriptor::list(items); }

// Five tracks: two of an album, a switched-off one whose album differs only in
// letter case, a compilation track, and one with quotes in its album name.
MusicLibrary fixtureLibrary()
{
    MusicLibrary library;
    // Track order matters: a track's index when played from the library is its position here, so
    // A04 is 4.
    library.tracks = {
        {.id = A01, .name = "Blue Line", .artist = "Mara Quinn", .album = "Harbour", .albumArtist = "Mara Quinn",
         .duration = 200.0, .cloudStatus = MusicCloudStatus::Matched, .disc = 1, .number = 1, .artwork = artA01},
        {.id = A02, .name = "Second Wind", .artist = "Mara Quinn", .album = "Harbour", .albumArtist = "Mara Quinn",
         .duration = 150.5, .cloudStatus = MusicCloudStatus::Purchased, .disc = 1, .number = 2},
        {.id = A03, .name = "Off Switch", .artist = "Kasper Lind", .album = "harbour", .duration = 90.0,
         .enabled = false, .cloudStatus = MusicCloudStatus::Ineligible},
        {.id = A04, .name = "Lounge One", .artist = "Ada Moreno", .album = "Late Night Lounge", .compilation = true,
         .duration = 120.0, .cloudStatus = MusicCloudStatus::Uploaded, .artwork = artA04},
        {.id = A05, .name = "Quoted", .artist = "Ruby Sato", .album = "Say \"Hi\" \\ Bye", .duration = 60.0,
         .cloudStatus = MusicCloudStatus::Error, .disc = 2, .number = 7},
    };
    // B1 holds A02, A01 and A04 in that order, so its track 1 is Second Wind. B2 is empty and is
    // used for references that must fail.
    library.playlists = {
        {.id = B1, .name = "Jazz FM", .trackIDs = {A02, A01, A04}},
        {.id = B2, .name = "Empty"},
    };
    // Garage is unavailable and Display does not support audio, so listAirPlay shows only the
    // other three.
    library.airPlay = {
        {.name = "Computer", .kind = "computer", .selected = true},
        {.name = "Kitchen", .kind = "HomePod"},
        {.name = "Garage", .kind = "HomePod", .available = false},
        {.name = denName, .kind = "Bluetooth device"},
        {.name = "Display", .kind = "AirPlay device", .supportsAudio = false},
    };
    library.volume = 40;
    return library;
}

// One recorded player notification: the track name, the Player State text and the virtual time it
// arrived.
struct Notice {
    QString name;
    QString state;
    double at;
    bool operator==(const Notice&) const = default;
};

void PrintTo(const Notice& notice, std::ostream* out)
{
    *out << notice.state.toStdString() << " '" << notice.name.toStdString() << "' @" << notice.at;
}

class SimulatedMusicAppTest : public ::testing::Test {
protected:
    SimulatedMusicAppTest()
    {
        // Installs the virtual clock and records every MusicPlayerInfo notification together with
        // the clock's monotonic time.
        time.install();
        NotificationCenter::shared().observe(MusicPlayerInfo::notificationName, &context,
                                             [this](const QVariantMap& info) {
                                                 notices.push_back({info.value(QStringLiteral("Name")).toString(),
                                                                    info.value(QStringLiteral("Player State")).toString(),
                                                                    time.monotonic()});
                                             });
    }

    // A script as the bridge runs it: on the Music queue, the reply back on the main
    // thread once the clock has moved on by `seconds`.
    ScriptOutcome run(const QString& text, double seconds = 0)
    {
        std::optional<ScriptOutcome> outcome;
        // queue.run executes app.run for the Music queue and hands the outcome to the callback.
        // Advancing the clock lets it arrive; if it has not arrived afterwards, the expectation
        // below fails.
        queue.run(MusicQueue::Priority::Normal, &context, [this, text] { return app.run(text); },
                  [&outcome](ScriptOutcome result) { outcome = std::move(result); });
        time.advance(seconds);
        EXPECT_TRUE(outcome) << "the script did not finish";
        // An empty outcome lets the test carry on after that failure instead of throwing.
        return outcome.value_or(ScriptOutcome{});
    }

    Descriptor reply(const QString& text)
    {
        // For scripts expected to succeed: prints the error message on failure and returns the
        // reply either way.
        const ScriptOutcome outcome = run(text);
        EXPECT_FALSE(outcome.failed()) << outcome.error->message.value_or(QString()).toStdString();
        return outcome.reply;
    }

    VirtualTime time;
    // Each test gets a fresh app built from fixtureLibrary().
    SimulatedMusicApp app{fixtureLibrary()};
    QObject context;
    std::vector<Notice> notices;
    MusicQueue queue;
};

void expectCantGet(const ScriptOutcome& outcome)
{
    // A reference to nothing must fail with number -1728, a "Can’t get" message and no reply
    // value.
    ASSERT_TRUE(outcome.failed());
    EXPECT_EQ(outcome.error->number, -1728);
    EXPECT_TRUE(outcome.error->message.value_or(QString()).contains(QStringLiteral("Can’t get")))
        << outcome.error->message.value_or(QString()).toStdString();
    EXPECT_EQ(outcome.reply.type(), Descriptor::Type::None);
}

TEST_F(SimulatedMusicAppTest, LibraryScriptsAnswerInTheShapesTheirReadersExpect)
{
    // Playlists come as triples and the count as a plain integer. The album columns cover all five
    // tracks, and missing album artists come back as empty text.
    EXPECT_EQ(reply(texts::listPlaylists), L({L({T(B1), T("Jazz FM"), I(3)}), L({T(B2), T("Empty"), I(0)})}));
    EXPECT_EQ(reply(texts::countTracks), I(5));
    EXPECT_EQ(reply(texts::loadAlbums),
              L({L({T("Harbour"), T("Harbour"), T("harbour"), T("Late Night Lounge"), T("Say \"Hi\" \\ Bye")}),
                 L({T("Mara Quinn"), T("Mara Quinn"), T(""), T(""), T("")}),
                 L({T("Mara Quinn"), T("Mara Quinn"), T("Kasper Lind"), T("Ada Moreno"), T("Ruby Sato")}),
                 L({B(false), B(false), B(false), B(true), B(false)}),
                 L({T(A01), T(A02), T(A03), T(A04), T(A05)})}));
}

TEST_F(SimulatedMusicAppTest, PlaylistTracksComeAsSevenListsInPlaylistOrder)
{
    EXPECT_EQ(reply(texts::playlistTracks(B1)),
              L({L({T("Second Wind"), T("Blue Line"), T("Lounge One")}),
                 L({T("Mara Quinn"), T("Mara Quinn"), T("Ada Moreno")}),
                 L({R(150.5), R(200.0), R(120.0)}),
                 L({T("Harbour"), T("Harbour"), T("Late Night Lounge")}),
                 L({B(true), B(true), B(true)}),
                 L({E("kPur"), E("kMat"), E("kUpl")}),
                 L({T(A02), T(A01), T(A04)})}));
    // An empty playlist still answers seven columns, each of them empty.
    EXPECT_EQ(reply(texts::playlistTracks(B2.toLower())), L({L({}), L({}), L({}), L({}), L({}), L({}), L({})}))
        << "Music compares persistent IDs ignoring case";
    // An unknown playlist ID makes the reference itself fail.
    expectCantGet(run(texts::playlistTracks(QStringLiteral("FFFFFFFFFFFFFFFF"))));
}

TEST_F(SimulatedMusicAppTest, AlbumTracksMatchTheAlbumNameIgnoringCase)
{
    // "HARBOUR" matches both "Harbour" tracks and the switched-off "harbour" one. A03 has no disc
    // or track number and answers 0 for both; its Ineligible status answers "kRej".
    const Descriptor harbour = reply(texts::albumTracks(QStringLiteral("HARBOUR")));
    EXPECT_EQ(harbour, L({L({T("Blue Line"), T("Second Wind"), T("Off Switch")}),
                          L({T("Mara Quinn"), T("Mara Quinn"), T("Kasper Lind")}),
                          L({R(200.0), R(150.5), R(90.0)}),
                          L({T("Harbour"), T("Harbour"), T("harbour")}),
                          L({B(true), B(true), B(false)}),
                          L({E("kMat"), E("kPur"), E("kRej")}),
                          L({T(A01), T(A02), T(A03)}),
                          L({T("Mara Quinn"), T("Mara Quinn"), T("")}),
                          L({B(false), B(false), B(false)}),
                          L({I(1), I(1), I(0)}),
                          L({I(1), I(2), I(0)})}));

    // Quotes and backslashes arrive escaped and match exactly.
    const Descriptor quoted = reply(texts::albumTracks(QStringLiteral("Say \"Hi\" \\ Bye")));
    ASSERT_EQ(quoted.numberOfItems(), 11);
    // Item 7 is the ID column and item 6 is the cloud status column.
    EXPECT_EQ(*quoted.item(7), L({T(A05)}));
    EXPECT_EQ(*quoted.item(6), L({E("kErr")}));

    // A trailing space matches nothing, yet the reply still has all eleven columns, each empty.
    const Descriptor none = reply(texts::albumTracks(QStringLiteral("Harbour ")));
    ASSERT_EQ(none.numberOfItems(), 11);
    for (int column = 1; column <= 11; ++column)
        EXPECT_EQ(*none.item(column), L({})) << "column " << column;
}

TEST_F(SimulatedMusicAppTest, SoundVolumeIsReadAndSetWithinZeroToHundred)
{
    EXPECT_EQ(reply(texts::getVolume), I(40));
    const struct {
        int sent;
        int kept;
    } cases[] = {{55, 55}, {130, 100}, {-5, 0}, {0, 0}, {100, 100}};
    for (const auto& c : cases) {
        EXPECT_EQ(reply(texts::volume(c.sent)).type(), Descriptor::Type::None);
        EXPECT_EQ(reply(texts::getVolume), I(c.kept)) << "sent " << c.sent;
    }
}

TEST_F(SimulatedMusicAppTest, AStoppedPlayerAnswersEveryPlayerQuestion)
{
    EXPECT_EQ(reply(texts::snapshot), L({I(0), I(0), T(""), T("")}));
    EXPECT_EQ(reply(texts::nowPlaying), L({T(""), T(""), T("stopped")}));
    EXPECT_EQ(reply(texts::check(A01)), B(false)) << "the test sits in a try block: no error, only false";
    EXPECT_EQ(reply(texts::nowArtwork), T(""));
    // Pausing a stopped player succeeds with no reply value.
    EXPECT_EQ(reply(texts::pause).type(), Descriptor::Type::None);
    EXPECT_TRUE(notices.empty()) << "pausing a stopped player changes nothing";
}

TEST_F(SimulatedMusicAppTest, PlayStartsTheTrackAndAnswersTheWantedID)
{
    // Shuffle and repeat are set first to show that the play script turns both off.
    app.setShuffleEnabled(true);
    app.setSongRepeat(SimulatedMusicApp::SongRepeat::All);

    // Track 2 of B1 is A01, so the reply is A01's ID and one Playing notice is posted at time 0.
    EXPECT_EQ(reply(texts::play(texts::trackInPlaylist(B1, 2))), T(A01));
    EXPECT_FALSE(app.shuffleEnabled());
    EXPECT_EQ(app.songRepeat(), SimulatedMusicApp::SongRepeat::Off);
    EXPECT_EQ(notices, (std::vector<Notice>{{"Blue Line", "Playing", 0}}));

    time.advance(12.5);
    // After 12.5 virtual seconds the position is the real number 12.5, and the index is 2 because
    // the track plays from B1.
    EXPECT_EQ(reply(texts::snapshot), L({I(2), R(12.5), T("Blue Line"), T(A01)}));
    EXPECT_EQ(reply(texts::nowPlaying), L({T("Blue Line"), T("Mara Quinn"), T("playing")}));
    EXPECT_EQ(reply(texts::check(A01)), B(true));
    EXPECT_EQ(reply(texts::check(A01.toLower())), B(true)) << "AppleScript compares texts ignoring case";
    EXPECT_EQ(reply(texts::check(A02)), B(false));
    EXPECT_EQ(reply(texts::nowArtwork), D(artA01));
}

TEST_F(SimulatedMusicAppTest, IndexOfCurrentTrackCountsInTheContainerItPlaysFrom)
{
    const struct {
        QString reference;
        QString track;
        int index;
        QString playlist;
    } cases[] = {
        {texts::trackInPlaylist(B1, 1), A02, 1, B1},
        {texts::trackInPlaylist(B1, 2), A01, 2, B1},
        {texts::trackInPlaylist(B1, -1), A04, 3, B1},  // AppleScript counts a negative index from the end
        {texts::libraryTrack(A01), A01, 1, QString()},
        {texts::libraryTrack(A04.toLower()), A04, 4, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference.toStdString());
        EXPECT_EQ(reply(texts::play(c.reference)), T(c.track));
        const Descriptor snapshot = reply(texts::snapshot);
        EXPECT_EQ(*snapshot.item(1), I(c.index));
        EXPECT_EQ(*snapshot.item(4), T(c.track));
        EXPECT_EQ(app.player().playlistID, c.playlist);
    }
}

TEST_F(SimulatedMusicAppTest, ATrackReferenceToNothingFailsAndLeavesThePlayerAlone)
{
    // A01 is started first so that each failing play can be checked against a player that is
    // already running.
    ASSERT_FALSE(run(texts::play(texts::libraryTrack(A01))).failed());
    // The references are: an empty ID, an unknown ID, index 0, index 4 of a three-track list,
    // index -4 of that list, a track of the empty playlist, and a playlist that does not exist.
    const QString references[] = {
        texts::libraryTrack(QString()),
        texts::libraryTrack(QStringLiteral("FFFFFFFFFFFFFFFF")),
        texts::trackInPlaylist(B1, 0),
        texts::trackInPlaylist(B1, 4),
        texts::trackInPlaylist(B1, -4),
        texts::trackInPlaylist(B2, 1),
        texts::trackInPlaylist(QStringLiteral("FFFFFFFFFFFFFFFF"), 1),
    };
    for (const QString& reference : references) {
        SCOPED_TRACE(reference.toStdString());
        expectCantGet(run(texts::play(reference)));
        EXPECT_EQ(app.player().trackID, A01);
        EXPECT_EQ(app.player().state, State::Playing);
    }
    // Only the first play posted a notice.
    EXPECT_EQ(notices.size(), 1u);
}

TEST_F(SimulatedMusicAppTest, PlaybackGoesOnThroughThePlaylistAndStopsAfterItsLastTrack)
{
    reply(texts::play(texts::trackInPlaylist(B1, 1)));
    // 150.4 s is just before Second Wind's 150.5 s end.
    time.advance(150.4);
    EXPECT_EQ(reply(texts::snapshot), L({I(1), R(150.4), T("Second Wind"), T(A02)}));
    time.advance(1000);
    // Blue Line starts at 150.5 and Lounge One at 150.5 + 200 = 350.5. Lounge One's 120 s end at
    // 470.5, and since it is B1's last track the player stops.
    EXPECT_EQ(notices, (std::vector<Notice>{{"Second Wind", "Playing", 0},
                                            {"Blue Line", "Playing", 150.5},
                                            {"Lounge One", "Playing", 350.5},
                                            {"", "Stopped", 470.5}}));
    EXPECT_EQ(reply(texts::snapshot), L({I(0), I(0), T(""), T("")}));
}

TEST_F(SimulatedMusicAppTest, LibraryPlaybackPassesOverSwitchedOffSongs)
{
    reply(texts::play(texts::libraryTrack(A02)));
    // A02 ends at 150.5, and library playback skips the switched-off A03 for A04. At 200 s, A04 is
    // 200 - 150.5 = 49.5 s in, at library index 4. A04 ends at 270.5, and A05's 60 s end the
    // library at 330.5.
    time.advance(200);
    EXPECT_EQ(reply(texts::snapshot), L({I(4), R(49.5), T("Lounge One"), T(A04)}));
    time.advance(1000);
    EXPECT_EQ(notices, (std::vector<Notice>{{"Second Wind", "Playing", 0},
                                            {"Lounge One", "Playing", 150.5},
                                            {"Quoted", "Playing", 270.5},
                                            {"", "Stopped", 330.5}}));
}

TEST_F(SimulatedMusicAppTest, ReadsBetweenTimerFiringsAreAlreadyRight)
{
    // This timer is due together with the app's end-of-track timer and fires first.
    std::optional<SimulatedMusicApp::PlayerStatus> seen;
    time.after(150.5, &context, [&] { seen = app.player(); });
    reply(texts::play(texts::trackInPlaylist(B1, 1)));
    time.advance(150.5);
    ASSERT_TRUE(seen);
    // Even before the app's own timer fires, player() already reports the next track at index 2
    // and position 0, so the reading is worked out from the clock.
    EXPECT_EQ(seen->trackID, A01);
    EXPECT_EQ(seen->index, 2);
    EXPECT_EQ(seen->position, 0.0);
}

TEST_F(SimulatedMusicAppTest, PauseHoldsThePositionAndResumingMovesTheEnd)
{
    // Paused at 20 s and resumed at 120 s (20 + 100), so the remaining 100 s end the track at 220.
    reply(texts::play(texts::trackInPlaylist(B1, 3)));  // Lounge One, 120 s, last of the playlist
    time.advance(20);
    reply(texts::pause);
    time.advance(100);
    EXPECT_EQ(reply(texts::snapshot), L({I(3), R(20.0), T("Lounge One"), T(A04)}));
    EXPECT_EQ(reply(texts::nowPlaying), L({T("Lounge One"), T("Ada Moreno"), T("paused")}));
    // check needs a playing state, so a paused player answers false.
    EXPECT_EQ(reply(texts::check(A04)), B(false));
    app.userResumes();
    time.advance(1000);
    EXPECT_EQ(notices, (std::vector<Notice>{{"Lounge One", "Playing", 0},
                                            {"Lounge One", "Paused", 20},
                                            {"Lounge One", "Playing", 120},
                                            {"", "Stopped", 220}}));
}

TEST_F(SimulatedMusicAppTest, APositionIsSetAtOnceAndItsCheckJumpsAgainOnlyWhenTheJumpDidNotTake)
{
    reply(texts::play(texts::libraryTrack(A01)));
    // 50.04 is sent as "50.0" because of the one-decimal format.
    EXPECT_FALSE(run(texts::position(50.04)).failed());
    EXPECT_DOUBLE_EQ(app.player().position, 50.0) << "the jump waits for nothing";
    time.advance(0.3);
    // At 50.3 the player is not short of 50.0 - 2, so the check leaves the position alone.
    EXPECT_FALSE(run(texts::positionCheck(50.0)).failed());
    EXPECT_DOUBLE_EQ(app.player().position, 50.3) << "the jump took: the check leaves it";

    // The user picks another song before the check: it finds the new song near its
    // start and jumps again.
    reply(texts::position(80));
    // A02 starts at 0 and is 0.2 s in when the check runs, which is below 80 - 2, so the check
    // jumps it to 80.
    ASSERT_TRUE(app.userPlays(A02));
    time.advance(0.2);
    reply(texts::positionCheck(80));
    EXPECT_EQ(app.player().trackID, A02);
    EXPECT_DOUBLE_EQ(app.player().position, 80.0);
}

TEST_F(SimulatedMusicAppTest, PositionsBeyondTheTrackEndIt)
{
    reply(texts::play(texts::trackInPlaylist(B1, 3)));
    // A 500 s jump on Lounge One, the 120 s last track of B1, ends it with no next track, so the
    // Stopped notice comes at time 0.
    run(texts::position(500));
    EXPECT_EQ(app.player().state, State::Stopped);
    EXPECT_EQ(notices.back(), (Notice{"", "Stopped", 0}));
}

TEST_F(SimulatedMusicAppTest, ArtworkByTrackAddsOnlyWhatExists)
{
    const Descriptor fromPlaylist = reply(texts::artworkOfTracks({
        texts::trackInPlaylist(B1, 1),  // no artwork
        texts::trackInPlaylist(B1, 2),
        texts::trackInPlaylist(B1, 9),  // no such track
        texts::trackInPlaylist(B1, 3),
    }));
    // Track 1 lacks artwork and track 9 does not exist, so four references give only two items.
    EXPECT_EQ(fromPlaylist, L({D(artA01), D(artA04)}));

    const Descriptor fromLibrary = reply(texts::artworkOfTracks({
        texts::libraryTrack(QString()),
        texts::libraryTrack(A04),
    }));
    // The empty-ID reference fails silently inside its try block.
    EXPECT_EQ(fromLibrary, L({D(artA04)}));
}

TEST_F(SimulatedMusicAppTest, ArtworkByIDAnswersOneItemPerID)
{
    // The unknown ID and the artwork-less A02 both give empty text, so each item stays aligned
    // with its ID.
    EXPECT_EQ(reply(texts::artworkByID({A01, A02, QStringLiteral("FFFFFFFFFFFFFFFF"), A04})),
              L({D(artA01), T(""), T(""), D(artA04)}));
}

TEST_F(SimulatedMusicAppTest, NowPlayingArtworkIsRawDataOrEmptyText)
{
    reply(texts::play(texts::libraryTrack(A04)));
    EXPECT_EQ(reply(texts::nowArtwork), D(artA04));
    reply(texts::play(texts::libraryTrack(A02)));
    // A02 has no artwork, so the reply falls back to empty text.
    EXPECT_EQ(reply(texts::nowArtwork), T(""));
}

TEST_F(SimulatedMusicAppTest, AirPlayListsAvailableAudioDevicesAndSelectsExactlyTheNamedOnes)
{
    // The unavailable Garage and the audio-less Display are left out, and the escaped name comes
    // back as plain text.
    EXPECT_EQ(reply(texts::listAirPlay), L({L({T("Computer"), T("computer"), B(true)}),
                                            L({T("Kitchen"), T("HomePod"), B(false)}),
                                            L({T(denName), T("Bluetooth device"), B(false)})}));

    EXPECT_EQ(reply(texts::airPlay({QStringLiteral("Kitchen"), denName})).type(), Descriptor::Type::None);
    // Selecting replaces the whole selection, so Computer is deselected.
    EXPECT_EQ(reply(texts::listAirPlay), L({L({T("Computer"), T("computer"), B(false)}),
                                            L({T("Kitchen"), T("HomePod"), B(true)}),
                                            L({T(denName), T("Bluetooth device"), B(true)})}));

    // A name Music does not know, or a device that is away, fails and changes nothing.
    const Descriptor before = reply(texts::listAirPlay);
    // The unknown "Attic" fails with "Can’t get" even though Computer exists, and the selection is
    // not partly applied.
    expectCantGet(run(texts::airPlay({QStringLiteral("Computer"), QStringLiteral("Attic")})));
    // Garage exists but is unavailable, and it fails with a different error number.
    const ScriptOutcome away = run(texts::airPlay({QStringLiteral("Garage")}));
    ASSERT_TRUE(away.failed());
    EXPECT_EQ(away.error->number, -10006);
    // Neither failure changed the selection.
    EXPECT_EQ(reply(texts::listAirPlay), before);
}

TEST_F(SimulatedMusicAppTest, TextsItDoesNotKnowFailAsSyntaxErrorsAndChangeNothing)
{
    // Each near miss differs from a known text by spacing, case, line endings, number format, an
    // added line or an altered literal; each must fail with -2741 and an "expected" message.
    const QString nearMisses[] = {
        QString(),
        QStringLiteral("tell application \"Music\" to play"),
        QStringLiteral("tell application \"iTunes\" to pause"),
        texts::getVolume + QLatin1Char('\n'),
        texts::volume(5).replace(QStringLiteral("to 5"), QStringLiteral("to  5")),
        texts::volume(5) + QStringLiteral(".0"),
        texts::position(20).replace(QStringLiteral("20.0"), QStringLiteral("20.00")),
        texts::position(20).replace(QStringLiteral("20.0"), QStringLiteral("20")),
        texts::positionCheck(20).replace(QStringLiteral(" - 2)"), QStringLiteral(" - 3)")),
        texts::position(20).replace(QStringLiteral("\nend tell"), QStringLiteral("\n    delay 0.3\nend tell")),
        texts::play(texts::libraryTrack(A01)).replace(QStringLiteral("off      --"), QStringLiteral("off     --")),
        texts::play(texts::libraryTrack(A01)).replace(QStringLiteral("    play"), QStringLiteral("   play")),
        texts::snapshot.toUpper(),
        QString(texts::nowPlaying).replace(QStringLiteral("\"stopped\""), QStringLiteral("\"Stopped\"")),
        QString(texts::loadAlbums).replace(QStringLiteral("lp,         compilation"), QStringLiteral("lp, compilation")),
        texts::albumTracks(QStringLiteral("Harbour")).replace(QStringLiteral("\"Harbour\""), QStringLiteral("\"Har\\bour\"")),
        texts::artworkByID({A01}).replace(QStringLiteral("\n    return out"), QStringLiteral("\n   return out")),
        QString(texts::listAirPlay).replace(QStringLiteral("\n"), QStringLiteral("\r\n")),
        texts::airPlay({QStringLiteral("Kitchen")}).replace(QStringLiteral("{"), QStringLiteral("{ ")),
        texts::pause + QLatin1Char(' '),
    };
    // Playing first means any effect a near miss had would show in the player's state or track.
    reply(texts::play(texts::libraryTrack(A02)));
    for (const QString& text : nearMisses) {
        SCOPED_TRACE(text.toStdString());
        const ScriptOutcome outcome = run(text);
        ASSERT_TRUE(outcome.failed());
        EXPECT_EQ(outcome.error->number, -2741);
        EXPECT_TRUE(outcome.error->message.value_or(QString()).contains(QStringLiteral("expected")));
    }
    // The volume, player state and track are all unchanged after the near misses.
    EXPECT_EQ(reply(texts::getVolume), I(40));
    EXPECT_EQ(app.player().state, State::Playing);
    EXPECT_EQ(app.player().trackID, A02);
}

TEST_F(SimulatedMusicAppTest, WithoutAutomationConsentEveryScriptFails)
{
    // With consent switched off, each of the scripts below fails with -1743 and the fixed "Not
    // authorized" message.
    app.setAutomationAllowed(false);
    for (const QString& text : {texts::getVolume, texts::volume(90), texts::play(texts::libraryTrack(A01)),
                                texts::listPlaylists}) {
        const ScriptOutcome outcome = run(text);
        ASSERT_TRUE(outcome.failed());
        EXPECT_EQ(outcome.error->number, -1743);
        EXPECT_EQ(outcome.error->message, QStringLiteral("Not authorized to send Apple events to Music."));
    }
    app.setAutomationAllowed(true);
    // None of the refused scripts took effect: the volume is still 40 and the play never started.
    EXPECT_EQ(reply(texts::getVolume), I(40));
    EXPECT_EQ(app.player().state, State::Stopped);
}

TEST_F(SimulatedMusicAppTest, AScriptStartsMusicUnlessItCannotStart)
{
    // Installs this app as ScriptHost::shared for this scope, so the shared host reports its
    // running state.
    const SharedInstance<ScriptHost>::Scope installed(app);

    reply(texts::play(texts::libraryTrack(A01)));
    app.setRunning(false);
    EXPECT_FALSE(app.isRunning());
    EXPECT_FALSE(ScriptHost::shared().isRunning());
    EXPECT_EQ(app.player().state, State::Stopped) << "quitting Music stops the player";

    app.setCanStart(false);
    // With starting refused, a script fails with -600 and Music stays down.
    const ScriptOutcome refused = run(texts::getVolume);
    ASSERT_TRUE(refused.failed());
    EXPECT_EQ(refused.error->number, -600);
    EXPECT_EQ(refused.error->message, QStringLiteral("Application isn’t running."));
    EXPECT_FALSE(app.isRunning());

    app.setCanStart(true);
    // Once Music can start again, a script launches it and succeeds.
    EXPECT_EQ(reply(texts::getVolume), I(40));
    EXPECT_TRUE(ScriptHost::shared().isRunning());
    // The launch did not restart playback: the last notice is still a Stopped one.
    EXPECT_EQ(notices.back().state, QStringLiteral("Stopped"));

    app.setRunning(false);
    // A song picked by the user also launches Music.
    ASSERT_TRUE(app.userPlays(A02));
    EXPECT_TRUE(app.isRunning()) << "the user opened Music to pick a song";
}

TEST_F(SimulatedMusicAppTest, ASlowStartReportsPlayingOnlyAfterTheDelay)
{
    // Music takes 3 s to start: play replies at once, but the player reports paused and posts no
    // notice until t = 3.
    app.setStartDelay(3);
    EXPECT_EQ(reply(texts::play(texts::libraryTrack(A01))), T(A01));
    EXPECT_EQ(reply(texts::check(A01)), B(false));
    EXPECT_EQ(reply(texts::nowPlaying), L({T("Blue Line"), T("Mara Quinn"), T("paused")}));
    time.advance(2.9);
    EXPECT_EQ(reply(texts::check(A01)), B(false));
    EXPECT_TRUE(notices.empty());
    time.advance(0.1);
    EXPECT_EQ(reply(texts::check(A01)), B(true));
    time.advance(500);
    // Every time shifts by 3: Blue Line ends at 203 and Second Wind at 353.5, then Lounge One
    // (after skipping the switched-off A03) runs to 473.5.
    EXPECT_EQ(notices, (std::vector<Notice>{{"Blue Line", "Playing", 3},
                                            {"Second Wind", "Playing", 203},
                                            {"Lounge One", "Playing", 353.5},
                                            {"Quoted", "Playing", 473.5}}));
}

TEST_F(SimulatedMusicAppTest, ATrackThatRefusesToPlayIsAcceptedButNeverPlays)
{
    reply(texts::play(texts::libraryTrack(A01)));
    app.setRefusesToPlay(A02);
    // A track that refuses to play still gets its ID as the reply, but the player stops at once,
    // posts Stopped and check stays false.
    EXPECT_EQ(reply(texts::play(texts::trackInPlaylist(B1, 1))), T(A02));
    time.advance(12);
    EXPECT_EQ(reply(texts::check(A02)), B(false));
    EXPECT_EQ(notices, (std::vector<Notice>{{"Blue Line", "Playing", 0}, {"", "Stopped", 0}}));

    // Clearing the flag lets the same play succeed.
    app.setRefusesToPlay(A02, false);
    EXPECT_EQ(reply(texts::play(texts::trackInPlaylist(B1, 1))), T(A02));
    EXPECT_EQ(reply(texts::check(A02)), B(true));
}

TEST_F(SimulatedMusicAppTest, TheUserPickingASongIsHeardAndCountsInItsContainer)
{
    // Playing from B1 gives Lounge One index 3, while playing it by ID from the library gives
    // index 4.
    ASSERT_TRUE(app.userPlays(B1, 3));
    EXPECT_EQ(reply(texts::snapshot), L({I(3), R(0.0), T("Lounge One"), T(A04)}));
    ASSERT_TRUE(app.userPlays(A04));
    EXPECT_EQ(reply(texts::snapshot), L({I(4), R(0.0), T("Lounge One"), T(A04)}));
    // An empty playlist and an unknown ID are refused with false and post nothing.
    EXPECT_FALSE(app.userPlays(B2, 1));
    EXPECT_FALSE(app.userPlays(QStringLiteral("FFFFFFFFFFFFFFFF")));
    app.userStops();
    // Advancing by zero runs anything already due before the notices are checked.
    time.advance(0);
    EXPECT_EQ(notices, (std::vector<Notice>{{"Lounge One", "Playing", 0},
                                            {"Lounge One", "Playing", 0},
                                            {"", "Stopped", 0}}));
}

// An app whose library comes from a loader held back until the test lets it go.
class LibraryStillLoading {
public:
    // Lets the loader go on; std::promise allows its value to be set only once.
    void release() { gate.set_value(); }

    // Before the app: its loader may start at once.
    std::promise<void> gate;
    // Recorded by the loader so the test can check it ran off the main thread.
    std::thread::id loaderThread;
    // Counted only after the gate opens, so 0 means the loader is still held back.
    std::atomic<int> loads = 0;
    SimulatedMusicApp app{SimulatedMusicApp::LibraryLoader([this] {
        loaderThread = std::this_thread::get_id();
        // The loader blocks here before building the library, so the app has no library until
        // release().
        gate.get_future().wait();
        ++loads;
        return fixtureLibrary();
    })};
};

TEST_F(SimulatedMusicAppTest, WhileTheLibraryLoadsTheSwitchesAnswerAtOnceOnTheMainThread)
{
    LibraryStillLoading loading;
    // Each of these would hang on the held-back loader if it waited for the library.
    EXPECT_TRUE(loading.app.isRunning());
    // Turning off consent and start still leaves isRunning true with no scripts received, and none
    // of this touched the held-back library.
    loading.app.setAutomationAllowed(false);
    loading.app.setCanStart(false);
    EXPECT_TRUE(loading.app.isRunning());
    EXPECT_EQ(loading.app.scriptsReceived(), 0);
    EXPECT_EQ(loading.loads, 0);

    loading.release();
    // After release, library() returns the loaded tracks, and loads shows that the loader ran
    // exactly once.
    EXPECT_EQ(loading.app.library().tracks.size(), 5);
    EXPECT_EQ(loading.loads, 1);
    EXPECT_NE(loading.loaderThread, std::this_thread::get_id()) << "the library is made on a thread of its own";
}

TEST_F(SimulatedMusicAppTest, AScriptBeforeTheLibraryIsThereWaitsForItAndAnswersAsAReadyAppWould)
{
    const QString scripts[] = {
        texts::listPlaylists, texts::countTracks, texts::playlistTracks(B1), texts::getVolume,
        texts::listAirPlay,   texts::pause,       texts::playlistTracks(QStringLiteral("00000000000000FF")),
    };
    for (const QString& script : scripts) {
        SCOPED_TRACE(script.toStdString());
        LibraryStillLoading loading;
        // The script runs on another thread because it blocks until the library arrives.
        std::future<ScriptOutcome> answer = std::async(std::launch::async, [&] { return loading.app.run(script); });
        // Spins until the app has taken in the script, so the timeout check below is not a race
        // with its arrival.
        while (loading.app.scriptsReceived() == 0)
            std::this_thread::yield();
        EXPECT_EQ(answer.wait_for(std::chrono::seconds(0)), std::future_status::timeout)
            << "answered before the library was there";

        loading.release();
        const ScriptOutcome waited = answer.get();
        // The fixture's app, built with its library ready, gives the reference answer; for the
        // unknown playlist, the errors are compared as well.
        const ScriptOutcome ready = app.run(script);
        EXPECT_EQ(waited.reply, ready.reply);
        ASSERT_EQ(waited.failed(), ready.failed());
        if (ready.failed()) {
            EXPECT_EQ(waited.error->number, ready.error->number);
            EXPECT_EQ(waited.error->message, ready.error->message);
        }
    }
}

TEST_F(SimulatedMusicAppTest, AHeldLibraryIsReadOnceStartedOrNeededAndOnlyOnce)
{
    struct Case {
        const char* lets;
        std::function<void(SimulatedMusicApp&)> go;
    };
    const Case cases[] = {
        {"startLoading", [](SimulatedMusicApp& held) { held.startLoading(); }},
        {"a script", [](SimulatedMusicApp& held) { EXPECT_EQ(held.run(texts::countTracks).reply, I(5)); }},
        {"the library", [](SimulatedMusicApp& held) { EXPECT_EQ(held.library().tracks.size(), 5); }},
        {"the user", [](SimulatedMusicApp& held) { EXPECT_TRUE(held.userPlays(A01)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lets);
        std::atomic<int> loads = 0;
        SimulatedMusicApp held(
            [&loads] {
                ++loads;
                return fixtureLibrary();
            },
            {}, SimulatedMusicApp::Load::WhenStarted);
        held.setAutomationAllowed(true);
        EXPECT_TRUE(held.isRunning());
        held.finishLoading();  // waits for a load already begun: there must be none
        EXPECT_EQ(loads, 0);

        // Each case starts the load by a different route.
        c.go(held);
        held.finishLoading();
        EXPECT_EQ(loads, 1);
        // Starting again and reading the library afterwards do not load a second time.
        held.startLoading();
        EXPECT_EQ(held.library().tracks.size(), 5);
        held.finishLoading();
        EXPECT_EQ(loads, 1);
    }
}

TEST(SimulatedMusicAppClock, ThePlayerCarriesOnWhenAnotherClockIsInstalled)
{
    // The app is built before any clock is installed.
    SimulatedMusicApp app{fixtureLibrary()};
    {
        VirtualTime first;
        first.install();
        ASSERT_TRUE(app.userPlays(A01));  // 200 s
        first.advance(100);
        EXPECT_EQ(app.player().position, 100.0);
    }
    VirtualTime second;  // starts again at 0
    second.install();
    // The new clock starts at 0, yet the position carries over at 100 s.
    EXPECT_EQ(app.player().position, 100.0);
    second.advance(50);
    EXPECT_EQ(app.player().position, 150.0);
    // 150 + 60 = 210 passes A01's 200 s end by 10 s, so A02 is playing 10 s in.
    second.advance(60);
    EXPECT_EQ(app.player().trackID, A02) << "the end of the track is armed on the new clock";
    EXPECT_EQ(app.player().position, 10.0);
}

TEST(SimulatedMusicInstall, InstallsOneAppAsTheScriptHostWithItsLibraryFramework)
{
    // install() makes a SimulatedMusicApp the shared ScriptHost and a SimulatedMusicKitLibrary the
    // shared MusicKitLibrary.
    SimulatedMusic::install();
    ScriptHost* const installed = &ScriptHost::shared();
    EXPECT_NE(dynamic_cast<SimulatedMusicApp*>(installed), nullptr);
    EXPECT_NE(dynamic_cast<SimulatedMusicKitLibrary*>(&MusicKitLibrary::shared()), nullptr);
    // Again: the same app, not a second one.
    SimulatedMusic::install();
    EXPECT_EQ(&ScriptHost::shared(), installed);
    // Clears both shared instances so later tests start without them.
    SharedInstance<ScriptHost>::install(nullptr);
    SharedInstance<MusicKitLibrary>::install(nullptr);
}

} // namespace simulated_music_app_test
