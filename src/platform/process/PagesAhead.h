#pragma once

#include <QByteArrayView>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <vector>

class QThreadPool;

// Pages of memory made present before their first write, on pool threads. Each page's
// first write is otherwise a fault, some 20 µs each on a loaded virtual machine: a
// screen's worth, as a window's new buffer gets its first frame, holds the thread
// that writes it for tens of milliseconds. Making a page present only maps it
// writable, it writes nothing into it: a range freed or mapped again meanwhile is
// refused by the kernel, or has pages made present that were to be anyway.
// On a virtual machine that shadows the process's page tables, a page the kernel made
// present still costs its first access from user space some 6 µs, on whichever thread
// reaches it first: where its owner lets them (a Pass), the pool's threads also read
// each page once.
namespace PagesAhead {

struct Range {
    std::uintptr_t start = 0;
    std::size_t length = 0;
    bool operator==(const Range&) const = default;
};

// Pool work on a range that its owner ends before it frees the range: a read of a
// page no longer mapped would crash, where the kernel only refuses to make it present.
class Pass {
public:
    // Once this returns, no pool thread reads the range again; waits for the slices
    // under way, a few dozen pages each. Any thread.
    void end();

private:
    friend class PassSlice;
    std::shared_mutex m_mutex;
    bool m_ended = false;
};

// The readable, writable, shared mappings `bytes` long (rounded up to whole pages of
// pageSize) in a list as /proc/self/maps gives it.
std::vector<Range> sharedMappings(QByteArrayView maps, std::size_t bytes, std::size_t pageSize);

// Makes the pages of range present, slice by slice from its end backward, on up to
// `threads` threads of pool: a thread that writes the range from its start meets them
// on the way and faults only the pages before. With a pass, each page is also read
// once, until the pass ends. Any thread.
void makePresentFromEnd(QThreadPool& pool, Range range, int threads, std::shared_ptr<Pass> pass = {});

// This process's shared mappings `bytes` long now. Any thread.
std::vector<Range> sharedMappings(std::size_t bytes);

// Finds this process's shared mappings `bytes` long (as a buffer shared with the X
// server is) but those `before` (someone else's, which may be freed while the pass
// reads them), and makes them present and reads them as makePresentFromEnd does, all
// on pool: the caller, which just made such a mapping, goes on writing it meanwhile,
// and ends the pass before it could free it. Any thread.
std::shared_ptr<Pass> makeSharedMappingsPresent(QThreadPool& pool, std::size_t bytes, int threads,
                                                std::vector<Range> before);

// The same without reading the pages, so with no pass to end: the kernel refuses a
// mapping freed meanwhile. For a buffer its owner may free at any time (a menu's
// store, made again as the menu closes); each page's first access then costs some
// 6 µs on the virtual machines above, wherever it comes. Any thread.
void makeSharedMappingsPresentUnread(QThreadPool& pool, std::size_t bytes, int threads, std::vector<Range> before = {});

// Asks for huge pages for the whole aligned 2 MB stretches of [start, start + length),
// where the system gives them on request: each such stretch is then mapped at its
// first write, at one fault, where 512 pages would fault one by one. Memory not yet
// written only; nothing where huge pages are not to be had. Any thread.
void askHugePages(void* start, std::size_t length);

// Leaves `bytes` of room at the top of the main malloc arena, asks for huge pages for
// its whole 2 MB stretches (where the system gives them on request) and makes it
// present on one thread of pool, from its start, where the next blocks are cut. The heap otherwise
// grows by 132 KB as it fills and each new page faults on its first write: the
// launch writes some thousand of them, and blocks of a few hundred KB it maps and
// faults afresh each. Returns the room, empty when the heap could not grow by it.
// Main thread, at the start.
Range heapRoomAhead(QThreadPool& pool, std::size_t bytes);

} // namespace PagesAhead
