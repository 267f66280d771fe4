#pragma once

// The simulated Music app as this computer's Music: the program installs it at
// start-up, where the bridge (ScriptHost) and the artwork (MusicKitLibrary) find it.
namespace SimulatedMusic {

// Makes the app on the library the environment names (a music folder, a library
// file, else the demo library) and installs it with its music-library framework.
// The library is read on a thread of its own: only scripts wait for it. Once per
// process; later calls install the same app again. Main thread.
void install();

} // namespace SimulatedMusic
