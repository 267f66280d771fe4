#pragma once

#include "MusicLibrary.h"
#include "TagReader.h"

#include <QString>

#include <functional>
#include <memory>

// A folder of audio files read as the simulated Music app's library. Every file
// the tag reader opens with audio properties is a track (its title, else the file
// name without extension); every top-level subfolder is a playlist of the tracks
// below it, and every .m3u/.m3u8 file a playlist named after the file. Ids are
// derived from paths relative to the folder, so they stay the same across runs
// and rescans. The folder is only ever read. A file below a name that is no UTF-8
// (Latin-1, say) is read through a link beside the cache file, in "Music Folder
// Names", named by its id (its title: the tag's, else its name with the bad bytes
// replaced); the links of files gone go at the next scan. Playlist files under
// such names are read by their bytes too, and so are entries naming such files.
//
// Tags are kept in a cache file by path, size and modification time: a rescan
// opens only new and changed files. Each cause of trouble (files that can't be
// read, a link back into a folder above, an unreadable folder, playlist entries
// naming nothing) gives one line through `report`, with the count and the first
// few names: at the first scan, then only when what it names changed.
//
// Scans are costly: run them off the main thread, one at a time.
class MusicFolder {
public:
    using Report = std::function<void(const QString& line)>;

    // The most files the tag cache keeps: a library of 200,000 songs plays for well
    // over a year, beyond what a person collects, and its cache in memory stays near
    // 100 MB. A cache that lists more is dropped and made anew.
    static constexpr qint64 largestCacheCount = 200'000;

    // report: where the lines go; standard error when none is given.
    MusicFolder(QString folder, QString cacheFile, std::shared_ptr<TagReader> reader, Report report = {});
    ~MusicFolder();
    MusicFolder(const MusicFolder&) = delete;
    MusicFolder& operator=(const MusicFolder&) = delete;

    // Where the folder's own state goes, besides its line through `report`: why it
    // gives no music (it is empty, or can't be read, and why), in the words of that
    // line; empty once it gives music. Told at the first scan, then at each change.
    // Set before the first scan; called on the scanning thread.
    void setStateReport(Report report);

    // Reads the folder as it is now. The first scan reads the cache file; a scan
    // that changed what is known writes it back.
    MusicLibrary scan();
    // Keeps `seconds` as the length of a file the cache knows (its sound ends long
    // before the length its header gives), for as long as the file is unchanged:
    // scans report it from then on. False for a file the cache does not know.
    bool keepLength(const QString& file, double seconds);

    // The id of a track ("track") or playlist ("playlist", "folder") at this path
    // relative to the folder: 16 upper-case hexadecimal digits.
    static QString persistentID(const char* kind, const QString& relativePath);
    // Where the cache lives unless told otherwise: in Mivaro's data folder.
    static QString defaultCacheFile();
    // Whether the folder, or a folder below it, holds a file the reader may open
    // (by its ending): stops at the first. Nothing is opened; a folder that can't be
    // read, or is not there, holds none.
    static bool holdsSong(const QString& folder, const TagReader& reader);

private:
    struct Private;
    const std::unique_ptr<Private> d;
};

// A track's artwork: its own bytes, else the front cover embedded in its file,
// else a cover.jpg, folder.jpg or front.jpg beside the file or, for a link, beside
// the file it links to (whatever bytes name that folder). Empty when none.
QByteArray musicTrackArtwork(const MusicTrack& track, TagReader& reader);
// The same through TagLib.
QByteArray musicTrackArtwork(const MusicTrack& track);
