#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <variant>

// The AppleScript texts that the simulated Music app understands, recognised by
// their fixed pieces and the typed slots between them (quoted texts, whole
// numbers, numbers with one decimal, track references), and turned into commands.
// Anything else is a syntax error: the app never guesses at a script.
namespace MusicScript {

// "track N of (first playlist whose persistent ID is "P")", or
// "(first track of library playlist 1 whose persistent ID is "T")".
struct TrackReference {
    enum class Kind { PlaylistIndex, LibraryID };
    Kind kind = Kind::LibraryID;
    QString id;        // the playlist's persistent ID, or the track's
    qint64 index = 0;  // 1-based position in the playlist; negative counts from the end

    bool operator==(const TrackReference&) const = default;
};

struct ListPlaylists {};        // id, name and track count of every user playlist
struct ReadLibraryAlbums {};    // five lists over library playlist 1
struct ReadPlaylistTracks {     // seven lists over one playlist
    QString playlistID;
};
struct ReadAlbumTracks {        // eleven lists over the library tracks of one album name
    QString album;
};
struct GetVolume {};
struct SetVolume {
    qint64 volume = 0;
};
struct ReadPlayerSnapshot {};   // index, position, name and id of the current track
struct ReadNowPlaying {};       // name, artist and player state as text
struct PlayTrack {              // shuffle and repeat off, then plays one track
    TrackReference want;        // whose persistent ID is the reply
    TrackReference play;
};
struct CheckPlaying {           // is Music playing the track with this persistent ID?
    QString trackID;
};
struct SetPosition {            // jump
    double seconds = 0;
};
struct CheckPosition {          // jump again if the jump did not take
    double threshold = 0;       // jumps again while the position is below this minus 2
    double retry = 0;
};
struct ListAirPlayDevices {};
struct SetAirPlayDevices {
    QStringList names;
};
struct ArtworkBlock {
    TrackReference track;
    bool emptyOnError = false;  // an "on error" branch appends the empty text
};
struct ReadArtwork {            // raw artwork data of several tracks, one try block each
    QList<ArtworkBlock> blocks;
};
struct Pause {};
struct CountLibraryTracks {};
struct ReadCurrentArtwork {};

using Command = std::variant<ListPlaylists, ReadLibraryAlbums, ReadPlaylistTracks, ReadAlbumTracks, GetVolume,
                             SetVolume, ReadPlayerSnapshot, ReadNowPlaying, PlayTrack, CheckPlaying, SetPosition,
                             CheckPosition, ListAirPlayDevices, SetAirPlayDevices, ReadArtwork, Pause, CountLibraryTracks,
                             ReadCurrentArtwork>;

// Where the text parted from every script the app knows, as far as it got.
struct SyntaxError {
    int line = 1;    // 1-based
    int column = 1;  // 1-based, in UTF-16 code units
    QString expected;
    QString found;
    QString message() const;
};

using Parsed = std::variant<Command, SyntaxError>;

Parsed parse(const QString& source);

} // namespace MusicScript
