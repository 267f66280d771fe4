#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <variant>

// The library of the simulated Music app: tracks in library order, the user's
// playlists, the AirPlay devices and the sound volume. Plain values; the app
// copies what it is given and never changes the library afterwards.
//
// A library file (named by MIVARO_MUSIC_LIBRARY) is one JSON object:
//
//   {"tracks": [{"id": "0A1B2C3D4E5F6071", "name": "…", "artist": "…", "album": "…", "albumArtist": "",
//                "compilation": false, "duration": 215.3, "enabled": true, "cloudStatus": "matched",
//                "disc": 1, "number": 3, "artwork": "covers/x.png", "file": "music/x.flac"}],
//    "playlists": [{"id": "1122334455667788", "name": "Jazz FM", "tracks": ["0A1B2C3D4E5F6071"],
//                   "artwork": "covers/p.png"}],
//    "airplay": [{"name": "Computer", "kind": "computer", "selected": true}],
//    "volume": 60}
//
// - Required: a track's "id", "name" and "duration" (seconds, a number of 0 or more),
//   a playlist's "id" and "name", an AirPlay device's "name". Everything else may
//   be left out.
// - Ids are 16 hexadecimal digits, unique among the tracks (and among the
//   playlists), in either letter case; Music spells them in upper case, and so
//   does the app.
// - Defaults: texts empty, "compilation" false, "enabled" true, "cloudStatus"
//   "unknown", "disc" and "number" 0, no artwork, a playlist without tracks,
//   "volume" 50. Without "airplay" there is one device, "Computer" of kind
//   "computer", available, supporting audio and selected. A listed device
//   defaults to kind "unknown", "available" true, "supportsAudio" true,
//   "selected" false.
// - "cloudStatus" takes Music's names: "unknown", "purchased", "matched",
//   "uploaded", "ineligible", "removed", "error", "duplicate", "subscription",
//   "prerelease", "no longer available".
// - "artwork" is a path to an image file, relative to the library file's folder
//   (or absolute). Its bytes are handed out as they are; a missing file means
//   no artwork, not a broken library.
// - "file" is the audio file the track plays through the computer's sound
//   output, a path as for "artwork". Without it the track plays silently.
// - A playlist's "tracks" name track ids, in playlist order; a track may appear
//   in several playlists, and more than once in one.
// - Unknown keys are ignored. The file is only ever read.

enum class MusicCloudStatus {
    Unknown,
    Purchased,
    Matched,
    Uploaded,
    Ineligible,
    Removed,
    Error,
    Duplicate,
    Subscription,
    Prerelease,
    NoLongerAvailable,
};

// The four-character enumeration code that scripts receive for a cloud status.
quint32 musicCloudStatusCode(MusicCloudStatus status);
// Music's name of the status, as the library file spells it.
QString musicCloudStatusName(MusicCloudStatus status);
std::optional<MusicCloudStatus> musicCloudStatusFromName(const QString& name);

struct MusicTrack {
    QString id;  // persistent ID: 16 upper-case hexadecimal digits
    QString name;
    QString artist;
    QString album;
    QString albumArtist;
    bool compilation = false;
    double duration = 0;  // seconds
    bool enabled = true;
    MusicCloudStatus cloudStatus = MusicCloudStatus::Unknown;
    int disc = 0;
    int number = 0;
    QByteArray artwork;  // image file bytes (PNG, JPEG, ...); empty: no artwork
    QString file;        // the audio file it plays, absolute; empty: it plays silently

    bool operator==(const MusicTrack&) const = default;
};

struct MusicPlaylist {
    QString id;
    QString name;
    QStringList trackIDs;  // in playlist order
    QByteArray artwork;

    bool operator==(const MusicPlaylist&) const = default;
};

struct MusicAirPlayDevice {
    QString name;
    QString kind = QStringLiteral("unknown");  // "computer", "HomePod", "Apple TV", "TV", "Bluetooth device", …
    bool available = true;
    bool supportsAudio = true;
    bool selected = false;
};

struct MusicLibrary {
    QList<MusicTrack> tracks;  // library playlist 1, in library order
    QList<MusicPlaylist> playlists;
    QList<MusicAirPlayDevice> airPlay = {defaultComputer()};
    int volume = 50;

    static MusicAirPlayDevice defaultComputer();
};

// Why a library file could not be used; names the file and the fault.
struct MusicLibraryFileError {
    QString file;
    QString fault;
    // The fault follows the file's name ("… is a FIFO, not a regular file"), rather than
    // being a sentence of its own about a part of it ("…: track 1 has no \"duration\"").
    bool followsName = false;
    QString describe() const;
};

using MusicLibraryFileResult = std::variant<MusicLibrary, MusicLibraryFileError>;

// Reads and checks a library file. Never writes it.
MusicLibraryFileResult readMusicLibraryFile(const QString& path);

// The library to run with: the file named by path, else (no path) the built-in
// demo library. A file that cannot be used gets one line through report (standard
// error when none is given) and an empty library, so the app still runs.
MusicLibrary musicLibraryForPath(const QString& path,
                                 const std::function<void(const QString& line)>& report = {});

// Writes one line to standard error: how the library's readers report trouble.
void reportMusicLibraryLine(const QString& line);
// A name (of a file, a folder) quoted for such a line: quotes, backslashes and
// control characters spelled out, so that it stays one line.
QString quotedForReport(const QString& name);

// Where the library the process runs with comes from, in this order: the music
// folder named by MIVARO_MUSIC_FOLDER, the library file named by
// MIVARO_MUSIC_LIBRARY, the music folder of the "musicFolder" setting, else the
// user's own music folder (the desktop's: XDG_MUSIC_DIR, else ~/Music) once it
// holds a song, with the demo library standing in until then. A folder named that
// is not there gets one line, and the demo library stands in until it is.
struct MusicLibrarySource {
    QString folder;         // a music folder that exists
    QString file;           // else a library file
    QString missingFolder;  // else a folder named that is not there (now)

    // None of the three: the user's music folder.
    bool isUsersFolder() const { return folder.isEmpty() && file.isEmpty() && missingFolder.isEmpty(); }

    // Looks at nothing but whether a folder named is there.
    static MusicLibrarySource fromEnvironment(const std::function<void(const QString& line)>& report = {});
    // The user's music folder as the desktop names it; empty when it names the home
    // folder itself (the desktop's way of naming none). Reads the desktop's list of
    // folders: off the main thread.
    static QString usersMusicFolder();
};

// The built-in library: a dozen playlists, most named like radio stations, with
// albums, one compilation, a few disabled or unplayable tracks and generated cover
// art. The same on every run.
MusicLibrary demoMusicLibrary();

// A large made-up library for benchmarks: trackCount tracks in albums of twelve,
// playlistCount playlists of about trackCount / playlistCount tracks each, every
// album sharing one small cover. The same for the same arguments.
MusicLibrary generatedMusicLibrary(int trackCount, int playlistCount, quint32 seed = 1);

// A cover image as JPEG bytes, drawn from seed (colours and shapes).
QByteArray generatedCoverArt(quint32 seed, int size = 240);
