// The bridge's core, the library, station tracks and artwork, read from replies
// shaped as Music gives them (and some as it should not).

#include "BridgeTesting.h"

#include "music/MusicReply.h"
#include "music/MusicScripts.h"

#include <stdexcept>

namespace music_bridge_test {

using namespace reply;

// Turns a UTF-8 literal into a QString. The byte-escaped cases in the tests below depend on the
// bytes being read as UTF-8 and not as Latin-1.
QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// Adds nothing to BridgeFixture. Each test works through the fixture's bridge, its scripting host
// music, its clock time and its context object.
class MusicBridgeTest : public BridgeFixture {};

// --- Core ---------------------------------------------------------------------

TEST_F(MusicBridgeTest, ScriptErrorsBecomeMusicErrorsAndTheErrorInformationDecidesFailure)
{
    // The script text only keys the answer given by music. runScript sends that same text and
    // returns its result at once, with no need to advance time.
    const QString script = S("tell application \"Music\" to get sound volume");
    // Each case pairs a host outcome with the error expected from it. An empty error means the run
    // must succeed.
    struct Case {
        ScriptOutcome outcome;
        std::optional<MusicError> error;
    };
    // The message and the number fall back independently: a missing message becomes "Music error"
    // and a missing number becomes 0. Any error information makes the run fail, even when a reply
    // comes with it.
    const Case cases[] = {
        {FakeScriptHost::failure(S("Not authorized to send Apple events to Music."), -1743),
         MusicError{S("Not authorized to send Apple events to Music."), -1743}},
        {FakeScriptHost::failure(std::nullopt, -600), MusicError{S("Music error"), -600}},
        {FakeScriptHost::failure(S("Can’t get track 9."), std::nullopt), MusicError{S("Can’t get track 9."), 0}},
        {FakeScriptHost::failure(std::nullopt, std::nullopt), MusicError{S("Music error"), 0}},
        // A reply beside error information is still a failure.
        {ScriptOutcome{integer(40), ScriptErrorInfo{S("late"), 7}}, MusicError{S("late"), 7}},
        // Success without a reply is no failure.
        {FakeScriptHost::reply(none()), std::nullopt},
    };
    // The same script is answered again on each pass, so each new answer must replace the one
    // before it.
    for (const Case& c : cases) {
        // The lambda captures c by reference. That holds because runScript finishes within the
        // same pass of the loop.
        music.answer(script, [&](const QString&) { return c.outcome; });
        const MusicResult<Descriptor> result = bridge.runScript(script);
        if (c.error) {
            ASSERT_FALSE(result.ok());
            EXPECT_EQ(result.error(), *c.error);
        } else {
            ASSERT_TRUE(result.ok());
            // On success the reply comes back unchanged, and that includes an empty reply.
            EXPECT_EQ(result.value(), c.outcome.reply);
        }
    }
}

TEST_F(MusicBridgeTest, OnlyAListReplyHasItemsAndTheyKeepTheirOrder)
{
    // Only a list descriptor yields items. A missing reply, a text reply and an empty list all
    // give an empty item list.
    EXPECT_TRUE(MusicReply::descriptorItems(none()).isEmpty());
    EXPECT_TRUE(MusicReply::descriptorItems(text("one")).isEmpty());
    EXPECT_TRUE(MusicReply::descriptorItems(list({})).isEmpty());
    const QList<Descriptor> items = {text("a"), list({integer(1), integer(2)}), real(0.5)};
    // A nested list stays a single item, so the lists are not flattened, and the items keep their
    // order.
    EXPECT_EQ(MusicReply::descriptorItems(list(items)), items);

    // An empty reply reads as the empty values, as does a position past the end.
    EXPECT_EQ(MusicReply::textOf(none()), QString());
    // The defaults are 0 for integers, 0.0 for seconds, false for flags and 0u for enum codes.
    EXPECT_EQ(MusicReply::integerOf(none()), 0);
    EXPECT_EQ(MusicReply::secondsOf(none()), 0.0);
    EXPECT_FALSE(MusicReply::flagOf(none()));
    EXPECT_EQ(MusicReply::enumCodeOf(none()), 0u);
    // Index 3 is one past the end of the three items, and -1 is before the start. Both give none()
    // and neither is an error.
    EXPECT_EQ(MusicReply::itemAt(items, 3), none());
    EXPECT_EQ(MusicReply::itemAt(items, -1), none());
    // A text item without a text value, an integer item without an integer.
    EXPECT_EQ(MusicReply::textOf(Descriptor::data("\x01")), QString());
    // integerOf does not parse text, so "many" reads as 0 and not as a failure.
    EXPECT_EQ(MusicReply::integerOf(text("many")), 0);
}

TEST_F(MusicBridgeTest, HexDigitsKeepsWholeDigitGraphemesOnly)
{
    // Filtering works character by character and not word by word. In the case "AB\"; delete", the
    // letters d, e, e and e of "delete" are hex digits, so they stay and give "ABdeee".
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"6F2A91C0DE", "6F2A91C0DE"},
        {"6f2a-91c0 de", "6f2a91c0de"},
        {"\"AB\\\"; delete", "ABdeee"},  // the quote that would end the script's string goes
        {"xyz-_G", ""},
        {"\xEF\xBC\x90\xEF\xBC\x99\xEF\xBC\xA1\xEF\xBC\xA6\xEF\xBD\x81\xEF\xBD\x86", "０９ＡＦａｆ"},  // full-width kept as they are
        {"\xEF\xBC\xA7\xEF\xBD\x87", ""},         // full-width G and g are no digits
        {"1\xCC\x81" "2", "2"},                   // a digit with a combining accent is one grapheme, not a digit
        {"a\xCC\x88" "b\xE2\x83\xA3" "c", "c"},   // a with diaeresis, b with an enclosing keycap
        {"9\xEF\xB8\x8F\xE2\x83\xA3" "8", "8"},   // the keycap emoji of 9
        {"\xD9\xA3\xE0\xA5\xAA" "7", "7"},        // Arabic-Indic and Devanagari digits are not hexadecimal
    };
    // The raw input is streamed into the failure message, so a failing case shows its bytes.
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(MusicBridge::hexDigits(S(input)), S(expected)) << input;
}

TEST_F(MusicBridgeTest, RunDeliversEachResultOnceNormalWorkBeforeLow)
{
    using Priority = MusicBridge::Priority;
    // Records each delivered result in the order the done callbacks ran.
    QStringList done;
    // job(name) returns a function that queues work at the given priority. The work returns name,
    // and done appends name to the list.
    auto job = [&](const QString& name) {
        return [this, &done, name](Priority priority) {
            bridge.run(
                priority, context, [name] { return MusicResult<QString>(name); },
                [&done](const MusicResult<QString>& result) { done << result.value(); });
        };
    };
    // The first job holds the queue while the others wait behind it.
    bridge.run(
        Priority::Low, context,
        [] {
            // Sleeping one tick on the shared clock keeps this first job busy, so every job queued
            // after it has to wait.
            Clock::shared().sleepFor(1);
            return MusicResult<QString>(QStringLiteral("started"));
        },
        [&](const MusicResult<QString>& result) { done << result.value(); });
    // Advancing by zero lets the low-priority first job start before the others are queued.
    // Otherwise the normal jobs would run ahead of it, and "started" would not come first.
    time.advance(0);
    job(S("low 1"))(Priority::Low);
    job(S("normal 1"))(Priority::Normal);
    job(S("low 2"))(Priority::Low);
    job(S("normal 2"))(Priority::Normal);
    // Two one-tick advances give the sleeping job time to finish, and then the four waiting jobs
    // time to run and deliver.
    time.advance(1);
    time.advance(1);
    // Normal jobs run before low ones, and jobs of equal priority run in the order they were
    // queued. Each result appears exactly once.
    EXPECT_EQ(done, (QStringList{S("started"), S("normal 1"), S("normal 2"), S("low 1"), S("low 2")}));
}

TEST_F(MusicBridgeTest, FailuresReachDoneOnceAsMusicErrors)
{
    // Counts done invocations. Each run below must raise the count by exactly one.
    int calls = 0;
    std::optional<MusicError> error;
    auto done = [&](const MusicResult<int>& result) {
        ++calls;
        // A MusicResult tests false when it holds an error, which matches result.ok() in the later
        // callbacks.
        if (!result)
            error = result.error();
    };
    bridge.run(MusicBridge::Priority::Normal, context,
               [] { return MusicResult<int>(MusicError{QStringLiteral("Unexpected library data"), 0}); }, done);
    time.advance(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(error, (MusicError{S("Unexpected library data"), 0}));

    // A script error on the queue, and work that throws, arrive the same way.
    music.fail(MusicScripts::soundVolume, S("Music got an error."), -1708);
    // The raw pointer lets the queued work call soundVolume on the bridge. Its MusicResult<qint64>
    // comes out through done unchanged.
    MusicBridge* b = &bridge;
    bridge.run(MusicBridge::Priority::Normal, context, [b] { return b->soundVolume(); },
               [&](const MusicResult<qint64>& result) {
                   ++calls;
                   // Clearing error on success keeps a value left from the first run from
                   // satisfying the next check.
                   error = result.ok() ? std::nullopt : std::optional(result.error());
               });
    time.advance(1);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(error, (MusicError{S("Music got an error."), -1708}));

    // An exception thrown by the work becomes a MusicError that carries what() as its message and
    // 0 as its number.
    bridge.run(MusicBridge::Priority::Normal, context,
               []() -> MusicResult<int> { throw std::runtime_error("broken"); }, done);
    time.advance(1);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(error, (MusicError{S("broken"), 0}));
}

TEST_F(MusicBridgeTest, DoneIsDroppedWhenItsContextIsGoneAndAlwaysRunsWithoutOne)
{
    // The owner QObject acts as the context for the first run. It is destroyed before anything is
    // delivered.
    auto owner = std::make_unique<QObject>();
    int delivered = 0;
    // The first delivery adds 1 and the second adds 10. A total of 10 therefore proves that only
    // the run with a null context called done.
    bridge.run(MusicBridge::Priority::Normal, owner.get(), [] { return MusicResult<void>(); },
               [&](const MusicResult<void>&) { ++delivered; });
    // The owner is destroyed before time advances, so the first result has no context left to be
    // delivered to.
    owner.reset();
    bridge.run(MusicBridge::Priority::Normal, nullptr, [] { return MusicResult<void>(); },
               [&](const MusicResult<void>&) { delivered += 10; });
    // Advancing by zero is enough for both queued runs to finish and for their results to be
    // delivered.
    time.advance(0);
    EXPECT_EQ(delivered, 10);
}

// --- Playlists ----------------------------------------------------------------

TEST_F(MusicBridgeTest, PlaylistsAreReadItemByItemSkippingMalformedOnes)
{
    // Each playlist is read as a list of exactly three fields: ID, name and count. Items of
    // another length, items that are not lists, and items whose ID or name cannot be read as text
    // are skipped, and none of them fails the load.
    music.answer(MusicScripts::loadPlaylists,
                 list({
                     list({text("AAA1"), text("Morning"), integer(12)}),
                     list({text("AAA2"), text("Short")}),                              // two fields
                     list({text("AAA3"), text("Long"), integer(1), integer(2)}),       // four fields
                     list({Descriptor::data("id"), text("No ID"), integer(3)}),       // no text for the ID
                     list({text("AAA4"), none(), integer(3)}),                         // no text for the name
                     text("not a list"),
                     list({text("AAA5"), text("Uncounted"), text("many")}),            // count reads as 0
                     list({integer(77), integer(1984), real(4.0)}),                    // numbers read as text
                 }));
    // loadPlaylists runs its script synchronously when called outside the queue.
    const MusicResult<QList<PlaylistInfo>> playlists = bridge.loadPlaylists();
    ASSERT_TRUE(playlists.ok());
    // Three of the eight items survive. The last one shows integer 77 and 1984 read as decimal
    // text, and the real 4.0 read as the count 4.
    EXPECT_EQ(playlists.value(), (QList<PlaylistInfo>{{S("AAA1"), S("Morning"), 12},
                                                      {S("AAA5"), S("Uncounted"), 0},
                                                      {S("77"), S("1984"), 4}}));
}

TEST_F(MusicBridgeTest, PlaylistNamesLoseEmojiAndExtraSpaces)
{
    const std::pair<const char*, const char*> cases[] = {
        {"  Road   Trip  ", "Road Trip"},
        {"Chill \xF0\x9F\x8E\xA7 Vibes", "Chill Vibes"},                    // an emoji between two spaces leaves one
        {"\xF0\x9F\x94\xA5 \xF0\x9F\x94\xA5", ""},                           // only emoji and spaces
        {"Tab\there", "Tab\there"},                                          // only U+0020 runs collapse
        {"Non\xC2\xA0" "breaking", "Non\xC2\xA0" "breaking"},
        {"#1 * 2 \xC2\xA9 \xC2\xAE", "#1 * 2 \xC2\xA9 \xC2\xAE"},           // emoji at or below U+2000 stay
        {"Trade\xE2\x84\xA2 Mark", "Trade Mark"},                           // U+2122 is above U+2000
        {"Sun\xE2\x98\x80\xEF\xB8\x8F", "Sun"},                             // U+2600 and its presentation selector
        {"\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7 Paris", "Paris"},                // a flag
        {"Family \xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", "Family"},
        {"Caf\xC3\xA9 \xE2\x80\x94 Nuit", "Caf\xC3\xA9 \xE2\x80\x94 Nuit"}, // U+2014 is no emoji
    };
    // The reply gets one playlist per case, and the expected list gets the cleaned name, so a
    // single load checks every case.
    QList<Descriptor> items;
    QList<PlaylistInfo> expected;
    int n = 0;
    for (const auto& [raw, clean] : cases) {
        // Case n gets the ID "n" and the count n, so a mismatch points to its case.
        const QString id = QString::number(++n);
        items << list({text(id), text(raw), integer(n)});
        expected << PlaylistInfo{id, S(clean), n};
    }
    music.answer(MusicScripts::loadPlaylists, list(items));
    EXPECT_EQ(bridge.loadPlaylists().value(), expected);
}

TEST_F(MusicBridgeTest, APlaylistReplyThatIsNoListIsNoPlaylistAndAFailedScriptFails)
{
    // A reply that is not a list gives success with no playlists. A failed script, by contrast,
    // passes its own error through.
    music.answer(MusicScripts::loadPlaylists, text("nothing"));
    EXPECT_TRUE(bridge.loadPlaylists().value().isEmpty());
    music.fail(MusicScripts::loadPlaylists, S("Music is not running."), -600);
    EXPECT_EQ(bridge.loadPlaylists().error(), (MusicError{S("Music is not running."), -600}));
}

// --- Albums -------------------------------------------------------------------

TEST_F(MusicBridgeTest, AlbumIDsAreFnv1aOfTheLowerCasedArtistAndName)
{
    // Expected values computed apart from this code.
    EXPECT_EQ(MusicBridge::albumID(S("Blue"), S("Joni Mitchell")), S("album:c62041046450780e"));
    // The arguments are the album name first and the artist second. Letters outside ASCII are
    // lowered before hashing, so different casings give the same ID.
    EXPECT_EQ(MusicBridge::albumID(S("ÉTÉ"), S("ZAZ")), S("album:aa609188623b1355"));
    EXPECT_EQ(MusicBridge::albumID(S("İstanbul"), S("Ajda")), S("album:f359ad87646dc70b"));
    EXPECT_EQ(MusicBridge::albumID(S("blue"), S("JONI MITCHELL")), S("album:c62041046450780e"));
    // The ends of the joined text are trimmed of spaces and tabs, not line breaks.
    EXPECT_EQ(MusicBridge::albumID(S("Blue \t"), S("\u2003Joni Mitchell")), S("album:c62041046450780e"));
    // A trailing line feed survives the trim, so the hash changes. The em space before the artist
    // on the line above is trimmed, just like a space.
    EXPECT_NE(MusicBridge::albumID(S("Blue\n"), S("Joni Mitchell")), S("album:c62041046450780e"));
    // Same name, other artist: another album.
    EXPECT_NE(MusicBridge::albumID(S("Blue"), S("Weezer")), MusicBridge::albumID(S("Blue"), S("Joni Mitchell")));
}

TEST_F(MusicBridgeTest, LowerCasingIsTheFullUnicodeMappingInEveryLocale)
{
    // Each case has a name, which SCOPED_TRACE reports when that case fails.
    struct Case {
        const char* name;
        QString text;
        QString lower;
    };
    const Case cases[] = {
        {"plain", S("Blue Train"), S("blue train")},
        {"final sigma", S("ΟΔΟΣ ΣΟΦΙΑΣ"), S("οδος σοφιας")},
        {"dotted capital I", S("İstanbul"), S("i\u0307stanbul")},
        {"sharp s", S("Straße"), S("straße")},
    };
    // A Turkish user's locale must not give another id than everyone else's.
    const QLocale before;
    // Under Turkish casing rules the capital I's lower differently than under the plain Unicode
    // mapping. Setting this locale checks that lowerCased ignores the default locale.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // EXPECT and not ASSERT is used here, so a failing case still reaches the line that
        // restores the locale below.
        EXPECT_EQ(MusicBridge::lowerCased(c.text), c.lower);
    }
    // Restores the default locale so that later tests do not hash under Turkish rules.
    QLocale::setDefault(before);
    // "ΟΔΟΣ" and "Οδος" (with its final sigma) are one album.
    EXPECT_EQ(MusicBridge::albumID(S("ΟΔΟΣ"), S("X")), S("album:cb20471d2c791dcf"));
    EXPECT_EQ(MusicBridge::albumID(S("Οδος"), S("X")), S("album:cb20471d2c791dcf"));
}

TEST_F(MusicBridgeTest, DisplayArtistPrefersTheAlbumArtistThenCompilationThenTrackArtist)
{
    struct Case {
        const char* albumArtist;
        const char* trackArtist;
        bool compilation;
        const char* expected;
    };
    // The rules run in order. A non-blank album artist wins and is trimmed. Next, a compilation
    // gives "Various Artists". Otherwise the trimmed track artist is used. If everything is blank,
    // the result is empty.
    const Case cases[] = {
        {"Queen", "Freddie Mercury", true, "Queen"},
        {" \tQueen  ", "x", false, "Queen"},
        {"  ", "Freddie Mercury", true, "Various Artists"},
        {"", " Freddie Mercury ", false, "Freddie Mercury"},
        {"", "", false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MusicBridge::displayArtist(S(c.albumArtist), S(c.trackArtist), c.compilation), S(c.expected))
            << c.albumArtist << "|" << c.trackArtist;
}

// Builds the five lists loadAlbums reads, by position: album names, album artists, track artists,
// compilation flags and track IDs. The lists may differ in length, so tests can check that a
// missing entry reads as an empty value.
Descriptor libraryReply(const QList<const char*>& albums, const QList<const char*>& albumArtists,
                        const QList<const char*>& artists, const QList<bool>& compilations,
                        const QList<const char*>& ids)
{
    // Wraps each C string as a text descriptor inside one list.
    auto texts = [](const QList<const char*>& values) {
        QList<Descriptor> items;
        for (const char* v : values)
            items << text(v);
        return list(items);
    };
    QList<Descriptor> flags;
    for (bool f : compilations)
        flags << flag(f);
    // The order of the five lists matters, because loadAlbums reads them by position.
    return list({texts(albums), texts(albumArtists), texts(artists), list(flags), texts(ids)});
}

TEST_F(MusicBridgeTest, AlbumsGroupTracksByIDAndSortByArtistThenName)
{
    music.answer(MusicScripts::loadAlbums,
                 libraryReply(
                     {"Blue", "  ", "blue", "Album 10", "Hits", "Hits", "Album 9", "Solo", "Solo", "", "Zed", "Blue"},
                     {"Joni Mitchell", "X", "JONI MITCHELL", "beta", "", "", "Beta", "", "", "Y", "", "Weezer"},
                     {"a", "b", "c", "d", "Ann", "Bob", "e", "Cy", "Di", "f"},        // two short
                     {false, false, false, false, true, true, false, false, false},    // three short
                     {"T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8", "T9"}));        // three short
    // Rows with a blank name, "  " and "", are skipped. Rows 1 and 3 lower-case to the same ID, so
    // that album counts 2 and keeps the first-met "Blue" and T1. Row 11 has no track artist, so
    // its artist is "". Rows 11 and 12 have no ID, so their first track is "".
    const MusicResult<QList<AlbumInfo>> albums = bridge.loadAlbums();
    ASSERT_TRUE(albums.ok());
    // Builds the expected album from its name, display artist, track count and first track ID,
    // with the ID hashed the same way the bridge does it.
    auto info = [](const char* name, const char* artist, int count, const char* first) {
        return AlbumInfo{MusicBridge::albumID(S(name), S(artist)), S(name), S(artist), count, S(first)};
    };
    // Artists compare without case and with numbers by value; names likewise.
    EXPECT_EQ(albums.value(), (QList<AlbumInfo>{
                                  info("Zed", "", 1, ""),
                                  info("Album 9", "Beta", 1, "T7"),
                                  info("Album 10", "beta", 1, "T4"),
                                  info("Solo", "Cy", 1, "T8"),
                                  info("Solo", "Di", 1, "T9"),
                                  info("Blue", "Joni Mitchell", 2, "T1"),
                                  info("Hits", "Various Artists", 2, "T5"),
                                  info("Blue", "Weezer", 1, ""),
                              }));
}

// Tracks in a row with the same texts count toward one album; a row of no album counts
// toward none, however many follow it alike.
TEST_F(MusicBridgeTest, TracksInARowCountTowardTheirOwnAlbumOnly)
{
    // Row 5 follows two blank-name rows and still joins Blue/Joni, for a count of 3. Rows 6 and 7
    // differ only in the compilation flag, which sends row 7 to "Various Artists". The results
    // sort as a, Joni, Various Artists.
    music.answer(MusicScripts::loadAlbums,
                 libraryReply({"Blue", "Blue", " ", " ", "Blue", "Blue", "Blue"}, {"Joni", "Joni", "Joni", "Joni", "Joni", "", ""},
                              {"a", "a", "a", "a", "a", "a", "a"}, {false, false, false, false, false, false, true},
                              {"T1", "T2", "T3", "T4", "T5", "T6", "T7"}));
    const QList<AlbumInfo> albums = bridge.loadAlbums().value();
    ASSERT_EQ(albums.size(), 3);
    EXPECT_EQ(albums[0], (AlbumInfo{MusicBridge::albumID(S("Blue"), S("a")), S("Blue"), S("a"), 1, S("T6")}));
    EXPECT_EQ(albums[1], (AlbumInfo{MusicBridge::albumID(S("Blue"), S("Joni")), S("Blue"), S("Joni"), 3, S("T1")}));
    EXPECT_EQ(albums[2].artist, S("Various Artists"));
    EXPECT_EQ(albums[2].count, 1);
}

TEST_F(MusicBridgeTest, AlbumsThatCompareTheSameKeepTheOrderTheyWereMetIn)
{
    // A full-width letter is another album but sorts like its plain form.
    auto names = [this](const QList<const char*>& albums) {
        music.answer(MusicScripts::loadAlbums, libraryReply(albums, QList<const char*>(albums.size(), "X"), {}, {}, {}));
        QStringList out;
        for (const AlbumInfo& album : bridge.loadAlbums().value())
            out << album.name;
        return out;
    };
    // "a" and "A" lower to one album that keeps the first-met spelling. The full-width B and "b"
    // are separate albums that compare as equal, so they stay in the order they were met.
    EXPECT_EQ(names({"\xEF\xBC\xA2", "b", "a", "A"}), (QStringList{S("a"), S("Ｂ"), S("b")}));
    // The same names in a different order: "A" is met first and names the merged album, and "b"
    // now comes before the full-width B.
    EXPECT_EQ(names({"b", "\xEF\xBC\xA2", "A", "a"}), (QStringList{S("A"), S("b"), S("Ｂ")}));

    // Soft hyphens make many albums that sort alike, enough to unsettle an unstable sort.
    QList<QByteArray> many;
    // Builds 25 names, counting down from 24 soft hyphens. An even count gives "m" and an odd
    // count gives "z", which makes 13 m names and 12 z names. Each group compares as equal because
    // the hyphens are ignored.
    for (int hyphens = 24; hyphens >= 0; --hyphens)
        many << (hyphens % 2 ? QByteArray("z") : QByteArray("m")) + QByteArray("\xC2\xAD").repeated(hyphens);
    // The pointers point into the buffers of many, which stays unchanged and alive until the test
    // ends.
    QList<const char*> manyNames;
    for (const QByteArray& name : many)
        manyNames << name.constData();
    // The expected order is the m names in the order they were met, followed by the z names in the
    // order they were met.
    QStringList expected;
    for (const char* name : manyNames)
        if (name[0] == 'm')
            expected << S(name);
    for (const char* name : manyNames)
        if (name[0] == 'z')
            expected << S(name);
    EXPECT_EQ(names(manyNames), expected);
}

TEST_F(MusicBridgeTest, AnAlbumTagWithSpacesAtItsEndsIsKeptBesideTheAlbum)
{
    music.answer(MusicScripts::loadAlbums,
                 libraryReply({" Kind of Blue ", "Kind of Blue", "Abbey Road"}, {"Miles Davis", "Miles Davis", "The Beatles"},
                              {}, {}, {"M1", "M2", "B1"}));
    QHash<QString, QString> tags;
    // The optional hash receives each album's ID mapped to its name text exactly as first met,
    // untrimmed. That text is what Music stores, and a later album query needs it.
    const QList<AlbumInfo> albums = bridge.loadAlbums(&tags).value();
    ASSERT_EQ(albums.size(), 2);
    // The padded and the plain spellings trim to one album with two tracks. Miles Davis sorts
    // before The Beatles.
    EXPECT_EQ(albums[0].name, S("Kind of Blue"));
    EXPECT_EQ(albums[0].count, 2);
    EXPECT_EQ(tags.value(albums[0].id), S(" Kind of Blue "));
    EXPECT_EQ(tags.value(albums[1].id), S("Abbey Road"));
    // There is one tag per album, not one per track. The second spelling does not replace the
    // first.
    EXPECT_EQ(tags.size(), 2);
}

TEST_F(MusicBridgeTest, ALibraryReplyOfAnotherShapeIsUnexpected)
{
    const MusicError unexpected{S("Unexpected library data"), 0};
    // Only a list of exactly five lists counts as a library. Unlike playlists, a reply that is
    // none or text is an error here and not an empty result.
    for (const Descriptor& shape : {none(), text("x"), list({list({}), list({}), list({}), list({})}),
                                    list({list({}), list({}), list({}), list({}), list({}), list({})})}) {
        music.answer(MusicScripts::loadAlbums, shape);
        EXPECT_EQ(bridge.loadAlbums().error(), unexpected);
    }
    // An empty library is five empty lists.
    music.answer(MusicScripts::loadAlbums, list({list({}), list({}), list({}), list({}), list({})}));
    EXPECT_TRUE(bridge.loadAlbums().value().isEmpty());
}

// --- Station tracks -----------------------------------------------------------

TEST_F(MusicBridgeTest, FourCharCodesPackUtf8BytesBigEndian)
{
    // The first character lands in the highest byte, so 'k' gives the leading 0x6B.
    EXPECT_EQ(MusicBridge::fourCharCode(S("kRev")), Descriptor::fourCharCode("kRev"));
    EXPECT_EQ(MusicBridge::fourCharCode(S("kRev")), 0x6B526576u);
    // An empty string gives 0.
    EXPECT_EQ(MusicBridge::fourCharCode(S("")), 0u);
    // Fewer than four bytes fill only the low bytes, so "ab" packs as 0x6162.
    EXPECT_EQ(MusicBridge::fourCharCode(S("ab")), 0x6162u);
    // Each new byte shifts the earlier ones left, so the first byte of five falls off.
    EXPECT_EQ(MusicBridge::fourCharCode(S("xkRev")), 0x6B526576u);  // the last four bytes stay
}

TEST_F(MusicBridgeTest, UnplayableSongsKeepTheirPlaceWithLengthZero)
{
    // Eleven lengths against nine flags and eight cloud codes. Index 1 is disabled, and indexes 2
    // to 6 carry the other codes, so they become 0. Index 7 is an integer with kSub and keeps 240.
    // Index 8 is text and reads as 0. Indexes 9 and 10 have neither a flag nor a code and keep
    // their lengths.
    const QList<Descriptor> lengths = {real(200.5), real(180), real(60),     real(100), real(90),
                                       real(80),    real(70),  integer(240), text("?"), real(50), real(40)};
    const QList<Descriptor> enabled = {flag(true), flag(false), flag(true), flag(true), flag(true),
                                       flag(true), flag(true),  flag(true), flag(true)};
    const QList<Descriptor> clouds = {code("kMat"), code("kMat"), code("kRev"), code("kRej"),
                                      code("kRem"), code("kErr"), code("kDup"), code("kSub")};
    EXPECT_EQ(MusicBridge::playableDurations(lengths, enabled, clouds),
              (QList<double>{200.5, 0, 0, 0, 0, 0, 0, 240, 0, 50, 40}));
    // The result has one entry per length, so with no lengths it is empty, whatever the other
    // lists hold.
    EXPECT_TRUE(MusicBridge::playableDurations({}, enabled, clouds).isEmpty());
}

TEST_F(MusicBridgeTest, PlaylistDetailsReadSevenListsEachAtItsOwnLength)
{
    // The script is built from the ID "P-1" as given. The bridge's own call below has to produce
    // the same text for the answer to match.
    const QString script = MusicScripts::playlistDetails(S("P-1"));
    music.answer(script, list({
                             list({text("One"), text("Two"), text("Three")}),
                             list({text("Ann"), none()}),
                             list({real(201), real(0.5), real(300)}),
                             list({text("A"), text("B"), text("C")}),
                             list({flag(true), flag(true), flag(false)}),
                             list({code("kMat"), code("kErr"), code("kMat")}),
                             list({text("T1"), text("T2"), text("T3"), text("T4")}),
                         }));
    const MusicResult<PlaylistDetails> details = bridge.playlistDetails(S("P-1"));
    ASSERT_TRUE(details.ok());
    // Names, artists, albums and IDs each keep their own length: two artists, with none read as
    // "", against four IDs. The durations follow the three lengths. 0.5 goes to 0 because of kErr,
    // and 300 goes to 0 because it is disabled.
    EXPECT_EQ(details->names, (QStringList{S("One"), S("Two"), S("Three")}));
    EXPECT_EQ(details->artists, (QStringList{S("Ann"), S("")}));
    EXPECT_EQ(details->durations, (QList<double>{201, 0, 0}));
    EXPECT_EQ(details->albums, (QStringList{S("A"), S("B"), S("C")}));
    EXPECT_EQ(details->trackIDs, (QStringList{S("T1"), S("T2"), S("T3"), S("T4")}));

    // Six lists are the wrong shape, while seven empty lists give default, empty details.
    music.answer(script, list({list({}), list({}), list({}), list({}), list({}), list({})}));
    EXPECT_EQ(bridge.playlistDetails(S("P-1")).error(), (MusicError{S("Unexpected playlist data"), 0}));
    music.answer(script, list({list({}), list({}), list({}), list({}), list({}), list({}), list({})}));
    EXPECT_EQ(bridge.playlistDetails(S("P-1")).value(), PlaylistDetails{});
    music.fail(script, S("Can’t get playlist."), -1728);
    EXPECT_EQ(bridge.playlistDetails(S("P-1")).error(), (MusicError{S("Can’t get playlist."), -1728}));
}

// One row of an album reply. A track number of 0 is also sent as none().
struct AlbumTrack {
    const char* title;
    const char* artist;
    const char* albumArtist;
    bool compilation;
    int disc;  // 0: none given
    int track;
};

// Builds the eleven lists albumDetails reads, by position. Every track is enabled, has kMat, and
// is on album "Blue", so track n gets duration 100+n and ID "IDn".
Descriptor albumReply(const QList<AlbumTrack>& tracks)
{
    QList<Descriptor> titles, artists, lengths, albums, enabled, clouds, ids, albumArtists, compilations, discs, numbers;
    int n = 0;
    for (const AlbumTrack& t : tracks) {
        ++n;
        titles << text(t.title);
        artists << text(t.artist);
        lengths << real(100 + n);
        albums << text("Blue");
        enabled << flag(true);
        clouds << code("kMat");
        ids << text(QStringLiteral("ID%1").arg(n));
        albumArtists << text(t.albumArtist);
        compilations << flag(t.compilation);
        discs << (t.disc ? integer(t.disc) : none());
        numbers << (t.track ? integer(t.track) : none());
    }
    return list({list(titles), list(artists), list(lengths), list(albums), list(enabled), list(clouds), list(ids),
                 list(albumArtists), list(compilations), list(discs), list(numbers)});
}

TEST_F(MusicBridgeTest, AlbumDetailsKeepTheAlbumsOwnArtistInDiscAndTrackOrder)
{
    music.answer(MusicScripts::albumDetails(S("Blue")),
                 albumReply({
                     {"B2", "Joni", "joni mitchell", false, 2, 1},
                     {"Weezer 1", "Weezer", "Weezer", false, 1, 1},
                     {"A3", "Joni", "Joni Mitchell", false, 1, 3},
                     {"A1", "Joni Mitchell", "", false, 1, 1},
                     {"Loose 1", "Joni Mitchell", "", false, 0, 0},
                     {"A2", "Guest", "JONI MITCHELL", true, 1, 2},
                     {"Loose 2", "Joni Mitchell", "", false, 0, 0},
                 }));
    // Only tracks whose display artist matches "Joni Mitchell" without regard to case are kept,
    // which excludes the Weezer row. They are ordered by disc and then by track number. The tracks
    // with neither come first, in the order they were met.
    const PlaylistDetails details = bridge.albumDetails(S("Blue"), S("Joni Mitchell")).value();
    EXPECT_EQ(details.names, (QStringList{S("Loose 1"), S("Loose 2"), S("A1"), S("A2"), S("A3"), S("B2")}));
    EXPECT_EQ(details.trackIDs, (QStringList{S("ID5"), S("ID7"), S("ID4"), S("ID6"), S("ID3"), S("ID1")}));
    EXPECT_EQ(details.durations, (QList<double>{105, 107, 104, 106, 103, 101}));
    // The artists column keeps each track's own artist, such as Guest and Joni, and not the
    // album's display artist.
    EXPECT_EQ(details.artists,
              (QStringList{S("Joni Mitchell"), S("Joni Mitchell"), S("Joni Mitchell"), S("Guest"), S("Joni"), S("Joni")}));
    EXPECT_EQ(details.albums, QStringList(6, S("Blue")));

    // A compilation without album artist belongs to "Various Artists"; all its artists stay.
    const PlaylistDetails various = bridge.albumDetails(S("Blue"), S("various artists")).value();
    EXPECT_TRUE(various.names.isEmpty());
    music.answer(MusicScripts::albumDetails(S("Now 100")),
                 albumReply({{"x", "Ann", "", true, 1, 2}, {"y", "Bob", "", true, 1, 1}, {"z", "Cy", "", false, 1, 3}}));
    // x and y are compilations without an album artist and are ordered by track number, so y comes
    // first. z is not a compilation, its display artist is Cy, and it is left out.
    EXPECT_EQ(bridge.albumDetails(S("Now 100"), S("Various Artists")).value().names, (QStringList{S("y"), S("x")}));
}

TEST_F(MusicBridgeTest, AlbumDetailsReadShortListsAsEmptyValues)
{
    music.answer(MusicScripts::albumDetails(S("Short")),
                 list({list({text("One"), text("Two")}), list({text("Ann"), text("Ann")}), list({real(60)}), list({}),
                       list({}), list({}), list({text("T1")}), list({}), list({}), list({}), list({})}));
    // "ann" matches the track artist Ann without regard to case. With no disc or track numbers,
    // the order stays as sent.
    const PlaylistDetails details = bridge.albumDetails(S("Short"), S("ann")).value();
    EXPECT_EQ(details.names, (QStringList{S("One"), S("Two")}));
    // The second duration has no length, and the album and ID lists run short, so those entries
    // read as 0 and "".
    EXPECT_EQ(details.durations, (QList<double>{60, 0}));
    EXPECT_EQ(details.albums, (QStringList{S(""), S("")}));
    EXPECT_EQ(details.trackIDs, (QStringList{S("T1"), S("")}));

    music.answer(MusicScripts::albumDetails(S("Short")), list({list({text("One")})}));
    // A single list is not the eleven-list shape, so the call fails with a fixed message and
    // number 0.
    EXPECT_EQ(bridge.albumDetails(S("Short"), S("ann")).error(), (MusicError{S("Unexpected album data"), 0}));
}

TEST_F(MusicBridgeTest, AnAlbumIsAskedForByItsTagAsMusicStoresIt)
{
    const QString tag = S(" Say \"Hi\" \\ ");
    music.answer(MusicScripts::albumDetails(tag), albumReply({{"Song", "Ann", "", false, 1, 1}}));
    // An album source carries its display name, its artist and its stored tag. The script queries
    // the tag.
    const MusicResult<PlaylistDetails> details =
        bridge.stationDetails(StationSource::album(S("Say \"Hi\" \\"), S("Ann"), tag));
    ASSERT_TRUE(details.ok());
    EXPECT_EQ(details->names, QStringList{S("Song")});
    // In the sent script each quote in the tag becomes \" and each backslash becomes \\, with the
    // spaces at both ends kept.
    EXPECT_EQ(music.sources().last(),
              S("tell application \"Music\"\n    set lp to library playlist 1\n    set ts to a reference to (every "
                "track of lp whose album is \" Say \\\"Hi\\\" \\\\ \")\n    return {name of ts, artist of ts, "
                "duration of ts, album of ts, enabled of ts, cloud status of ts, persistent ID of ts,         album "
                "artist of ts, compilation of ts, disc number of ts, track number of ts}\nend tell"));
    // Without a tag the name is the tag.
    bridge.stationDetails(StationSource::album(S("Blue"), S("Ann")));
    // With no tag, the album name itself is queried.
    EXPECT_EQ(music.sources().last(), MusicScripts::albumDetails(S("Blue")));
    bridge.stationDetails(StationSource::playlist(S("ab-12")));
    // A playlist ID is reduced to its hex digits before the query, so "ab-12" becomes "ab12".
    EXPECT_EQ(music.sources().last(), MusicScripts::playlistDetails(S("ab12")));
}

// --- Artwork ------------------------------------------------------------------

TEST_F(MusicBridgeTest, TrackArtworkKeepsTheDecodableImagesInTrackOrder)
{
    const StationSource source = StationSource::playlist(S("P1"));
    // The playlist ID "P1" cleans to "1", because P is not a hex digit. That is why each reference
    // below names the playlist "1".
    const QList<MusicBridge::ArtworkTrack> tracks = {{1, S("A")}, {2, S("B")}, {3, std::nullopt}, {4, S("D")}};
    // The second track has no artwork, so Music answers with three items.
    music.answerOthers([](const QString&) {
        return FakeScriptHost::reply(list({Descriptor::data(pngBytes(Qt::red)), Descriptor::data(pngBytes(Qt::green)),
                                           Descriptor::data("not an image"), Descriptor::data(pngBytes(Qt::blue))}));
    });
    // Of the four data items the one that cannot be decoded is dropped. The three images that
    // remain keep their reply order.
    const QList<QImage> images = bridge.trackArtwork(source, tracks).value();
    ASSERT_EQ(images.size(), 3);
    EXPECT_EQ(images[0].pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(images[1].pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(images[2].pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(music.sources(), QStringList{MusicScripts::trackArtwork(
                                   {S("track 1 of (first playlist whose persistent ID is \"1\")"),
                                    S("track 2 of (first playlist whose persistent ID is \"1\")"),
                                    S("track 3 of (first playlist whose persistent ID is \"1\")"),
                                    S("track 4 of (first playlist whose persistent ID is \"1\")")})});

    // An empty track list returns empty at once, so the send count stays at the one earlier
    // script.
    EXPECT_TRUE(bridge.trackArtwork(source, {}).value().isEmpty());
    EXPECT_EQ(music.sent().size(), 1);  // no script for no tracks
}

TEST_F(MusicBridgeTest, ArtworkByTrackIDMapsCleanedIDsToTheirImages)
{
    // The empty text and the lone dash clean to nothing and send no block.
    const QString script = MusicScripts::artworkByTrackID({S("AB12"), S("CD34"), S("EF56"), S("AB12"), S("0077")});
    music.answer(script, list({Descriptor::data(pngBytes(Qt::red)), text(""), Descriptor::data("broken"),
                               Descriptor::data(pngBytes(Qt::blue))}));  // one short
    const QHash<QString, QImage> images =
        bridge.artworkByTrackID({S(""), S("AB-12"), S("-"), S("CD 34"), S("EF56"), S("AB12"), S("0077")}).value();
    EXPECT_EQ(music.sources(), QStringList{script});
    ASSERT_EQ(images.size(), 1);
    // A repeated ID keeps its later image.
    EXPECT_EQ(images.value(S("AB12")).pixelColor(0, 0), QColor(Qt::blue));

    // "xyz" has no hex digits. With every ID cleaning to nothing, no script is sent and the result
    // is empty.
    EXPECT_TRUE(bridge.artworkByTrackID({S(""), S("-"), S("xyz")}).value().isEmpty());
    EXPECT_EQ(music.sent().size(), 1);
    // Making the same script fail passes its error through unchanged.
    music.fail(script, S("Music is busy."), -1712);
    EXPECT_EQ(bridge.artworkByTrackID({S("AB12"), S("CD34"), S("EF56"), S("AB12"), S("0077")}).error(),
              (MusicError{S("Music is busy."), -1712}));
}

} // namespace music_bridge_test
