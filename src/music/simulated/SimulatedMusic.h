#pragma once

#include <QString>

#include <functional>

class QObject;

// The simulated Music app as this computer's Music: the program installs it at
// start-up, where the bridge (ScriptHost) and the artwork (MusicKitLibrary) find it.
namespace SimulatedMusic {

// Makes the app on the library the environment names (a music folder, a library
// file, else the user's music folder; the demo library stands in for a folder until
// it can be read: MusicLibrarySource) and installs it with its music-library framework.
// The library is read on a thread of its own, from startLoading() or the first
// script, whichever comes first: only scripts wait for it. Once per process; later
// calls install the same app again. Main thread.
void install();
// The installed app starts reading its library (once the first frame is on screen:
// read beside it, 50,000 tracks or the demo's drawn covers slow that frame).
void startLoading();
// Why the installed app's music folder gives no music (it is empty, or can't be
// read), in the words of the line on standard error; empty while it gives music or
// no folder is read. told runs on context's thread: now with the state as last
// read, then at each change, while context lives. One watcher; main thread.
void watchFolderState(QObject* context, std::function<void(const QString& line)> told);
// Whether the demo library stands in for a music folder that can't be read yet. told
// runs on context's thread, before any answer from the library it tells of reaches
// that thread: now when the first load has told, else once it does, then when the
// folder is read at last (false; never true again), while context lives. One
// watcher; main thread.
void watchStandIn(QObject* context, std::function<void(bool demo)> told);

} // namespace SimulatedMusic
