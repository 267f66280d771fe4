/*
 * Tests the script parser by feeding it texts built with the ScriptTexts helpers and checking the
 * result: either the expected Command alternative with its fields, or a SyntaxError with its
 * position. parsedAs unwraps the nested variants. On a syntax error or a different command it
 * records a non-fatal failure and returns nullopt, so each test asserts the optional before
 * dereferencing it. The cases cover which command each text becomes, track references, unescaping
 * of quoted slots, number slots, repeated artwork blocks and where errors point.
 */
#include "ScriptTexts.h"

#include "music/simulated/MusicScript.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace music_script_test {

using namespace MusicScript;

// Fixed IDs shared by the cases, so a reference read back can be compared with the one written
// into the text.
const QString playlistID = QStringLiteral("00000000000000B1");
const QString trackID = QStringLiteral("0000000000000A01");

// Returns a copy of the Wanted alternative of the parsed Command, or nullopt after adding a
// failure.
template <typename Wanted>
std::optional<Wanted> parsedAs(const QString& text)
{
    const Parsed parsed = parse(text);
    if (const auto* error = std::get_if<SyntaxError>(&parsed)) {
        ADD_FAILURE() << error->message().toStdString();
        return std::nullopt;
    }
    // Reached only after the SyntaxError branch has returned; std::get throws if parsed holds any
    // other alternative.
    const auto* command = std::get_if<Wanted>(&std::get<Command>(parsed));
    if (!command) {
        // The index is the alternative's position in Command, which shows what the text was taken
        // for.
        ADD_FAILURE() << "understood as another script (" << std::get<Command>(parsed).index() << ")";
        return std::nullopt;
    }
    return *command;
}

TEST(MusicScript, EveryTextIsUnderstoodAsItsOwnCommand)
{
    // Only variant indices are compared, so default-constructed commands serve as tags and their
    // fields are not checked here.
    const struct {
        QString text;
        Command command;
    } cases[] = {
        {texts::listPlaylists, ListPlaylists{}},
        {texts::loadAlbums, ReadLibraryAlbums{}},
        {texts::playlistTracks(playlistID), ReadPlaylistTracks{}},
        {texts::albumTracks(QStringLiteral("Harbour")), ReadAlbumTracks{}},
        {texts::getVolume, GetVolume{}},
        {texts::volume(40), SetVolume{}},
        {texts::snapshot, ReadPlayerSnapshot{}},
        {texts::nowPlaying, ReadNowPlaying{}},
        {texts::play(texts::trackInPlaylist(playlistID, 3)), PlayTrack{}},
        {texts::play(texts::libraryTrack(trackID)), PlayTrack{}},
        {texts::check(trackID), CheckPlaying{}},
        {texts::position(12.5), SetPosition{}},
        {texts::positionCheck(12.5), CheckPosition{}},
        {texts::listAirPlay, ListAirPlayDevices{}},
        {texts::airPlay({QStringLiteral("Computer")}), SetAirPlayDevices{}},
        {texts::artworkOfTracks({texts::trackInPlaylist(playlistID, 1)}), ReadArtwork{}},
        {texts::artworkOfTracks({texts::libraryTrack(trackID)}), ReadArtwork{}},
        {texts::artworkByID({trackID}), ReadArtwork{}},
        {texts::pause, Pause{}},
        {texts::countTracks, CountLibraryTracks{}},
        {texts::nowArtwork, ReadCurrentArtwork{}},
    };
    for (const auto& c : cases) {
        const Parsed parsed = parse(c.text);
        // The streamed message is evaluated only when the assertion fails, so
        // std::get<SyntaxError> runs only when parsed is not a Command.
        ASSERT_TRUE(std::holds_alternative<Command>(parsed))
            << c.text.toStdString() << "\n" << std::get<SyntaxError>(parsed).message().toStdString();
        EXPECT_EQ(std::get<Command>(parsed).index(), c.command.index()) << c.text.toStdString();
    }
}

TEST(MusicScript, TrackReferencesNameAPlaylistPositionOrALibraryTrack)
{
    // A playlist-position play fills both want and play with the same reference, for example index
    // 12 of the playlist.
    const auto byIndex = parsedAs<PlayTrack>(texts::play(texts::trackInPlaylist(playlistID, 12)));
    ASSERT_TRUE(byIndex);
    const TrackReference inPlaylist{TrackReference::Kind::PlaylistIndex, playlistID, 12};
    EXPECT_EQ(byIndex->want, inPlaylist);
    EXPECT_EQ(byIndex->play, inPlaylist);

    // An empty library ID still parses, and a LibraryID reference reads back with index 0.
    const auto byID = parsedAs<PlayTrack>(texts::play(texts::libraryTrack(QString())));
    ASSERT_TRUE(byID);
    EXPECT_EQ(byID->play, (TrackReference{TrackReference::Kind::LibraryID, QString(), 0}));

    // Each reference is read on its own; nothing makes them agree.
    const QString mixed = texts::playHead + texts::libraryTrack(trackID) + texts::playMiddle
        + texts::trackInPlaylist(playlistID, -1) + texts::playTail;
    // The text is built from head, middle and tail pieces so that each slot gets a different
    // reference; index -1 is accepted as it stands.
    const auto both = parsedAs<PlayTrack>(mixed);
    ASSERT_TRUE(both);
    EXPECT_EQ(both->want, (TrackReference{TrackReference::Kind::LibraryID, trackID, 0}));
    EXPECT_EQ(both->play, (TrackReference{TrackReference::Kind::PlaylistIndex, playlistID, -1}));
}

TEST(MusicScript, QuotedSlotsAreUnescaped)
{
    // Holds quotes, a backslash and a trailing escaped quote, so the escaping in the text and the
    // parser's unescaping must round-trip exactly.
    const QString awkward = QStringLiteral("Say \"Hi\" \\ Bye\\\"");
    const auto album = parsedAs<ReadAlbumTracks>(texts::albumTracks(awkward));
    ASSERT_TRUE(album);
    EXPECT_EQ(album->album, awkward);

    // The comma inside a name must not split the list into extra devices.
    const QStringList names = {QStringLiteral("Computer"), awkward, QStringLiteral("Kitchen, Left")};
    const auto airPlay = parsedAs<SetAirPlayDevices>(texts::airPlay(names));
    ASSERT_TRUE(airPlay);
    EXPECT_EQ(airPlay->names, names);

    // The ID is kept as written, mixed case included.
    const auto check = parsedAs<CheckPlaying>(texts::check(QStringLiteral("0a1B")));
    ASSERT_TRUE(check);
    EXPECT_EQ(check->trackID, QStringLiteral("0a1B"));
}

TEST(MusicScript, NumberSlotsTakeTheirOwnFormOnly)
{
    const auto position = parsedAs<SetPosition>(texts::position(-0.5));
    ASSERT_TRUE(position);
    EXPECT_EQ(position->seconds, -0.5);
    const auto check = parsedAs<CheckPosition>(texts::positionCheck(-0.5));
    ASSERT_TRUE(check);
    EXPECT_EQ(check->threshold, -0.5);
    // positionCheck writes one value into both slots, so threshold and retry both read -0.5.
    EXPECT_EQ(check->retry, -0.5);

    const auto quiet = parsedAs<SetVolume>(texts::volume(-5));
    ASSERT_TRUE(quiet);
    EXPECT_EQ(quiet->volume, -5);
    // Thirty digits overflow qint64; the parser saturates to the maximum rather than failing.
    const auto huge = parsedAs<SetVolume>(texts::setVolume + QStringLiteral("123456789012345678901234567890"));
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->volume, std::numeric_limits<qint64>::max());
}

TEST(MusicScript, ArtworkBlocksRepeatInOrderAndKeepTheirOwnErrorBranch)
{
    const auto byTrack = parsedAs<ReadArtwork>(texts::artworkOfTracks(
        {texts::trackInPlaylist(playlistID, 1), texts::libraryTrack(trackID), texts::trackInPlaylist(playlistID, 3)}));
    ASSERT_TRUE(byTrack);
    ASSERT_EQ(byTrack->blocks.size(), 3);
    EXPECT_EQ(byTrack->blocks[1].track, (TrackReference{TrackReference::Kind::LibraryID, trackID, 0}));
    EXPECT_EQ(byTrack->blocks[2].track.index, 3);
    // Blocks built from track references keep emptyOnError false, while the by-ID blocks below set
    // it.
    for (const ArtworkBlock& block : byTrack->blocks)
        EXPECT_FALSE(block.emptyOnError);

    const auto byID = parsedAs<ReadArtwork>(texts::artworkByID({trackID, QStringLiteral("FF")}));
    ASSERT_TRUE(byID);
    ASSERT_EQ(byID->blocks.size(), 2);
    EXPECT_EQ(byID->blocks[1].track, (TrackReference{TrackReference::Kind::LibraryID, QStringLiteral("FF"), 0}));
    EXPECT_TRUE(byID->blocks[0].emptyOnError);
    EXPECT_TRUE(byID->blocks[1].emptyOnError);
}

// Each case alters a valid text slightly; line and column count from 1, so a trailing newline
// after getVolume is reported one column past its last character.
TEST(MusicScript, ASyntaxErrorPointsWhereTheTextPartsFromEveryKnownScript)
{
    const QString play = texts::play(texts::libraryTrack(trackID));
    const struct {
        QString text;
        int line;
        int column;
        QString expected;
        QString found;
    } cases[] = {
        {texts::getVolume + QLatin1Char('\n'), 1, int(texts::getVolume.size()) + 1, "the end of the script", "\\n"},
        {QStringLiteral("tell application \"iTunes\" to pause"), 1, 19, "“Music\"", "iTunes"},
        {QString(play).replace(QStringLiteral("off      --"), QStringLiteral("off     --")), 3, 32, "“ -- Music only",
         "-- Music only"},
        {texts::albumTracks(QStringLiteral("Harbour")).replace(QStringLiteral("Harbour"), QStringLiteral("Har\\bour")),
         3, 68, "escapes", "\\bour"},
        {texts::albumHead + QStringLiteral("\"Harbour"), 3, 72, "closing quote", ""},
        {QString(), 1, 1, "“tell application", ""},
        {texts::position(20).replace(QStringLiteral("20.0"), QStringLiteral("20")), 2, 30, "a decimal point", "\\n"},
    };
    for (const auto& c : cases) {
        // Names the failing text in every failure message of the iteration.
        SCOPED_TRACE(c.text.toStdString());
        const Parsed parsed = parse(c.text);
        ASSERT_TRUE(std::holds_alternative<SyntaxError>(parsed));
        const SyntaxError& error = std::get<SyntaxError>(parsed);
        EXPECT_EQ(error.line, c.line);
        EXPECT_EQ(error.column, c.column);
        EXPECT_TRUE(error.expected.contains(c.expected)) << error.expected.toStdString();
        // found is compared only by prefix, because the parser may report more text beyond the
        // point of divergence.
        EXPECT_EQ(error.found.left(c.found.size()), c.found);
        // The message must carry the position in the form "line L, column C".
        EXPECT_TRUE(error.message().contains(QStringLiteral("line %1, column %2").arg(c.line).arg(c.column)))
            << error.message().toStdString();
    }
}

} // namespace music_script_test
