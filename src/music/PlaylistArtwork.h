#pragma once

#include <QHash>
#include <QImage>
#include <QSet>
#include <QString>

#include <functional>

// The cover images of library playlists, read through the music-library framework
// (MusicKitLibrary::shared()) rather than through Music's scripts. Asks the user
// for permission when nothing is decided yet.
//
// Main thread only. Returns at once; done runs later on the main thread with the
// image of every wanted playlist (matched by exact name) whose artwork loaded.
// Never fails: a failure leaves names out, or the table empty. Keeps nothing
// between calls, and loads one image at a time: files only when they are regular
// and downloads within a size and a deadline, decoded on a worker to the largest
// cover size.
void loadPlaylistArtwork(const QSet<QString>& names, std::function<void(QHash<QString, QImage>)> done);
