#pragma once

#include <QByteArray>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

// GStreamer's plugin registry, brought up to date in a process of its own before
// GStreamer starts in ours. With a registry out of date (a new user's first start, a
// plugin installed since), starting GStreamer forks a plugin scanner from our
// process: every private page of the process is then copy-on-write, and the main
// thread pays a page fault at its first write to each, long after the scanner has
// gone. A child started with posix_spawn (glibc's vfork: nothing is copied) brings
// the registry up to date instead, so that GStreamer finds it fresh and forks
// nothing. The child is this program itself, started with one argument that main()
// answers before anything else.
namespace PluginRegistry {

// Where GStreamer keeps its registry and the folders it scans for plugins, read from
// the environment as GStreamer reads it.
struct Places {
    QString registry;
    QStringList pluginFolders;
    // False when GST_REGISTRY_UPDATE=no: GStreamer takes the registry as it is.
    bool updates = true;
};
Places places(const QProcessEnvironment& environment);

// Whether GStreamer would scan plugins at its start: there is no registry yet, or a
// plugin folder or plugin file changed after it was written. (GStreamer itself
// compares each plugin's size and time with what the registry holds; a change here
// that it does not count costs a child that finds nothing to do, once: the child
// marks the registry as seen.)
bool needsRefresh(const Places& places);

enum class Outcome { Refreshed, Failed, TimedOut, NotStarted };

// Starts `program` with `arguments` and the environment unchanged, without forking
// this process, and waits for it at most `limit`; one that runs longer is killed.
// Blocks the calling thread: never the main thread.
Outcome run(const QByteArray& program, const QList<QByteArray>& arguments, std::chrono::milliseconds limit);

// Before GStreamer starts in this process: brings its registry up to date in a
// child when it needs it, and waits for it. Nothing in a program whose main() does
// not answer the child's argument (answerChild), nor when the registry is fresh;
// whatever the child does, GStreamer then starts as it would have.
void refreshIfNeeded();

// The argument the child is started with.
inline constexpr char childArgument[] = "--refresh-sound-plugins";
// How much nicer than the program the child runs.
inline constexpr int childNiceness = 10;

// main()'s first call. In the child: starts GStreamer (which brings the registry up
// to date), marks the registry as seen, and returns the exit status. In the program:
// notes that it can be its own child, and returns nothing.
std::optional<int> answerChild(int argc, char** argv);

} // namespace PluginRegistry
