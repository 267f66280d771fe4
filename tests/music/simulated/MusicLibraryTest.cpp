#include "music/Descriptor.h"
#include "music/simulated/MusicLibrary.h"
#include "support/HostileFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace music_library_test {

// Google Test builds a new fixture for each test, so each test starts with an empty temporary
// folder. Names such as "library.json" can be reused between tests, and writing a name again
// within one test replaces that file, because WriteOnly truncates.
class MusicLibraryFileTest : public ::testing::Test {
protected:
    // Writes bytes under a name relative to the temporary folder and returns the full path, ready
    // for readMusicLibraryFile.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        // Makes the parent folders first, so that nested names such as "covers/x.png" can be
        // written.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // EXPECT rather than ASSERT, because Google Test's ASSERT macros can only be used in
        // functions that return void.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Unwraps a successful read. On an error it records a non-fatal failure with the error's
    // describe() text and returns an empty library, so the test can carry on and report its other
    // mismatches.
    static MusicLibrary loaded(const MusicLibraryFileResult& result)
    {
        if (const auto* error = std::get_if<MusicLibraryFileError>(&result)) {
            ADD_FAILURE() << error->describe().toStdString();
            return MusicLibrary();
        }
        return std::get<MusicLibrary>(result);
    }

    // The fault a read names; empty for a library.
    static QString faultOf(const MusicLibraryFileResult& result)
    {
        // Tests compare two faultOf results, so two successful reads compare equal (both empty),
        // and two failed reads must name the identical text.
        if (const auto* error = std::get_if<MusicLibraryFileError>(&result))
            return error->fault;
        return QString();
    }

    // The two results of readBothWays. asWritten has the plain key; whole has the escaped key.
    struct ReadBothWays {
        MusicLibraryFileResult asWritten;
        MusicLibraryFileResult whole;
    };
    // `{"tracks": ` + rest, read as written (a track at a time where it can be), and
    // the same file with the key spelled with an escape, which is read whole. None
    // when the file is no JSON, after checking that the read names that fault where
    // it lies; else the two reads, which name the same fault.
    std::optional<ReadBothWays> readBothWays(const QByteArray& rest)
    {
        // The plain-key content. It is also the text whose JSON validity is checked below, because
        // the expected byte offset belongs to this file.
        const QByteArray byTrack = "{\"tracks\": " + rest;
        // Two distinct file names, so neither write replaces the other before both reads are done.
        ReadBothWays reads{readMusicLibraryFile(write(QStringLiteral("by-track.json"), byTrack)),
                           readMusicLibraryFile(write(QStringLiteral("whole.json"), "{\"tr\\u0061cks\": " + rest))};
        QJsonParseError jsonError;
        QJsonDocument::fromJson(byTrack, &jsonError);
        if (jsonError.error != QJsonParseError::NoError) {
            // The fault must match exactly: Qt's own error string and its byte offset, wrapped as
            // "is not valid JSON (… at byte N)".
            EXPECT_EQ(faultOf(reads.asWritten), QStringLiteral("is not valid JSON (%1 at byte %2)")
                                                    .arg(jsonError.errorString())
                                                    .arg(jsonError.offset));
            // No value tells the caller the case is already checked and has no library to compare.
            return std::nullopt;
        }
        // For valid JSON, both reads must agree: both succeed (empty faults) or both name the same
        // fault.
        EXPECT_EQ(faultOf(reads.asWritten), faultOf(reads.whole));
        return reads;
    }

    // QTemporaryDir removes itself and its files when the fixture is destroyed.
    QTemporaryDir dir;
};

TEST_F(MusicLibraryFileTest, TracksOfOneCoverShareItsBytesWhicheverWayThePathIsWritten)
{
    // Two distinct covers, so a cover taken from the wrong file would be noticed.
    write(QStringLiteral("covers/x.png"), "cover x");
    write(QStringLiteral("covers/y.png"), "cover y");
    const QString path = write(QStringLiteral("library.json"), R"({"tracks": [
        {"id": "0000000000000001", "name": "A", "duration": 1, "artwork": "covers/x.png"},
        {"id": "0000000000000002", "name": "B", "duration": 1, "artwork": "covers/../covers/x.png"},
        {"id": "0000000000000003", "name": "C", "duration": 1, "artwork": "covers/y.png"}
    ]})");
    const MusicLibrary library = loaded(readMusicLibraryFile(path));
    ASSERT_EQ(library.tracks.size(), 3);
    EXPECT_EQ(library.tracks[1].artwork, QByteArray("cover x"));
    // Equal data pointers mean the two QByteArrays share one buffer, not merely equal contents. So
    // a path written two ways still resolves to one cover.
    EXPECT_EQ(library.tracks[0].artwork.constData(), library.tracks[1].artwork.constData()) << "read once";
    EXPECT_EQ(library.tracks[2].artwork, QByteArray("cover y"));
}

TEST_F(MusicLibraryFileTest, RepeatedTextsAndPlaylistEntriesShareTheirCharacters)
{
    // The ids mix letter case: track "a" is lower case in the tracks but upper case in the
    // playlist, and track "B" the other way round. So matching a playlist entry to its track must
    // ignore case in both directions.
    const QString path = write(QStringLiteral("library.json"), R"({"tracks": [
        {"id": "000000000000000a", "name": "A", "duration": 1, "artist": "Mara", "album": "Harbour", "albumArtist": "M."},
        {"id": "000000000000000B", "name": "B", "duration": 1, "artist": "Mara", "album": "Harbour", "albumArtist": "M."},
        {"id": "000000000000000C", "name": "C", "duration": 1, "artist": "Harbour", "album": "Mara"}
    ], "playlists": [{"id": "1122334455667788", "name": "FM", "tracks": ["000000000000000A", "000000000000000b"]}]})");
    const MusicLibrary library = loaded(readMusicLibraryFile(path));
    ASSERT_EQ(library.tracks.size(), 3);
    const MusicTrack& a = library.tracks[0];
    const MusicTrack& b = library.tracks[1];
    const MusicTrack& c = library.tracks[2];
    EXPECT_EQ(a.artist.constData(), b.artist.constData());
    EXPECT_EQ(a.album.constData(), b.album.constData());
    EXPECT_EQ(a.albumArtist.constData(), b.albumArtist.constData());
    // "Harbour" and "Mara" swap fields in track C, yet must still point at the same characters as
    // A's texts.
    EXPECT_EQ(c.artist.constData(), a.album.constData()) << "one text, whichever field it fills";
    EXPECT_EQ(c.album, QStringLiteral("Mara"));
    ASSERT_EQ(library.playlists.size(), 1);
    // Playlist entries come back in upper case, whatever case the file used.
    ASSERT_EQ(library.playlists[0].trackIDs, (QStringList{"000000000000000A", "000000000000000B"}));
    // Beyond equal text, the playlist entry shares the track id's buffer.
    EXPECT_EQ(library.playlists[0].trackIDs[0].constData(), a.id.constData()) << "in any letter case";
    EXPECT_EQ(library.playlists[0].trackIDs[1].constData(), b.id.constData());
}

TEST_F(MusicLibraryFileTest, AGoodFileGivesItsFieldsAndTheDefaultsForTheRest)
{
    write(QStringLiteral("covers/x.png"), "cover x");
    write(QStringLiteral("covers/p.png"), "cover p");
    // The first track sets every field; the second sets only the required id, name and duration,
    // plus artwork whose file does not exist. The second playlist has no "tracks" key.
    const QString path = write(QStringLiteral("library.json"), R"({
        "tracks": [
            {"id": "0a1b2c3d4e5f6071", "name": "Full", "artist": "Mara", "album": "Harbour", "albumArtist": "M.",
             "compilation": true, "duration": 215.3, "enabled": false, "cloudStatus": "no longer available",
             "disc": 2, "number": 3, "artwork": "covers/x.png", "rating": 80},
            {"id": "0000000000000002", "name": "Bare", "duration": 60, "artwork": "covers/missing.png"}
        ],
        "playlists": [
            {"id": "1122334455667788", "name": "Jazz FM", "tracks": ["0A1B2C3D4E5F6071", "0000000000000002", "0a1b2c3d4e5f6071"],
             "artwork": "covers/p.png"},
            {"id": "1122334455667789", "name": "Empty"}
        ],
        "airplay": [{"name": "Computer", "kind": "computer", "selected": true},
                    {"name": "Garage", "available": false, "supportsAudio": false}],
        "volume": 60
    })");

    const MusicLibrary library = loaded(readMusicLibraryFile(path));
    ASSERT_EQ(library.tracks.size(), 2);
    const MusicTrack& full = library.tracks[0];
    // "0a1b…" in the file becomes "0A1B…" in the library.
    EXPECT_EQ(full.id, QStringLiteral("0A1B2C3D4E5F6071")) << "ids are Music's upper-case spelling";
    EXPECT_EQ(full.name, QStringLiteral("Full"));
    EXPECT_EQ(full.artist, QStringLiteral("Mara"));
    EXPECT_EQ(full.album, QStringLiteral("Harbour"));
    EXPECT_EQ(full.albumArtist, QStringLiteral("M."));
    EXPECT_TRUE(full.compilation);
    // Exact comparison of doubles holds here, because the parsed text and the C++ literal 215.3
    // both give the nearest double.
    EXPECT_EQ(full.duration, 215.3);
    EXPECT_FALSE(full.enabled);
    EXPECT_EQ(full.cloudStatus, MusicCloudStatus::NoLongerAvailable);
    EXPECT_EQ(full.disc, 2);
    EXPECT_EQ(full.number, 3);
    // The path "covers/x.png" is resolved against the folder of library.json, not against the
    // working directory.
    EXPECT_EQ(full.artwork, QByteArray("cover x")) << "relative to the file's folder";

    const MusicTrack& bare = library.tracks[1];
    EXPECT_TRUE(bare.artist.isEmpty() && bare.album.isEmpty() && bare.albumArtist.isEmpty());
    EXPECT_FALSE(bare.compilation);
    EXPECT_TRUE(bare.enabled);
    EXPECT_EQ(bare.cloudStatus, MusicCloudStatus::Unknown);
    EXPECT_EQ(bare.disc, 0);
    EXPECT_EQ(bare.number, 0);
    EXPECT_TRUE(bare.artwork.isEmpty()) << "a missing picture is no artwork, not a fault";

    ASSERT_EQ(library.playlists.size(), 2);
    // A repeated track stays in the playlist, in file order, and each entry is upper-cased.
    EXPECT_EQ(library.playlists[0].trackIDs,
              (QStringList{"0A1B2C3D4E5F6071", "0000000000000002", "0A1B2C3D4E5F6071"}));
    EXPECT_EQ(library.playlists[0].artwork, QByteArray("cover p"));
    EXPECT_TRUE(library.playlists[1].trackIDs.isEmpty());

    ASSERT_EQ(library.airPlay.size(), 2);
    // The second device omits "kind" and "selected", so it gets the defaults "unknown" and false.
    // Its false "available" and "supportsAudio" come from the file.
    EXPECT_EQ(library.airPlay[1].kind, QStringLiteral("unknown"));
    EXPECT_FALSE(library.airPlay[1].available);
    EXPECT_FALSE(library.airPlay[1].supportsAudio);
    EXPECT_FALSE(library.airPlay[1].selected);
    EXPECT_EQ(library.volume, 60);

    // "{}" is a complete library: no tracks, and one default device, "Computer", that is
    // available, supports audio and is selected.
    const MusicLibrary minimal = loaded(readMusicLibraryFile(write(QStringLiteral("minimal.json"), "{}")));
    EXPECT_TRUE(minimal.tracks.isEmpty());
    ASSERT_EQ(minimal.airPlay.size(), 1);
    EXPECT_EQ(minimal.airPlay[0].name, QStringLiteral("Computer"));
    EXPECT_EQ(minimal.airPlay[0].kind, QStringLiteral("computer"));
    EXPECT_TRUE(minimal.airPlay[0].available && minimal.airPlay[0].supportsAudio && minimal.airPlay[0].selected);
}

TEST_F(MusicLibraryFileTest, AFileThatCannotBeUsedNamesItsFault)
{
    const QByteArray track = R"({"id": "0000000000000001", "name": "One", "duration": 60})";
    // Each case pins only a substring of the fault, so message wording around it can change. Some
    // cases pin order: a JSON fault later in the file wins over a track fault before it, and
    // within a playlist's track list the first bad entry in file order is named. An unknown track
    // also wins over an artwork that is no text before it and over a fault in a later playlist.
    const struct {
        // Given to SCOPED_TRACE, so a failure says which case it came from.
        const char* name;
        // The whole content of the file to read.
        QByteArray json;
        // Text that the fault must contain.
        const char* fault;
    } cases[] = {
        {"not JSON", "{\"tracks\": [", "not valid JSON"},
        {"crossed brackets after good tracks", "{\"tracks\": [" + track + "], \"playlists\": [}, \"volume\": 1}",
         "not valid JSON"},
        {"a word that is no JSON after good tracks", "{\"tracks\": [" + track + "], \"volume\": fals}",
         "not valid JSON"},
        {"not JSON among the tracks", "{\"tracks\": [" + track + ",]}", "not valid JSON"},
        {"not JSON within a track", R"({"tracks": [{"id": "0000000000000001", "name": "One", "duration": 6O}]})",
         "not valid JSON"},
        {"a track's fault before a fault of JSON",
         R"({"tracks": [{"id": "0000000000000001", "name": "One"}], "volume": tru})", "not valid JSON"},
        {"not an object", "[]", "does not hold a JSON object"},
        {"tracks not a list", R"({"tracks": {}})", "\"tracks\" is not a list"},
        {"track not an object", R"({"tracks": [3]})", "track 1 is not an object"},
        {"duplicate id", "{\"tracks\": [" + track + R"(, {"id": "0000000000000001", "name": "Two", "duration": 1}]})",
         "track 2 (0000000000000001) repeats the id"},
        {"no id", R"({"tracks": [{"name": "One", "duration": 60}]})", "track 1 has no \"id\""},
        {"id not hexadecimal", R"({"tracks": [{"id": "XYZ", "name": "One", "duration": 60}]})",
         "not 16 hexadecimal digits"},
        {"no name", R"({"tracks": [{"id": "0000000000000001", "duration": 60}]})", "has no \"name\""},
        {"no duration", R"({"tracks": [{"id": "0000000000000001", "name": "One"}]})", "has no \"duration\""},
        {"duration as text", R"({"tracks": [{"id": "0000000000000001", "name": "One", "duration": "3:40"}]})",
         "\"duration\" that is not a number of seconds"},
        {"negative duration", R"({"tracks": [{"id": "0000000000000001", "name": "One", "duration": -1}]})",
         "not a number of seconds"},
        {"flag as text", R"({"tracks": [{"id": "0000000000000001", "name": "One", "duration": 1, "enabled": "yes"}]})",
         "\"enabled\" that is not true or false"},
        {"unknown cloud status",
         R"({"tracks": [{"id": "0000000000000001", "name": "One", "duration": 1, "cloudStatus": "lost"}]})",
         "unknown \"cloudStatus\" \"lost\""},
        {"unknown track in a playlist",
         "{\"tracks\": [" + track + R"(], "playlists": [{"id": "1122334455667788", "name": "FM", "tracks": ["0000000000000009"]}]})",
         "playlist 1 (\"FM\") names the unknown track 0000000000000009"},
        {"an unknown track before an entry that is no text, and artwork that is no text",
         "{\"tracks\": [" + track + R"(], "playlists": [{"id": "1122334455667788", "name": "FM", "artwork": 1,
             "tracks": ["0000000000000001", "0000000000000009", 7]}]})",
         "playlist 1 (\"FM\") names the unknown track 0000000000000009"},
        {"an entry that is no text before an unknown track",
         "{\"tracks\": [" + track + R"(], "playlists": [{"id": "1122334455667788", "name": "FM",
             "tracks": ["0000000000000001", 7, "0000000000000009"]}]})",
         "playlist 1 (\"FM\") names the unknown track (not a text)"},
        {"an unknown track before a later playlist's fault",
         "{\"tracks\": [" + track + R"(], "playlists": [{"id": "1122334455667788", "name": "FM", "tracks": ["0000000000000009"]},
             {"id": "1122334455667799"}]})",
         "playlist 1 (\"FM\") names the unknown track 0000000000000009"},
        {"playlist without name", R"({"playlists": [{"id": "1122334455667788"}]})", "playlist 1 has no \"name\""},
        {"device without name", R"({"airplay": [{"kind": "HomePod"}]})", "AirPlay device 1 has no \"name\""},
        {"volume out of range", R"({"volume": 150})", "\"volume\" is not a whole number from 0 to 100"},
    };
    // Every case rewrites broken.json, so each read sees only its own case's bytes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write(QStringLiteral("broken.json"), c.json);
        const MusicLibraryFileResult result = readMusicLibraryFile(path);
        const auto* error = std::get_if<MusicLibraryFileError>(&result);
        ASSERT_NE(error, nullptr);
        // The error names exactly the path that was passed in.
        EXPECT_EQ(error->file, path);
        EXPECT_TRUE(error->fault.contains(QString::fromUtf8(c.fault))) << error->fault.toStdString();
    }
    // A file that does not exist gives an error rather than an empty library.
    const MusicLibraryFileResult missing = readMusicLibraryFile(dir.filePath(QStringLiteral("nowhere.json")));
    ASSERT_TRUE(std::holds_alternative<MusicLibraryFileError>(missing));
    EXPECT_TRUE(std::get<MusicLibraryFileError>(missing).fault.contains(QStringLiteral("can't be read")));
}

// What is no library file is refused at once, with its name and why.
TEST_F(MusicLibraryFileTest, WhatIsNoLibraryFileIsRefusedAtOnce)
{
    // Each HostileFile case gives a kind, for making the file, and a reason, which the fault must
    // begin with.
    for (const HostileFile::Case& c : HostileFile::cases) {
        SCOPED_TRACE(c.name);
        // The file name carries the kind's number, so each case has a file of its own.
        const QString path = dir.filePath(QStringLiteral("hostile-%1").arg(int(c.kind)));
        ASSERT_TRUE(HostileFile::make(c.kind, path));
        const MusicLibraryFileResult result = readMusicLibraryFile(path);
        const auto* error = std::get_if<MusicLibraryFileError>(&result);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->file, path);
        EXPECT_TRUE(error->fault.startsWith(QString::fromLatin1(c.reason))) << error->fault.toStdString();
        // The reason follows the file's name as the rest of one sentence.
        EXPECT_EQ(error->describe(), path + u' ' + error->fault);
    }
}

TEST_F(MusicLibraryFileTest, ReadsTheSameLibraryHoweverTheFileIsLaidOut)
{
    const QByteArray one = R"({"id": "0000000000000001", "name": "One", "duration": 60})";
    // The second name holds brackets, braces and an escaped quote. A reader that splits the track
    // list must treat these as part of the text.
    const QByteArray two = R"({"id": "0000000000000002", "name": "Tw]o\"}{", "duration": 1})";
    const QByteArray playlist = R"([{"id": "1122334455667788", "name": "FM", "tracks": ["0000000000000002"]}])";
    // The same two tracks and playlist in four layouts: tracks before the playlists, tracks after
    // a playlist that already names them, the key written with an escape, and whitespace
    // everywhere JSON allows it.
    const struct {
        const char* name;
        QByteArray json;
    } cases[] = {
        {"tracks first", "{\"tracks\": [" + one + ", " + two + "], \"playlists\": " + playlist + "}"},
        {"tracks after the playlists naming them", "{\"playlists\": " + playlist + ", \"tracks\": [" + one + ","
                                                       + two + "]}"},
        {"the key spelled with an escape", "{\"tr\\u0061cks\": [" + one + ", " + two + "], \"playlists\": "
                                               + playlist + "}"},
        {"tabs and line breaks", "\n{\t\"playlists\":\r\n" + playlist + ",\n\"tracks\"\n:\n[\n" + one + "\n,\n"
                                     + two + "\n]\n}\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every layout is written over the same library.json.
        const MusicLibrary library = loaded(readMusicLibraryFile(write(QStringLiteral("library.json"), c.json)));
        ASSERT_EQ(library.tracks.size(), 2);
        EXPECT_EQ(library.tracks[0].name, QStringLiteral("One"));
        EXPECT_EQ(library.tracks[1].name, QStringLiteral("Tw]o\"}{"));
        EXPECT_EQ(library.tracks[1].id, QStringLiteral("0000000000000002"));
        ASSERT_EQ(library.playlists.size(), 1);
        // The playlist resolves "…0002" even when it comes before the track that defines it.
        EXPECT_EQ(library.playlists[0].trackIDs, QStringList{QStringLiteral("0000000000000002")});
    }
}

// A track read a track at a time, by whichever parser takes it, gives what the file
// read whole gives (the key spelled with an escape makes it be read whole), and a
// fault of JSON among the tracks is Qt's parser's, where it lies in the file.
TEST_F(MusicLibraryFileTest, ReadsEachTrackAsTheWholeFileWouldWhateverTheTrackHolds)
{
    // The first track is fixed. The second is the case's track, and the playlist always names
    // "…0002". A case whose track has another id, such as "…00aa" or a repeat of "…0001", so fails
    // with an unknown or repeated track, and both reads must name the same fault.
    const QByteArray one = R"({"id": "0000000000000001", "name": "One", "duration": 60})";
    const struct {
        const char* name;
        QByteArray track;
    } tracks[] = {
        {"every field",
         R"({"id": "00000000000000aa", "name": "Two", "duration": 1.5e2, "artist": "A", "album": "B",
             "albumArtist": "C", "compilation": true, "enabled": false, "cloudStatus": "matched",
             "disc": 2, "number": 1.2E1, "file": "x/../two.mp3"})"},
        {"escapes and a surrogate pair", R"({"id": "0000000000000002", "name": "\"\u00e9\ud83c\udfb5\n", "duration": 1})"},
        {"UTF-8 as it is", "{\"id\": \"0000000000000002\", \"name\": \"Caf\xc3\xa9\", \"duration\": 1}"},
        {"a duplicate key", R"({"id": "0000000000000002", "name": "A", "name": "B", "duration": 1})"},
        {"unknown and nested keys", R"({"id": "0000000000000002", "name": "A", "duration": 1, "x": {"y": [1]}, "z": 3})"},
        {"a lone surrogate", R"({"id": "0000000000000002", "name": "\ud83c", "duration": 1})"},
        {"null for a text", R"({"id": "0000000000000002", "name": "A", "duration": 1, "artist": null})"},
        {"a duration below zero", R"({"id": "0000000000000002", "name": "A", "duration": -1e-3})"},
        {"a fractional number", R"({"id": "0000000000000002", "name": "A", "duration": 1, "disc": 1.5})"},
        {"the id of the track before", R"({"id": "0000000000000001", "name": "A", "duration": 1})"},
        {"not JSON", R"({"id": "0000000000000002", "name": "A", "duration": 1e})"},
        {"not JSON in a nested value", R"({"id": "0000000000000002", "name": "A", "duration": 1, "x": [01]})"},
    };
    // Some cases succeed and some fail. The point is only that both reads agree.
    for (const auto& c : tracks) {
        SCOPED_TRACE(c.name);
        const std::optional<ReadBothWays> reads =
            readBothWays("[" + one + ", " + c.track + "], \"playlists\": [{\"id\": \"1122334455667788\", "
                         "\"name\": \"FM\", \"tracks\": [\"0000000000000002\"]}]}");
        // A case that is no JSON was already checked for Qt's message and offset inside
        // readBothWays.
        if (!reads)
            continue;
        // When the plain read succeeds, the escaped read must too, with equal tracks and
        // playlists. When it fails, readBothWays has already compared the two faults.
        if (const auto* library = std::get_if<MusicLibrary>(&reads->asWritten)) {
            const auto* expected = std::get_if<MusicLibrary>(&reads->whole);
            ASSERT_TRUE(expected);
            EXPECT_EQ(library->tracks, expected->tracks);
            EXPECT_EQ(library->playlists, expected->playlists);
        }
    }
}

// A large list of tracks is read in two halves on two threads: the library is the one
// the file read whole gives, in the file's order, covers and all, and any fault (in
// either half, or a repeat across them) is the one the file read whole names, a
// fault of JSON where it lies in the file.
TEST_F(MusicLibraryFileTest, ALargeLibraryReadsAsTheWholeFileWouldWhereverItsFaultLies)
{
    write(QStringLiteral("covers/x.png"), "cover x");
    constexpr int count = 6000;  // well past the length read on two threads
    // Track i has id i+1 in hex, padded to 16 digits: i = 0 gives "0000000000000001" and i = 255
    // gives "0000000000000100". Durations cycle from 60 to 66 seconds, and the artist changes
    // every 40 tracks, so artist texts repeat across the list.
    const auto track = [](int i) -> QByteArray {
        return QByteArray(R"({"id": ")") + QByteArray::number(i + 1, 16).rightJustified(16, '0')
            + R"(", "name": "Song )" + QByteArray::number(i) + R"(", "duration": )" + QByteArray::number(60 + i % 7)
            + R"(, "artist": "Artist )" + QByteArray::number(i / 40) + R"(", "artwork": "covers/x.png"})";
    };
    // Builds all count tracks joined by ",\n", with track number "at" swapped for the replacement.
    // An "at" of -1 matches no index, so nothing is swapped.
    const auto tracks = [&](int at, const QByteArray& replacement) -> QByteArray {
        QList<QByteArray> list;
        for (int i = 0; i < count; ++i)
            list.append(i == at ? replacement : track(i));
        return list.join(",\n");
    };
    // The last track's id: count 6000 is 0x1770, so this is "0000000000001770".
    const QByteArray last = QByteArray::number(count, 16).rightJustified(16, '0');
    // The default playlists close the track list. The one playlist names the last track (in the
    // later half) and then the first.
    const QByteArray playlists = R"(], "playlists": [{"id": "1122334455667788", "name": "FM", "tracks": [")" + last
        + R"(", "0000000000000001"]}]})";
    // Replacement tracks cover a repeated id across and within the halves, a field fault in each
    // half, and bad JSON in each half. Playlist overrides cover an unknown id ("…FFFFF" exceeds
    // every generated id) and a JSON fault.
    const struct {
        const char* name;
        int at;  // the track replaced, -1 none
        QByteArray replacement;
        QByteArray playlists = {};  // else the ones above
    } cases[] = {
        {"a good file", -1, {}},
        {"the last track repeats the first one's id", count - 1, track(0)},
        {"a track of the later half repeats one of its own", count - 1, track(count - 2)},
        {"a fault of the later half", count - 2, R"({"id": "00000000000000FF", "name": "A", "duration": "3:40"})"},
        {"a fault of the first half", 3, R"({"id": "00000000000000FF", "name": "A"})"},
        {"not JSON in the later half", count - 3, R"({"id": "0000000000000002", "name": "A", "duration": 1e})"},
        {"not JSON in the first half", 1, R"({"id": "0000000000000002", "name": "A", "duration": 1e})"},
        {"a playlist names an unknown track", -1, {},
         R"(], "playlists": [{"id": "1122334455667788", "name": "FM", "tracks": ["0000000000000001", "00000000000FFFFF"]}]})"},
        {"a playlist's fault after one naming an unknown track", -1, {},
         R"(], "playlists": [{"id": "1122334455667788", "name": "FM", "tracks": ["00000000000FFFFF"]}, {"id": "11"}]})"},
        {"a fault of JSON among the playlists", -1, {},
         R"(], "playlists": [{"id": "1122334455667788", "name": "FM", "tracks": ["0000000000000001",]}]})"},
    };
    // Each case writes two files of about 6000 tracks, one per spelling of the key.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<ReadBothWays> reads =
            readBothWays("[" + tracks(c.at, c.replacement) + (c.playlists.isEmpty() ? playlists : c.playlists));
        // The JSON-fault cases end here, after their offset check.
        if (!reads)
            continue;
        // Every case with a replacement or its own playlists is faulty. Beyond the agreement check
        // in readBothWays, this confirms the read really failed instead of both reads agreeing on
        // success.
        if (c.at >= 0 || !c.playlists.isEmpty()) {
            EXPECT_FALSE(faultOf(reads->asWritten).isEmpty());
            continue;
        }
        const MusicLibrary library = loaded(reads->asWritten);
        const MusicLibrary whole = loaded(reads->whole);
        ASSERT_EQ(library.tracks.size(), count);
        // Tracks match the whole read in content and in file order.
        EXPECT_EQ(library.tracks, whole.tracks);
        EXPECT_EQ(library.playlists, whole.playlists);
        ASSERT_EQ(library.playlists[0].trackIDs.size(), 2);
        // The playlist entry for the last track shares that track's id buffer.
        EXPECT_EQ(library.playlists[0].trackIDs[0].constData(), library.tracks.last().id.constData())
            << "a track of the later half, by its own id";
        // The cover is resolved even in the split read.
        EXPECT_EQ(library.tracks.first().artwork, QByteArray("cover x"));
        EXPECT_EQ(library.tracks.first().artwork.constData(), library.tracks.last().artwork.constData())
            << "one cover read once for both halves";
    }
}

TEST_F(MusicLibraryFileTest, AFaultyFileGivesOneLineAndAnEmptyLibraryAndStaysAsItWas)
{
    // Valid JSON whose only track lacks "duration".
    const QByteArray bytes = R"({"tracks": [{"id": "0000000000000001", "name": "One"}]})";
    const QString path = write(QStringLiteral("library.json"), bytes);
    // Taken before the read, to show afterwards that the read left the file untouched.
    const QDateTime modified = QFileInfo(path).lastModified();

    QStringList lines;
    // The callback collects each line that musicLibraryForPath reports.
    const MusicLibrary library = musicLibraryForPath(path, [&lines](const QString& line) { lines.append(line); });
    ASSERT_EQ(lines.size(), 1);
    EXPECT_FALSE(lines[0].contains(QLatin1Char('\n')));
    EXPECT_TRUE(lines[0].contains(path));
    // The line has the form "<path>: <fault>".
    EXPECT_TRUE(lines[0].contains(path + QStringLiteral(": track 1 (0000000000000001) has no \"duration\""))) << lines[0].toStdString();
    EXPECT_TRUE(library.tracks.isEmpty());
    EXPECT_TRUE(library.playlists.isEmpty());

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes on disk are unchanged.
    EXPECT_EQ(file.readAll(), bytes);
    EXPECT_EQ(QFileInfo(path).lastModified(), modified);

    // The same list is reused, so any line from the good file would raise its size above 1.
    const MusicLibrary good = musicLibraryForPath(write(QStringLiteral("good.json"), "{\"volume\": 7}"),
                                                  [&lines](const QString& line) { lines.append(line); });
    EXPECT_EQ(good.volume, 7);
    EXPECT_EQ(lines.size(), 1) << "a good file says nothing";
}

TEST(MusicCloudStatus, NamesRoundTripAndTheUnplayableOnesCarryTheirCodes)
{
    const struct {
        const char* name;
        // A reference to a char array of five forces four-character literals plus the terminator.
        const char (&code)[5];
    } unplayable[] = {{"ineligible", "kRej"}, {"removed", "kRem"}, {"error", "kErr"}, {"duplicate", "kDup"},
                      {"no longer available", "kRev"}};
    // Each status that stops a track from playing maps to its own four-character code, checked
    // against Descriptor::fourCharCode.
    for (const auto& c : unplayable) {
        const std::optional<MusicCloudStatus> status = musicCloudStatusFromName(QString::fromLatin1(c.name));
        ASSERT_TRUE(status) << c.name;
        EXPECT_EQ(musicCloudStatusCode(*status), Descriptor::fourCharCode(c.code)) << c.name;
    }
    QSet<quint32> codes;
    // All eleven names map to a status and back to the same name. The codes go into a set, so the
    // size check below finds any two statuses sharing a code.
    for (const char* name : {"unknown", "purchased", "matched", "uploaded", "ineligible", "removed", "error",
                             "duplicate", "subscription", "prerelease", "no longer available"}) {
        const std::optional<MusicCloudStatus> status = musicCloudStatusFromName(QString::fromLatin1(name));
        ASSERT_TRUE(status) << name;
        EXPECT_EQ(musicCloudStatusName(*status), QString::fromLatin1(name));
        codes.insert(musicCloudStatusCode(*status));
    }
    EXPECT_EQ(codes.size(), 11) << "every status has its own code";
    // Name lookup is case-sensitive: a capitalised name gives no status.
    EXPECT_FALSE(musicCloudStatusFromName(QStringLiteral("Matched"))) << "Music's names are lower case";
}

TEST(DemoMusicLibrary, KeepsItsPromises)
{
    // An empty path gives the demo library. The same library is compared with demoMusicLibrary()
    // at the end of the test.
    const MusicLibrary library = musicLibraryForPath(QString());

    // Ids are 16 upper-case hexadecimal digits, anchored at both ends.
    const QRegularExpression persistentID(QStringLiteral("^[0-9A-F]{16}$"));
    QSet<QString> ids;
    for (const MusicTrack& track : library.tracks) {
        EXPECT_TRUE(persistentID.match(track.id).hasMatch()) << track.id.toStdString();
        ids.insert(track.id);
        // Each demo track lasts from 60 to 540 seconds, inclusive.
        EXPECT_GE(track.duration, 60.0);
        EXPECT_LE(track.duration, 540.0);
    }
    EXPECT_EQ(ids.size(), library.tracks.size()) << "persistent IDs are unique";

    ASSERT_EQ(library.playlists.size(), 12);
    // Counts the playlists whose names end in " FM" or " Radio". Between 8 and 11 of the 12 must.
    const auto radioLike = std::count_if(library.playlists.cbegin(), library.playlists.cend(), [](const MusicPlaylist& p) {
        return p.name.endsWith(QStringLiteral(" FM")) || p.name.endsWith(QStringLiteral(" Radio"));
    });
    EXPECT_GE(radioLike, 8);
    EXPECT_LT(radioLike, 12) << "some playlists are not radio stations";
    for (const MusicPlaylist& playlist : library.playlists) {
        // Each playlist holds 20 to 80 entries, and every entry names a demo track.
        EXPECT_GE(playlist.trackIDs.size(), 20) << playlist.name.toStdString();
        EXPECT_LE(playlist.trackIDs.size(), 80) << playlist.name.toStdString();
        for (const QString& id : playlist.trackIDs)
            EXPECT_TRUE(ids.contains(id));
    }

    // A compilation without an album artist must exist, alongside tracks that do have one.
    EXPECT_TRUE(std::any_of(library.tracks.cbegin(), library.tracks.cend(), [](const MusicTrack& t) {
        return t.compilation && t.albumArtist.isEmpty();
    })) << "a compilation";
    EXPECT_TRUE(std::any_of(library.tracks.cbegin(), library.tracks.cend(),
                            [](const MusicTrack& t) { return !t.albumArtist.isEmpty(); }));
    EXPECT_TRUE(std::any_of(library.tracks.cbegin(), library.tracks.cend(), [](const MusicTrack& t) { return !t.enabled; }));
    // Each status that stops a track from playing appears on at least one demo track.
    for (MusicCloudStatus status : {MusicCloudStatus::Ineligible, MusicCloudStatus::Removed, MusicCloudStatus::Error,
                                    MusicCloudStatus::Duplicate, MusicCloudStatus::NoLongerAvailable}) {
        EXPECT_TRUE(std::any_of(library.tracks.cbegin(), library.tracks.cend(),
                                [status](const MusicTrack& t) { return t.cloudStatus == status; }))
            << musicCloudStatusName(status).toStdString();
    }

    // Covers are real JPEG pictures, as a library's mostly are; a few albums have none.
    QSet<QByteArray> covers;
    // Tracks without a cover are counted, and distinct covers are collected by their bytes.
    int withoutCover = 0;
    for (const MusicTrack& track : library.tracks) {
        if (track.artwork.isEmpty())
            ++withoutCover;
        else
            covers.insert(track.artwork);
    }
    EXPECT_GT(withoutCover, 0);
    EXPECT_GT(covers.size(), 10);
    // Every distinct cover must decode as a JPEG.
    for (const QByteArray& cover : std::as_const(covers))
        EXPECT_FALSE(QImage::fromData(cover, "JPEG").isNull());
    EXPECT_TRUE(std::any_of(library.playlists.cbegin(), library.playlists.cend(),
                            [](const MusicPlaylist& p) { return !p.artwork.isEmpty(); }));

    // A second build gives the same tracks in the same order, so the demo library is
    // deterministic.
    const MusicLibrary again = demoMusicLibrary();
    ASSERT_EQ(again.tracks.size(), library.tracks.size());
    for (qsizetype i = 0; i < library.tracks.size(); ++i) {
        EXPECT_EQ(again.tracks[i].id, library.tracks[i].id);
        EXPECT_EQ(again.tracks[i].duration, library.tracks[i].duration);
    }
    // The twelve-playlist assert above guarantees that index 3 exists.
    EXPECT_EQ(again.playlists[3].trackIDs, library.playlists[3].trackIDs);
}

TEST(GeneratedMusicLibrary, HasTheSizeAskedForAndIsTheSameForTheSameSeed)
{
    // The test's name calls the third argument a seed. The asserts show that the first two set the
    // track and playlist counts.
    const MusicLibrary library = generatedMusicLibrary(6000, 120, 3);
    ASSERT_EQ(library.tracks.size(), 6000);
    ASSERT_EQ(library.playlists.size(), 120);
    QSet<QString> ids;
    for (const MusicTrack& track : library.tracks)
        ids.insert(track.id);
    // The 6000 ids are all distinct.
    EXPECT_EQ(ids.size(), 6000);
    for (const MusicPlaylist& playlist : library.playlists) {
        // Each generated playlist holds exactly 50 entries, and its first entry is a known track.
        EXPECT_EQ(playlist.trackIDs.size(), 50);
        EXPECT_TRUE(ids.contains(playlist.trackIDs.first()));
    }
    // A second call with the same arguments gives the same entries for playlist 7.
    EXPECT_EQ(generatedMusicLibrary(6000, 120, 3).playlists[7].trackIDs, library.playlists[7].trackIDs);
}

} // namespace music_library_test
