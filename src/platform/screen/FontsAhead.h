#pragma once

// The font configuration, read ahead. The first text a view lays out has Qt read
// fontconfig's configuration (its XML files) and font caches, a fifth of the main
// thread's work before the player's first frame. Read on a thread of its own from
// the very start, it is in place by the time the first text asks for it:
// fontconfig keeps one configuration per process and takes the first one made.
namespace FontsAhead {

// Starts reading on a thread of its own and returns at once. Once per process; a
// later call does nothing. Any thread.
void start();

} // namespace FontsAhead
