#pragma once

#include "MusicFolder.h"
#include "MusicLibrary.h"
#include "TagReader.h"

#include <QString>

#include <atomic>
#include <memory>
#include <optional>

// A music folder that can't be read yet, with the demo library standing in for it:
// a folder named (by a variable or the setting) that is not there, a drive not
// mounted or a network share not yet reached; or the user's own music folder while
// it holds no song. Each read looks at the folder again, and the first that finds
// it there (a folder; the user's holding a song) reads it as any music folder, as
// does every read after it: a folder that goes away again is an empty folder from
// then on, never the demo.
//
// Reads walk the folder: off the main thread, one at a time.
class AwaitedMusicFolder {
public:
    enum class Kind {
        Named,  // read once it is a folder
        Users,  // the desktop's music folder: read once it holds a song
    };

    // folder: the one named; for the user's, the desktop's names it
    // (MusicLibrarySource::usersMusicFolder), looked up at the first read.
    AwaitedMusicFolder(QString folder, Kind kind, QString cacheFile, std::shared_ptr<TagReader> reader,
                       MusicFolder::Report report = {});

    // Where the folder's state goes once it is read (MusicFolder::setStateReport).
    // Set before the first read.
    void setStateReport(MusicFolder::Report report);

    // The folder's library once it can be read, else the demo library.
    MusicLibrary read();
    // Whether a read has found the folder (and every later one reads it). Any thread.
    bool isRead() const { return m_read.load(std::memory_order_acquire); }
    // MusicFolder::keepLength once the folder is read; false before.
    bool keepLength(const QString& file, double seconds);

private:
    bool canBeRead() const;

    QString m_folder;
    bool m_located = false;
    const Kind m_kind;
    const QString m_cacheFile;
    const std::shared_ptr<TagReader> m_reader;
    const MusicFolder::Report m_report;
    MusicFolder::Report m_stateReport;
    std::unique_ptr<MusicFolder> m_music;
    std::optional<MusicLibrary> m_demo;  // made once: its covers are drawn
    std::atomic<bool> m_read = false;
};
