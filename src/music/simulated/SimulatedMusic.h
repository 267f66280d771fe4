#pragma once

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

} // namespace SimulatedMusic
