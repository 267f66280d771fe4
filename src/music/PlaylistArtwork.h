#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <functional>

// The cover images of library playlists, read through the music-library framework
// (MusicKitLibrary::shared()) rather than through Music's scripts. Asks the user
// for permission when nothing is decided yet.
//
// Main thread only. Returns at once; done runs later on the main thread with the
// picture of every wanted playlist (matched by exact name) whose artwork loaded.
// Never fails: a failure leaves names out, or the table empty. Keeps nothing
// between calls, and loads one image at a time: files only when they are regular
// and downloads within a size and a deadline, decoded on a worker to the largest
// cover size and compressed there (CoverImage::compact): a library of a thousand
// playlists with artwork is a few tens of megabytes in hand, not a gigabyte.
void loadPlaylistArtwork(const QSet<QString>& names, std::function<void(QHash<QString, QByteArray>)> done);
