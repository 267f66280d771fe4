#pragma once

#include <functional>

class QObject;

// Memory that glibc keeps after a burst of large or many small allocations: what
// they leave free lies amid memory still in use, where it stays resident for good.
namespace FreedMemory {

// Gives the free pages of every malloc arena back to the system (malloc_trim, on a
// pool thread) settleSeconds after the last call, unless busy() then says work is
// still under way (whose end calls again). Nothing when context is gone by then.
// Main thread only.
void giveBackAfter(double settleSeconds, QObject* context, std::function<bool()> busy = {});

// At most two malloc arenas rather than one a thread: a worker's arena keeps what its
// thread freed amid what it still holds, and with a large library the workers'
// arenas held some 50 MB more at the peak. A new thread takes the first arena it
// finds unlocked, the main thread's included. Call before any thread starts.
void fewerArenas();

} // namespace FreedMemory
