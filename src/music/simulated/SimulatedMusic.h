#pragma once

#include <QString>

#include <functional>

class QObject;

// The simulated Music app as this computer's Music: the program installs it at
// start-up, where the bridge (ScriptHost) and the artwork (MusicKitLibrary) find it.
namespace SimulatedMusic {

// Makes the app on the library the environment names (a music folder, a library
// file, else the demo library) and installs it with its music-library framework.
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

} // namespace SimulatedMusic
