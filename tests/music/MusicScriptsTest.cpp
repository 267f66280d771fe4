// Every script text, letter by letter. The expected texts are written as Music's
// dictionary wants them (\n a line feed, \" a double quote of the text); each
// assembled one is shown filled in.

#include "BridgeTesting.h"

#include "music/MusicScripts.h"

#include <QLocale>

#include <cctype>
#include <clocale>

namespace music_scripts_test {

// Pins every AppleScript text that MusicScripts and MusicBridge build by comparing each whole
// string exactly with a written-out expectation. Each GoldenCase pairs a readable name with a
// lambda that builds the script and with the expected text, and one parameterised test calls the
// lambda and compares. The expectations also fix the filtering and escaping rules: persistent IDs
// keep only their hex digits ("6F2A-91c0 \"x\"" becomes "6F2A91c0"), while album and device names
// keep every character with quotes and backslashes backslash-escaped. A second test checks that
// positions come out with one decimal and a full stop under a German locale.
QString S(const char* text)
{
    return QString::fromUtf8(text);
}

struct GoldenCase {
    const char* name;
    std::function<QString()> built;
    QString expected;
};

// Googletest prints a parameter with this on failure, so a failing case shows its name instead of
// a raw byte dump of the struct.
void PrintTo(const GoldenCase& c, std::ostream* out)
{
    *out << c.name;
}

class MusicScriptsGolden : public ::testing::TestWithParam<GoldenCase> {};

// QString equality compares every character, so any difference in spacing, line feeds or escaping
// fails the case.
TEST_P(MusicScriptsGolden, MatchesLetterForLetter)
{
    EXPECT_EQ(GetParam().built(), GetParam().expected);
}

// The ID deliberately carries a dash, a space and quotes, which the expected texts show stripped.
// For a playlist source trackReference uses the index (7 gives "track 7 of …") and ignores the
// passed ID "FFFF".
const StationSource aPlaylist = StationSource::playlist(S("6F2A-91c0 \"x\""));
// For an album source trackReference ignores the index and looks the track up by its filtered ID
// across library playlist 1; with std::nullopt the ID is empty and the quotes stay in place. The
// album's title and artist appear in no reference text.
const StationSource anAlbum = StationSource::album(S("Blue"), S("Joni Mitchell"));

INSTANTIATE_TEST_SUITE_P(
    Scripts, MusicScriptsGolden,
    ::testing::Values(
        GoldenCase{"loadPlaylists", [] { return MusicScripts::loadPlaylists; },
                   S("tell application \"Music\"\n    set out to {}\n    repeat with p in (every playlist whose special kind is none)\n        set end of out to {persistent ID of p, name of p, count of tracks of p}\n    end repeat\n    return out\nend tell")},
        GoldenCase{"loadAlbums", [] { return MusicScripts::loadAlbums; },
                   S("tell application \"Music\"\n    set lp to library playlist 1\n    return {album of every track of lp, album artist of every track of lp, artist of every track of lp,         compilation of every track of lp, persistent ID of every track of lp}\nend tell")},
        GoldenCase{"trackCount", [] { return MusicScripts::trackCount; },
                   S("tell application \"Music\" to count of tracks of library playlist 1")},
        GoldenCase{"soundVolume", [] { return MusicScripts::soundVolume; },
                   S("tell application \"Music\" to get sound volume")},
        GoldenCase{"playerSnapshot", [] { return MusicScripts::playerSnapshot; },
                   S("tell application \"Music\"\n    if player state is stopped then return {0, 0, \"\", \"\"}\n    set ct to current track\n    return {index of ct, player position, name of ct, persistent ID of ct}\nend tell")},
        GoldenCase{"nowPlaying", [] { return MusicScripts::nowPlaying; },
                   S("tell application \"Music\"\n    set ps to player state as text\n    if ps is \"stopped\" then return {\"\", \"\", ps}\n    return {name of current track, artist of current track, ps}\nend tell")},
        GoldenCase{"pause", [] { return MusicScripts::pause; }, S("tell application \"Music\" to pause")},
        GoldenCase{"nowPlayingArtwork", [] { return MusicScripts::nowPlayingArtwork; },
                   S("tell application \"Music\"\n    if player state is stopped then return \"\"\n    try\n        return raw data of artwork 1 of current track\n    end try\n    return \"\"\nend tell")},
        GoldenCase{"airPlayDevices", [] { return MusicScripts::airPlayDevices; },
                   S("tell application \"Music\"\n    set out to {}\n    repeat with a in (every AirPlay device whose available is true and supports audio is true)\n        set end of out to {name of a, (kind of a) as text, selected of a}\n    end repeat\n    return out\nend tell")},
        GoldenCase{"playlistReference", [] { return MusicBridge::playlistReference(S("6F2A-91c0 \"x\"")); },
                   S("(first playlist whose persistent ID is \"" "6F2A91c0" "\")")},
        GoldenCase{"trackReference of a playlist",
                   [] { return MusicBridge::trackReference(aPlaylist, 7, S("FFFF")); },
                   S("track " "7" " of " "(first playlist whose persistent ID is \"" "6F2A91c0" "\")")},
        GoldenCase{"trackReference of an album",
                   [] { return MusicBridge::trackReference(anAlbum, 3, S("00AB-cd\"9")); },
                   S("(first track of library playlist 1 whose persistent ID is \"" "00ABcd9" "\")")},
        GoldenCase{"trackReference of an album track without ID",
                   [] { return MusicBridge::trackReference(anAlbum, 3, std::nullopt); },
                   S("(first track of library playlist 1 whose persistent ID is \"" "" "\")")},
        GoldenCase{"playlistDetails", [] { return MusicScripts::playlistDetails(S("ABC-123")); },
                   S("tell application \"Music\"\n    set p to "
                     "(first playlist whose persistent ID is \"" "ABC123" "\")"
                     "\n    set ns to name of every track of p\n    set ars to artist of every track of p\n    set ds to duration of every track of p\n    set als to album of every track of p\n    set ens to enabled of every track of p\n    set cs to cloud status of every track of p\n    set ids to persistent ID of every track of p\n    return {ns, ars, ds, als, ens, cs, ids}\nend tell")},
        GoldenCase{"albumDetails, quotes and backslashes escaped",
                   [] { return MusicScripts::albumDetails(S("Say \"Hi\" \\ Bye ")); },
                   S("tell application \"Music\"\n    set lp to library playlist 1\n    set ts to a reference to (every track of lp whose album is "
                     "\"Say \\\"Hi\\\" \\\\ Bye \""
                     ")\n    return {name of ts, artist of ts, duration of ts, album of ts, enabled of ts, cloud status of ts, persistent ID of ts,         album artist of ts, compilation of ts, disc number of ts, track number of ts}\nend tell")},
        GoldenCase{"playTrack",
                   [] { return MusicScripts::playTrack(MusicBridge::trackReference(aPlaylist, 2)); },
                   S("tell application \"Music\"\n    set shuffle enabled to false\n    set song repeat to off      -- Music only queues the one song; Mivaro picks the next\n    set want to persistent ID of "
                     "track 2 of (first playlist whose persistent ID is \"6F2A91c0\")"
                     "\n    play "
                     "track 2 of (first playlist whose persistent ID is \"6F2A91c0\")"
                     "\n    return want\nend tell")},
        GoldenCase{"playCheck", [] { return MusicScripts::playCheck(S("A1-B2 z")); },
                   S("tell application \"Music\"\n    try\n        return player state is playing and persistent ID of current track is \""
                     "A1B2"
                     "\"\n    end try\n    return false\nend tell")},
        GoldenCase{"setPosition", [] { return MusicScripts::setPosition(61.25); },
                   S("tell application \"Music\"\n    set player position to "
                     "61.2"
                     "\nend tell")},
        GoldenCase{"positionCheck", [] { return MusicScripts::positionCheck(61.25); },
                   S("tell application \"Music\"\n    if player position < ("
                     "61.2"
                     " - 2) then set player position to "
                     "61.2"
                     "\nend tell")},
        GoldenCase{"setVolume", [] { return MusicScripts::setVolume(42); },
                   S("tell application \"Music\" to set sound volume to " "42")},
        GoldenCase{"trackArtwork",
                   [] {
                       // Each reference gets its own try with no on error, so a track without
                       // artwork is skipped and the returned list can be shorter than the input;
                       // artworkByTrackID below instead appends "" on error, keeping one entry per
                       // requested ID in order.
                       return MusicScripts::trackArtwork({MusicBridge::trackReference(aPlaylist, 1),
                                                          MusicBridge::trackReference(anAlbum, 9, S("BEEF"))});
                   },
                   S("tell application \"Music\"\n    set out to {}\n    "
                     "try\n set end of out to raw data of artwork 1 of "
                     "track 1 of (first playlist whose persistent ID is \"6F2A91c0\")"
                     "\nend try"
                     "\n"
                     "try\n set end of out to raw data of artwork 1 of "
                     "(first track of library playlist 1 whose persistent ID is \"BEEF\")"
                     "\nend try"
                     "\n    return out\nend tell")},
        GoldenCase{"artworkByTrackID", [] { return MusicScripts::artworkByTrackID({S("AB12"), S("cd34")}); },
                   S("tell application \"Music\"\n    set out to {}\n    "
                     "try\n set end of out to raw data of artwork 1 of (first track of library playlist 1 whose persistent ID is \""
                     "AB12"
                     "\")\non error\n set end of out to \"\"\nend try"
                     "\n"
                     "try\n set end of out to raw data of artwork 1 of (first track of library playlist 1 whose persistent ID is \""
                     "cd34"
                     "\")\non error\n set end of out to \"\"\nend try"
                     "\n    return out\nend tell")},
        GoldenCase{"setAirPlayDevices", [] { return MusicScripts::setAirPlayDevices({S("Kitchen"), S("Den \"2\" \\ B")}); },
                   S("tell application \"Music\" to set current AirPlay devices to {"
                     "AirPlay device \"" "Kitchen" "\""
                     ", "
                     "AirPlay device \"" "Den \\\"2\\\" \\\\ B" "\""
                     "}")}),
    [](const ::testing::TestParamInfo<GoldenCase>& info) {
        // Googletest accepts only letters, digits and underscores in parameter names, so
        // "trackReference of a playlist" becomes "trackReference_of_a_playlist"; names must also
        // stay unique after this mapping.
        std::string name = info.param.name;
        // The cast to unsigned char keeps isalnum defined for bytes above 127, which would be
        // negative as plain char.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(MusicScripts, PositionHasOneDecimalAndAFullStopWhateverTheLocale)
{
    // Rounded from the exact binary value, as printf's "%.1f" does.
    const std::pair<double, const char*> cases[] = {{0, "0.0"}, {12.96, "13.0"}, {0.05, "0.1"}, {0.25, "0.2"},
                                                    {7.45, "7.5"}, {-1.04, "-1.0"}, {1234567.89, "1234567.9"}};
    // Both the Qt default locale and the C numeric locale are saved so later tests in the same
    // process see them unchanged.
    const QLocale before;
    // Copied into a std::string because the pointer setlocale returns may be overwritten by the
    // next setlocale call.
    const std::string cBefore = std::setlocale(LC_NUMERIC, nullptr);
    // German uses a comma as decimal separator, so a formatter that followed either locale would
    // write "61,2" and fail the check.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // If the locale is not installed setlocale returns null and changes nothing, so only the Qt
    // side is then exercised.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // where it exists; C elsewhere
    for (const auto& [seconds, text] : cases) {
        // Only the prefix is checked here; the golden case above already pins the full text for
        // one value.
        const QString script = MusicScripts::setPosition(seconds);
        EXPECT_TRUE(script.startsWith(S("tell application \"Music\"\n    set player position to ") + S(text) + S("\n")))
            << seconds << ": " << script.toStdString();
        // The check script repeats the number twice, and both occurrences must match the same
        // formatted text.
        const QString check = MusicScripts::positionCheck(seconds);
        EXPECT_TRUE(check.contains(S("position < (") + S(text) + S(" - 2) then set player position to ") + S(text)
                                   + S("\n")))
            << seconds << ": " << check.toStdString();
    }
    // The checks above use EXPECT rather than ASSERT, so a failing case never returns early and
    // this restore always runs.
    QLocale::setDefault(before);
    std::setlocale(LC_NUMERIC, cBefore.c_str());
}

} // namespace music_scripts_test
